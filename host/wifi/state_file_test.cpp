// The state file: where it goes, its content and permissions, when it is written, and
// what a new start keeps of it.
#include "wifi/state_file.hpp"

#include <sys/stat.h>
#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "wifi/wifi_test_support.hpp"

namespace bativa::wifi {
namespace {

using testing::hash_of;
using testing::http;

// Parses with exceptions turned off, so a missing, empty or half-written file gives a discarded
// value instead of throwing. Such a value is not an object, which is how the two-writer test
// counts a torn read.
Json read_json(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    return Json::parse(text, nullptr, false);
}

// The folder under KOLVAR comes from identifiant_paquet. The cases require that '/' becomes '_',
// and that "..", "../../etc" and the empty name fall back to com.kolvar.app. Surrounding spaces
// are dropped and the two-byte "é" becomes a single '_'.
TEST(StateFilePath, FolderNamedAfterThePackage) {
    testing::TestEnvironment env;
    ServerData data;
    EXPECT_FALSE(state_file_path(data, *env.environment).has_value());  // no LOCALAPPDATA
    *env.app_data = std::filesystem::path("/donnees");
    struct Case {
        std::string package;
        std::string folder;
    };
    const Case cases[] = {
        {"com.kolvar.bativa", "com.kolvar.bativa"},
        {"com.kolvar.app", "com.kolvar.app"},
        {"../../etc", "com.kolvar.app"},
        {"a/b", "a_b"},
        {"..", "com.kolvar.app"},
        {"", "com.kolvar.app"},
        {" Paquet é ", "Paquet _"},
    };
    for (const Case& c : cases) {
        data.identifiant_paquet = c.package;
        EXPECT_EQ(state_file_path(data, *env.environment),
                  std::filesystem::path("/donnees/KOLVAR") / c.folder / "wifi_state.json")
            << c.package;
    }
}

class StateFile : public testing::ServerFixture {
protected:
    testing::TemporaryFolder folder;
    void SetUp() override {
        *env.app_data = folder.path();
        ServerFixture::SetUp();
    }
    std::filesystem::path file() const { return folder.path() / "KOLVAR" / "com.kolvar.bativa" / "wifi_state.json"; }
    // A new server in the same environment, as after a restart of the host.
    void restart_process() {
        // The old server is stopped before its replacement is made from the same assets and
        // environment, so only the state file carries anything over to the new one.
        server->arreter_serveur_wifi(Json::object());
        server = std::make_unique<WifiServer>(assets.lookup(), env.environment);
        start();
    }
};

TEST_F(StateFile, WrittenPrivateAfterSignInSignOutRevocationAndMutation) {
    EXPECT_FALSE(std::filesystem::exists(file()));  // starting writes nothing
    const std::string token = sign_in("gestion");
    ASSERT_TRUE(std::filesystem::exists(file()));
#ifndef _WIN32  // Wine reports an access list made from the Unix mode, not the one the file was given
    struct stat info {};
    ASSERT_EQ(::stat(file().c_str(), &info), 0);
    // Only the owner's read and write bits may be set; any group or other bit fails.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
#endif
    Json saved = read_json(file());
    // Building the expected object from the saved session itself checks the exact key set. It must
    // hold one session, an empty applied_op_uuids and revision 2, with no other key.
    EXPECT_EQ(saved, (Json{{"sessions", Json::array({saved["sessions"][0]})}, {"applied_op_uuids", Json::array()},
                           {"revision", 2}}));
    EXPECT_EQ(saved["sessions"][0]["token"], token);

    const Json mutation = {{"type", "delete"}, {"table", "equipe_manoeuvres"}, {"op_uuid", "d-1"}, {"id", "x"}};
    http(port, "POST", "/api/wifi/mutate", mutation.dump(), token);
    saved = read_json(file());
    // The applied op_uuid is saved, and the mutation raises the revision from 2 to 3.
    EXPECT_EQ(saved["applied_op_uuids"], Json::array({"d-1"}));
    EXPECT_EQ(saved["revision"], 3);

    // A revoked session stays in the file, flagged revoquee, rather than being dropped.
    server->revoquer_session_wifi(Json{{"token", token}});
    EXPECT_EQ(read_json(file())["sessions"][0]["revoquee"], true);

    const std::string other = sign_in("awa");
    http(port, "POST", "/api/wifi/logout", "", other);
    EXPECT_EQ(read_json(file())["sessions"][1]["revoquee"], true);

    // A snapshot or a pull writes nothing.
    std::filesystem::remove(file());
    server->maj_snapshot_wifi(Json{{"snapshotJson", testing::test_snapshot().dump()}});
    server->tirer_mutations_wifi(Json::object());
    // The file was removed just before, so its absence proves neither call wrote it.
    EXPECT_FALSE(std::filesystem::exists(file()));
}

// Timeline: awa signs in at t0 and the clock moves to t0 + 24 h − 1 min. Patron then signs in and
// out, gestion signs in and mutates, taking the file to revision 3. Two minutes later awa is one
// minute past its lifetime. After the restart only gestion's session is listed, and the repeated
// op is idempotent.
TEST_F(StateFile, RestartKeepsValidSessionsAndAppliedOperations) {
    const std::string old_session = sign_in("awa");          // will be past its 24 hours
    // 86400000 ms is 24 hours; less 60000 ms, this leaves awa one minute of life.
    env.advance(86400000 - 60000);
    const std::string revoked = sign_in("patron");
    http(port, "POST", "/api/wifi/logout", "", revoked);
    const std::string kept = sign_in("gestion");
    const Json mutation = {{"type", "upsert"}, {"table", "equipe_manoeuvres"}, {"op_uuid", "u-1"}, {"record", {{"id", "o1"}}}};
    ASSERT_EQ(http(port, "POST", "/api/wifi/mutate", mutation.dump(), kept).status, 200);
    // 120000 ms carries the clock one minute beyond awa's 24 hours.
    env.advance(120000);

    restart_process();
    const Json listed = status()["sessions"];
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0]["token"], kept);
    EXPECT_EQ(http(port, "GET", "/api/wifi/snapshot", "", kept).status, 200);
    EXPECT_EQ(http(port, "GET", "/api/wifi/snapshot", "", old_session).json()["erreur"], "Session inconnue ou expirée.");
    EXPECT_EQ(http(port, "POST", "/api/wifi/mutate", mutation.dump(), kept).json()["idempotent"], true);
    EXPECT_EQ(status()["revision"], 3);  // the file's 3, above the new state's 2
}

// Logout answers {"ok": true} whatever the token. The file is written only when a session really
// becomes revoked.
TEST_F(StateFile, SignOutThatSignsNothingOutWritesNothing) {
    const std::string token = sign_in("awa");
    http(port, "POST", "/api/wifi/logout", "", token);
    std::filesystem::remove(file());
    // 64 zeros has the length of a real token but matches no session.
    for (const std::string& other : {std::string(), std::string(64, '0'), token}) {  // none, unknown, revoked already
        EXPECT_EQ(http(port, "POST", "/api/wifi/logout", "", other).json(), (Json{{"ok", true}}));
    }
    EXPECT_FALSE(std::filesystem::exists(file()));
    // A real sign-out recreates the removed file.
    http(port, "POST", "/api/wifi/logout", "", sign_in("gestion"));
    EXPECT_TRUE(std::filesystem::exists(file()));
}

// awa signs in at t0 and gestion at t0 + 60 s, then gestion signs out. The clock reaches t0 +
// 86400001 ms. Patron's sign-in then writes a file that drops awa but keeps the revoked gestion
// session.
TEST_F(StateFile, SessionsPastTheirLifetimeLeaveTheFile) {
    sign_in("awa");
    env.advance(60000);
    const std::string revoked = sign_in("gestion");
    http(port, "POST", "/api/wifi/logout", "", revoked);
    env.advance(86400000 - 60000 + 1);  // the first session is one millisecond past its lifetime
    const std::string kept = sign_in("patron");
    const Json state = read_json(file());
    std::vector<std::string> saved;
    for (const Json& session : state["sessions"]) saved.push_back(session["token"]);
    EXPECT_EQ(saved, (std::vector<std::string>{revoked, kept}));  // revoked ones stay
}

// The reader's session must still be accepted after the stop and start, even though the file holds
// its activity from six minutes earlier. So the later read's activity, held in memory, is what
// counts. awa's revocation through deactivation holds even though the account was reactivated.
TEST_F(StateFile, RestartKeepsTheLaterActivityAndTheRevocationsMadeSince) {
    const std::string reader = sign_in("lecteur1");
    const std::string other = sign_in("awa");
    env.advance(240000);
    ASSERT_EQ(http(port, "GET", "/api/wifi/snapshot", "", reader).status, 200);  // read: not written to the file
    // The owner deactivates awa, then reactivates the account: its session stays revoked.
    Json snapshot = testing::test_snapshot();
    // Index 2 of comptes is the account this test treats as awa.
    snapshot["comptes"][2]["actif"] = false;
    server->maj_snapshot_wifi(Json{{"snapshotJson", snapshot.dump()}});
    server->maj_snapshot_wifi(Json{{"snapshotJson", testing::test_snapshot().dump()}});
    env.advance(120000);  // six minutes after the saved activity, two after the last read

    server->arreter_serveur_wifi(Json::object());
    start();
    EXPECT_EQ(http(port, "GET", "/api/wifi/snapshot", "", reader).status, 200);
    EXPECT_EQ(http(port, "GET", "/api/wifi/snapshot", "", other).json()["erreur"], "Session inconnue ou expirée.");
}

#ifndef _WIN32  // symbolic links and fork: the POSIX writer (Windows takes a unique name, links never followed)
// A symbolic link sits at the name file + ".tmp". The save must still produce both sessions and
// leave the link's target unchanged.
TEST_F(StateFile, TemporaryFileIsNewAndNeverALink) {
    sign_in("awa");
    // A link where a fixed temporary name would be: never written through.
    const std::filesystem::path victim = folder.path() / "victime.txt";
    std::ofstream(victim) << "intact";
    std::filesystem::create_symlink(victim, file().string() + ".tmp");
    sign_in("gestion");
    EXPECT_EQ(read_json(file())["sessions"].size(), 2u);
    std::ifstream read_back(victim);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(read_back)), std::istreambuf_iterator<char>()), "intact");
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(file().parent_path())) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    // The ".tmp" entry here is the planted link, still in place, and no other file is left behind.
    EXPECT_EQ(names, (std::vector<std::string>{"wifi_state.json", "wifi_state.json.tmp"}));
}

// Two forked children each save a different state 200 times while the parent keeps reading. Every
// read that finds the file must parse to one of the two complete states: revision 11 with 250
// sessions, or revision 22 with 300.
TEST(StateFileWriters, TwoProcessesNeverTearTheFile) {
    testing::TemporaryFolder folder;
    testing::TestEnvironment env;
    *env.app_data = folder.path();
    const std::filesystem::path file = folder.path() / "KOLVAR" / "com.kolvar.app" / "wifi_state.json";
    // Two writers, as bativa and bativa-web sharing one profile, each writing its state
    // of about 100 KB again and again.
    const auto writer = [&](std::size_t sessions, std::uint64_t revision) {
        ServerData data;
        data.revision = revision;
        for (std::size_t i = 0; i < sessions; ++i) {
            data.sessions.push_back(Json{{"token", std::string(64, 'a')}, {"expire_le_ms", testing::kStartMs + 1},
                                         {"device_label", std::string(300, 'x')}});
        }
        // Each child writes through its own ServerData, so the only thing shared with the other
        // writer is the file on disk.
        for (int i = 0; i < 200; ++i) save_state_file(data, *env.environment);
    };
    std::vector<pid_t> children;
    for (const auto& [sessions, revision] : {std::pair<std::size_t, std::uint64_t>{250, 11}, {300, 22}}) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // In the child, _exit skips the atexit handlers and stdio flushing copied from the parent,
        // so the test framework's state is not torn down twice.
        if (child == 0) {
            writer(sessions, revision);
            ::_exit(0);
        }
        children.push_back(child);
    }
    int torn = 0;
    int reads = 0;
    // waitpid with WNOHANG returns 0 while a child still runs. Once a child has been reaped, later
    // calls return -1, which also counts as done.
    const auto both_done = [&] {
        for (const pid_t child : children) {
            if (::waitpid(child, nullptr, WNOHANG) == 0) return false;
        }
        return true;
    };
    bool done = false;
    while (!done) {
        // done is taken before the read, so one last read still happens after both children have
        // finished.
        done = both_done();
        // The file may not exist yet before the first save completes.
        if (!std::filesystem::exists(file)) continue;
        const Json state = read_json(file);
        ++reads;
        const bool whole = state.is_object() && ((state["revision"] == 11 && state["sessions"].size() == 250) ||
                                                 (state["revision"] == 22 && state["sessions"].size() == 300));
        torn += !whole;
    }
    EXPECT_EQ(torn, 0) << "of " << reads << " reads";
    EXPECT_GT(reads, 0);
    // Exactly one entry, wifi_state.json, must remain in the folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(file.parent_path()),
                            std::filesystem::directory_iterator()),
              1);  // no temporary file left behind
}
#endif

// The file holds 2, but five snapshot updates move the running server's revision on without
// writing. The new start on the same server must reach 8, not fall back to the 2 on file.
TEST_F(StateFile, RevisionIsNeverLowered) {
    sign_in("awa");  // the file holds revision 2
    for (int i = 0; i < 5; ++i) server->maj_snapshot_wifi(Json{{"snapshotJson", "{}"}});
    server->arreter_serveur_wifi(Json::object());
    start();
    EXPECT_EQ(status()["revision"], 8);
}

// First the file is cut off mid-array; loading ignores it, and the session known to the running
// server keeps working.
TEST_F(StateFile, BrokenFileIsIgnored) {
    const std::string token = sign_in("awa");
    std::ofstream(file(), std::ios::trunc) << "{\"sessions\":[";
    server->arreter_serveur_wifi(Json::object());
    start();
    EXPECT_EQ(http(port, "GET", "/api/wifi/snapshot", "", token).status, 200);
    // Wrong types throughout: sessions is a string, so the sessions in memory are kept. From
    // [1,"a",null] only the text "a" is taken, which makes op "a" idempotent. The revision of -4
    // does not lower the server's revision.
    std::ofstream(file(), std::ios::trunc) << R"({"sessions":"x","applied_op_uuids":[1,"a",null],"revision":-4})";
    server->arreter_serveur_wifi(Json::object());
    start();
    EXPECT_EQ(http(port, "GET", "/api/wifi/snapshot", "", token).status, 200);  // sessions not an array: kept
    const Json mutation = {{"type", "upsert"}, {"table", "outillage_caisse"}, {"op_uuid", "a"}, {"record", {{"id", "o1"}}}};
    EXPECT_EQ(http(port, "POST", "/api/wifi/mutate", mutation.dump(), token).json()["idempotent"], true);
}

// When the start snapshot is not JSON, the start still succeeds but the file, with its revision
// 50, is not loaded. The revision stays at 2 and the session in memory keeps working.
TEST_F(StateFile, UnparsableStartSnapshotSkipsTheLoad) {
    const std::string token = sign_in("awa");
    std::ofstream(file(), std::ios::trunc) << R"({"sessions":[],"revision":50})";
    server->arreter_serveur_wifi(Json::object());
    const host::HostResult result =
        server->demarrer_serveur_wifi(Json{{"port", testing::free_port()}, {"snapshotJson", "pas du json"}});
    port = testing::result_json(result)["port"];
    EXPECT_EQ(status()["revision"], 2);
    EXPECT_EQ(http(port, "GET", "/api/wifi/snapshot", "", token).status, 200);
}

// Runs in an empty temporary working folder, so that a save through a relative path would show up.
// A login and a mutation without LOCALAPPDATA must leave the folder empty.
TEST(StateFileAbsent, NothingWrittenWithoutLocalAppData) {
    testing::TemporaryFolder cwd;
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(cwd.path());
    {
        testing::TestEnvironment env;  // no LOCALAPPDATA
        testing::TestAssets assets;
        WifiServer server(assets.lookup(), env.environment);
        const Json status = testing::result_json(server.demarrer_serveur_wifi(
            Json{{"port", testing::free_port()}, {"snapshotJson", testing::test_snapshot().dump()}}));
        const std::uint16_t port = status["port"];
        const Json login = {{"identifiant", "patron"}, {"pin_hash_hex", hash_of('1')}};
        const std::string token = http(port, "POST", "/api/wifi/login", login.dump()).json()["token"];
        EXPECT_EQ(token.size(), 64u);
        const Json mutation = {{"type", "delete"}, {"table", "outillage_caisse"}, {"op_uuid", "d"}, {"id", "x"}};
        EXPECT_EQ(http(port, "POST", "/api/wifi/mutate", mutation.dump(), token).status, 200);
        server.arreter_serveur_wifi(Json::object());
    }
    EXPECT_TRUE(std::filesystem::is_empty(cwd.path()));
    // Restores the working folder; only EXPECT checks come before this line, so it is always
    // reached.
    std::filesystem::current_path(previous);
}

}  // namespace
}  // namespace bativa::wifi
