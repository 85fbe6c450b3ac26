// The six host commands: start (port walk, repeated start, unparsable snapshot), stop
// and restart on the same port, the status record, snapshot push, pull and revocation;
// then several clients at once, and a whole collaborator journey over sockets.
#include "wifi/wifi_server.hpp"

#include <gtest/gtest.h>

#include <thread>

#include "wifi/wifi_test_support.hpp"

namespace bativa::wifi {
namespace {

using testing::hash_of;
using testing::http;
using testing::result_json;

// The fixture supplies server, port, start, status and sign_in. Every test here assumes the server
// is already running on a loopback port.
class WifiServerCommands : public testing::ServerFixture {};

TEST_F(WifiServerCommands, StartReturnsTheStatusRecord) {
    // A second start with a different free port still reports the fixture's port, because a
    // running server keeps its listener.
    const host::HostResult again = server->demarrer_serveur_wifi(
        Json{{"port", testing::free_port()}, {"snapshotJson", "{}"}});
    ASSERT_TRUE(again.ok);
    const std::string expected = R"({"actif":true,"ip":"127.0.0.1","port":)" + std::to_string(port) +
                                 R"(,"revision":3,"sessions":[],"url_base":"http://127.0.0.1:)" +
                                 std::to_string(port) + R"("})";
    EXPECT_EQ(again.value, Json(expected));  // same port whatever was asked; the snapshot applied again
    EXPECT_EQ(http(port, "GET", "/api/wifi/info").status, 200);
}

TEST_F(WifiServerCommands, StopAndRestartOnTheSamePort) {
    // Clients that keep their side open until the answer ends, as browsers do: the server
    // closes first, so its side of each connection lingers in TIME_WAIT on the port.
    for (int i = 0; i < 5; ++i) {
        // Five finished exchanges leave connections on the port, so the restart below must still
        // bind the same port.
        EXPECT_EQ(testing::split_answer(testing::round_trip(port, "GET / HTTP/1.1\r\n\r\n", false)).status, 200);
    }
    const std::string token = sign_in("awa");
    EXPECT_TRUE(server->arreter_serveur_wifi(Json::object()).ok);
    // -1 means the connection was refused.
    EXPECT_EQ(testing::connect_loopback(port), -1);  // the listener is closed when stop returns

    const Json stopped = status();
    EXPECT_EQ(stopped["actif"], false);
    EXPECT_EQ(stopped["url_base"], "");
    EXPECT_EQ(stopped["port"], port);
    EXPECT_EQ(stopped["ip"], "127.0.0.1");
    // The session signed in before the stop is still listed while the server is stopped.
    ASSERT_EQ(stopped["sessions"].size(), 1u);
    EXPECT_EQ(stopped["sessions"][0]["token"], token);
    EXPECT_TRUE(server->arreter_serveur_wifi(Json::object()).ok);  // stopping twice does nothing

    const std::uint16_t before = port;
    start(before);
    // The restart gets exactly the port it had before.
    EXPECT_EQ(port, before);
    EXPECT_EQ(status()["actif"], true);
    EXPECT_EQ(http(port, "GET", "/api/wifi/snapshot", "", token).status, 200);  // the session survived
}

TEST_F(WifiServerCommands, PortWalk) {
    server->arreter_serveur_wifi(Json::object());
    std::vector<int> held;
    // Ten consecutive ports are held; held[0], the first port, stays held throughout.
    const std::uint16_t first = testing::hold_port_block(10, held);
    ASSERT_NE(first, 0);
    // The first port taken by another program: the next one.
    for (int i = 1; i < 10; ++i) testing::close_socket(held[i]);
    start(first);
    EXPECT_EQ(port, first + 1);
    EXPECT_EQ(status()["url_base"], "http://127.0.0.1:" + std::to_string(first + 1));
    server->arreter_serveur_wifi(Json::object());
    // All ten taken: a port of the system's choosing.
    for (int i = 1; i < 10; ++i) held[i] = testing::hold_port(static_cast<std::uint16_t>(first + i));
    start(first);
    EXPECT_TRUE(port < first || port >= first + 10) << port;
    EXPECT_EQ(http(port, "GET", "/api/wifi/info").status, 200);
    for (const int fd : held) testing::close_socket(fd);
}

TEST_F(WifiServerCommands, PortWalkStopsBefore65535) {
    server->arreter_serveur_wifi(Json::object());
    std::vector<int> held;
    // Holds the five ports of a walk from 65530; if any is busy the test is skipped, since the
    // walk could land on it.
    for (std::uint16_t p = 65530; p <= 65534; ++p) {
        const int fd = testing::hold_port(p);
        if (fd < 0) {
            for (const int h : held) testing::close_socket(h);
            GTEST_SKIP() << "port " << p << " is in use on this machine";
        }
        held.push_back(fd);
    }
    start(65530);
    // No port in the walk is free, so the port reported is one the system chose.
    EXPECT_LT(port, 65530);  // 65535 is never tried: the system chose the port
    for (const int fd : held) testing::close_socket(fd);
}

TEST_F(WifiServerCommands, PortZeroMeans47820) {
    server->arreter_serveur_wifi(Json::object());
    const int probe = testing::hold_port(47820);
    // The probe releases 47820 right away; it only checks that the port is free before start.
    if (probe < 0) GTEST_SKIP() << "47820 is in use on this machine";
    testing::close_socket(probe);
    const host::HostResult result =
        server->demarrer_serveur_wifi(Json{{"port", 0}, {"snapshotJson", testing::test_snapshot().dump()}});
    ASSERT_TRUE(result.ok);
    EXPECT_EQ(result_json(result)["port"], 47820);
}

TEST_F(WifiServerCommands, UnparsableSnapshotAtStartIsIgnored) {
    server->arreter_serveur_wifi(Json::object());
    const std::uint64_t revision = status()["revision"];
    const host::HostResult result =
        server->demarrer_serveur_wifi(Json{{"port", testing::free_port()}, {"snapshotJson", "{pas du json"}});
    ASSERT_TRUE(result.ok);
    port = result_json(result)["port"];
    // The revision is unchanged, showing the unparsable snapshot applied nothing.
    EXPECT_EQ(result_json(result)["revision"], revision);
    EXPECT_EQ(http(port, "GET", "/api/wifi/info").json()["app_nom"], "KOLVAR Bativa");
}

TEST_F(WifiServerCommands, SnapshotPush) {
    const host::HostResult bad = server->maj_snapshot_wifi(Json{{"snapshotJson", "{\"a\":"}});
    EXPECT_FALSE(bad.ok);
    // rfind at position 0 checks that the error starts with the prefix.
    EXPECT_EQ(bad.error.rfind("Snapshot JSON invalide : ", 0), 0u) << bad.error;
    EXPECT_GT(bad.error.size(), std::string("Snapshot JSON invalide : ").size());
    // The nlohmann tag has been stripped from the message.
    EXPECT_EQ(bad.error.find("[json.exception"), std::string::npos) << bad.error;

    Json snapshot = testing::test_snapshot();
    snapshot["app_nom"] = "Autre nom";
    const host::HostResult good = server->maj_snapshot_wifi(Json{{"snapshotJson", snapshot.dump()}});
    ASSERT_TRUE(good.ok);
    EXPECT_EQ(good.value, Json(R"({"ok":true,"revision":3})"));
    EXPECT_EQ(http(port, "GET", "/api/wifi/info").json()["app_nom"], "Autre nom");
}

TEST_F(WifiServerCommands, PullAndRevoke) {
    const std::string phone = sign_in("gestion");
    const std::string tablet = sign_in("gestion");
    // An upsert from the first device; the pull below is expected to queue it once.
    const Json mutation = {{"type", "upsert"}, {"table", "equipe_manoeuvres"}, {"op_uuid", "u-1"}, {"record", {{"id", "o1"}}}};
    ASSERT_EQ(http(port, "POST", "/api/wifi/mutate", mutation.dump(), phone).status, 200);

    const Json pulled = result_json(server->tirer_mutations_wifi(Json::object()));
    ASSERT_EQ(pulled["mutations"].size(), 1u);
    EXPECT_EQ(pulled["mutations"][0]["record"]["id"], "o1");
    EXPECT_EQ(pulled["sessions"].size(), 2u);
    // A second pull returns no mutations, so each pull empties the queue.
    EXPECT_EQ(result_json(server->tirer_mutations_wifi(Json::object()))["mutations"], Json::array());

    const host::HostResult revoked = server->revoquer_session_wifi(Json{{"token", phone}});
    EXPECT_TRUE(revoked.ok);
    // Revocation succeeds with a null value, and an unknown token is not an error.
    EXPECT_TRUE(revoked.value.is_null());
    EXPECT_TRUE(server->revoquer_session_wifi(Json{{"token", "inconnu"}}).ok);
    EXPECT_EQ(http(port, "GET", "/api/wifi/snapshot", "", phone).json()["erreur"],
              "Session révoquée par le Propriétaire.");
    // Revoking one token leaves the other session of the same account working.
    EXPECT_EQ(http(port, "GET", "/api/wifi/snapshot", "", tablet).status, 200);
    const Json listed = status()["sessions"];
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0]["token"], tablet);
}

TEST_F(WifiServerCommands, SeveralClientsAtOnce) {
    constexpr int kClients = 8;
    // Eight clients make 15 changes each and send every change twice.
    constexpr int kChanges = 15;
    std::vector<std::string> tokens;
    for (int c = 0; c < kClients; ++c) tokens.push_back(sign_in("gestion"));
    const std::uint64_t revision_before = status()["revision"];

    std::atomic<int> accepted{0};
    std::atomic<int> snapshots{0};
    std::vector<std::thread> clients;
    for (int c = 0; c < kClients; ++c) {
        clients.emplace_back([&, c] {
            for (int i = 0; i < kChanges; ++i) {
                const std::string op = "op-" + std::to_string(c) + "-" + std::to_string(i);
                const Json body = {{"type", "upsert"}, {"table", "equipe_manoeuvres"}, {"op_uuid", op},
                                   {"record", {{"id", "o-" + std::to_string(c) + "-" + std::to_string(i % 5)}}}};
                if (http(port, "POST", "/api/wifi/mutate", body.dump(), tokens[c]).status == 200) ++accepted;
                // The same operation again, as a retrying client would send it.
                if (http(port, "POST", "/api/wifi/mutate", body.dump(), tokens[c]).json().value("idempotent", false)) {
                    ++accepted;
                }
                if (http(port, "GET", "/api/wifi/snapshot", "", tokens[c]).json().value("ok", false)) ++snapshots;
            }
        });
    }
    // Meanwhile the host pushes snapshots and pulls, as its intake cycle does.
    std::vector<Json> pulled;
    // Ten snapshot pushes and pulls run while the clients are still sending.
    for (int i = 0; i < 10; ++i) {
        server->maj_snapshot_wifi(Json{{"snapshotJson", testing::test_snapshot().dump()}});
        const Json pull = result_json(server->tirer_mutations_wifi(Json::object()));
        for (const Json& mutation : pull["mutations"]) pulled.push_back(mutation);
    }
    for (std::thread& client : clients) client.join();
    const Json last = result_json(server->tirer_mutations_wifi(Json::object()));
    for (const Json& mutation : last["mutations"]) pulled.push_back(mutation);

    // 240 counts each first send and each retry.
    EXPECT_EQ(accepted.load(), 2 * kClients * kChanges);
    EXPECT_EQ(snapshots.load(), kClients * kChanges);
    // 120 changes pulled: the retries added nothing to the queue.
    EXPECT_EQ(pulled.size(), static_cast<std::size_t>(kClients * kChanges));  // each change queued exactly once
    std::set<std::string> ops;
    for (const Json& mutation : pulled) ops.insert(mutation["op_uuid"].get<std::string>());
    EXPECT_EQ(ops.size(), pulled.size());
    // Each push and each accepted change raises the revision by one; the retries do not.
    EXPECT_EQ(last["revision"], revision_before + 10 + kClients * kChanges);
}

TEST_F(WifiServerCommands, SilentClientsDoNotBlockOthers) {
    std::vector<int> silent;
    // Fifty connections that never send anything must not keep the next request from being
    // answered.
    for (int i = 0; i < 50; ++i) silent.push_back(testing::connect_loopback(port));
    EXPECT_EQ(http(port, "GET", "/api/wifi/info").status, 200);
    for (const int fd : silent) testing::close_socket(fd);
}

TEST_F(WifiServerCommands, RoleDowngradeAppliesToOpenSessions) {
    const std::string token = sign_in("gestion");
    const auto upsert = [&](const std::string& op) {
        const Json body = {{"type", "upsert"}, {"table", "chantiers_maconnerie"}, {"op_uuid", op},
                           {"record", {{"id", "r-" + op}}}};
        return http(port, "POST", "/api/wifi/mutate", body.dump(), token);
    };
    ASSERT_EQ(upsert("a").status, 200);
    Json snapshot = testing::test_snapshot();
    // The account at index 1 becomes a reader while its session stays open.
    snapshot["comptes"][1]["role"] = "lecteur";
    ASSERT_TRUE(server->maj_snapshot_wifi(Json{{"snapshotJson", snapshot.dump()}}).ok);
    const auto refused = upsert("b");
    EXPECT_EQ(refused.status, 403);
    EXPECT_EQ(refused.json()["erreur"], "Rôle Lecteur : accès strictement en lecture seule.");
    EXPECT_EQ(status()["sessions"][0]["role"], "lecteur");
    // Only the upsert made before the downgrade is queued.
    EXPECT_EQ(result_json(server->tirer_mutations_wifi(Json::object()))["mutations"].size(), 1u);
}

TEST_F(WifiServerCommands, CollaboratorJourney) {
    // Join with the invitation code, sign in with the first-access personalisation, read,
    // change, and the host pulls the change.
    const auto joined = http(port, "POST", "/api/wifi/rejoindre", R"({"code":"123456"})").json();
    ASSERT_EQ(joined["ok"], true);
    EXPECT_EQ(joined["premier_acces"], true);
    // The sign-in sends the current hashes together with a new salt and new hashes, which sets the
    // account's own credentials.
    const Json login = {{"identifiant", joined["identifiant"]}, {"pin_hash_hex", hash_of('1')},
                        {"mot_de_passe_hash_hex", hash_of('3')}, {"code_invite", "123456"},
                        {"nouveau_sel_hex", std::string(32, 'c')}, {"nouveau_pin_hash_hex", hash_of('6')},
                        {"nouveau_mdp_hash_hex", hash_of('7')}, {"device_label", "Chromium"}};
    const Json signed_in = http(port, "POST", "/api/wifi/login", login.dump()).json();
    ASSERT_EQ(signed_in["ok"], true);
    const std::string token = signed_in["token"];

    const Json snapshot = http(port, "GET", "/api/wifi/snapshot", "", token).json();
    const Json record = snapshot["tables"]["chantiers_maconnerie"][0];
    Json changed = record;
    changed["nom"] = "Villa R+1";
    const Json mutation = {{"type", "upsert"}, {"table", "chantiers_maconnerie"}, {"op_uuid", "uuid-1"},
                           {"record", changed}, {"base_version", record["version_enregistrement"]}};
    const Json stored = http(port, "POST", "/api/wifi/mutate", mutation.dump(), token).json();
    // The stored record comes back at version 4.
    EXPECT_EQ(stored["record"]["version_enregistrement"], 4);

    const Json pulled = result_json(server->tirer_mutations_wifi(Json::object()));
    ASSERT_EQ(pulled["mutations"].size(), 1u);
    EXPECT_EQ(pulled["mutations"][0]["utilisateur"], "Élodie");
    // The pull also carries the updated account at index 5, the invitation marked consommee and
    // the device label of the session.
    EXPECT_EQ(pulled["comptes_maj"][5]["pin_hash_hex"], hash_of('6'));
    EXPECT_EQ(pulled["invitations_maj"][0]["statut"], "consommee");
    EXPECT_EQ(pulled["sessions"][0]["device_label"], "Chromium");
}

}  // namespace
}  // namespace bativa::wifi
