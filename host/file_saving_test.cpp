/*
 * Exercises the save command end to end on a real temporary folder. A fixture points the profile,
 * local and temporary folders inside it and records opening requests. Each test checks the written
 * bytes, the returned path, the folder chosen and what is left on disk.
 */
#include "file_saving.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "test_folder.hpp"
#include "util/base64.hpp"

namespace bativa::host {
namespace {

namespace fs = std::filesystem;

// Reads the whole file in binary, so the bytes compare exactly with what was encoded.
std::string read_file(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> entries(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// An environment whose three folders live in one temporary folder and whose opener
// only records what it was asked to open.
class FileSavingTest : public ::testing::Test {
protected:
    // The lambdas read profile, local and opener_failure only when called, so a test can change
    // those fields between saves and the next save sees the change.
    HostEnvironment environment() {
        return HostEnvironment{
            .user_profile_folder = [this] { return profile; },
            .local_app_data_folder = [this] { return local; },
            .temporary_folder = [this] { return root.path() / "tmp"; },
            .open_with_default_handler =
                [this](const std::string& target) {
                    opened.push_back(target);
                    return opener_failure;
                },
        };
    }

    HostResult save(const std::string& folder, const std::string& name, const std::string& base64,
                    bool open_after = false) {
        return save_local_file(environment(), SaveRequest{folder, name, base64, open_after});
    }

    TestFolder root;
    std::optional<fs::path> profile = root.path() / "profil";
    std::optional<fs::path> local = root.path() / "local";
    std::vector<std::string> opened;
    std::optional<std::string> opener_failure;
};

TEST_F(FileSavingTest, WritesIntoTheFirstAvailableFolder) {
    struct Case {
        bool has_profile;
        bool has_local;
        fs::path expected;  // relative to the temporary root
    };
    const Case cases[] = {
        {true, true, "profil/Documents/KOLVAR Bativa/devis.pdf"},
        {true, false, "profil/Documents/KOLVAR Bativa/devis.pdf"},
        {false, true, "local/KOLVAR Bativa/devis.pdf"},  // no "Documents" level
        {false, false, "tmp/KOLVAR Bativa/devis.pdf"},
    };
    for (const Case& c : cases) {
        profile = c.has_profile ? std::optional(root.path() / "profil") : std::nullopt;
        local = c.has_local ? std::optional(root.path() / "local") : std::nullopt;
        const HostResult result = save("KOLVAR Bativa", "devis.pdf", core::base64_encode("%PDF-1.7 é"));
        ASSERT_TRUE(result.ok) << result.error;
        // make_preferred turns the test's forward slashes into the platform separator, so the
        // expected path matches the one the command returns.
        EXPECT_EQ(result.value, (root.path() / c.expected).make_preferred().string());
        EXPECT_EQ(read_file(root.path() / c.expected), "%PDF-1.7 é");
        // Each case removes its folder afterwards, so a later case cannot pass on a file left
        // behind by an earlier one.
        fs::remove_all(root.path() / c.expected.parent_path());
    }
}

TEST_F(FileSavingTest, NamesAreMadeSafeAndStayInsideTheSaveFolder) {
    struct Case {
        std::string folder;
        std::string name;
        fs::path expected;  // relative to profil/Documents
    };
    // The expected names show what safe_name does here. In "reçu 12:30.pdf" the space stays but ç
    // and ":" each become one "_". An empty folder falls back to KOLVAR, and a path-like name
    // never adds a folder level.
    const Case cases[] = {
        {"KOLVAR Bativa", "..\\facture.pdf", "KOLVAR Bativa/_facture.pdf"},
        {"KOLVAR Bativa", "../notes.txt", "KOLVAR Bativa/_notes.txt"},
        {"KOLVAR Bativa", "../../../etc/passwd", "KOLVAR Bativa/document-kolvar.pdf"},
        {"KOLVAR Bativa", "reçu 12:30.pdf", "KOLVAR Bativa/re_u 12_30.pdf"},
        {"", "a.csv", "KOLVAR/a.csv"},
        {"../..", "a.csv", "_/a.csv"},
        {"éàç", "a.csv", "___/a.csv"},
        {"/etc", "a.csv", "_etc/a.csv"},
    };
    for (const Case& c : cases) {
        // Empty base64 decodes to no bytes, so each case writes an empty file.
        const HostResult result = save(c.folder, c.name, "");
        ASSERT_TRUE(result.ok) << result.error;
        EXPECT_EQ(result.value, (root.path() / "profil" / "Documents" / c.expected).make_preferred().string())
            << c.name;
        EXPECT_TRUE(fs::exists(root.path() / "profil" / "Documents" / c.expected)) << c.name;
    }
    // Only profil exists under the root afterwards, so no traversal name created anything beside
    // it.
    EXPECT_EQ(entries(root.path()), (std::vector<std::string>{"profil"}));
}

TEST_F(FileSavingTest, DecodesLenientBase64AndRefusesInvalidCharactersBeforeTouchingTheDisk) {
    std::string bytes;
    // Because 13 is odd, i * 13 taken modulo 256 runs through all 256 byte values within the first
    // 256 steps.
    for (int i = 0; i < 300; ++i) bytes += static_cast<char>(i * 13);
    const std::string text = core::base64_encode(bytes);
    std::string wrapped;
    // Wrapping at 76 characters with CRLF gives line-broken base64, and the decoder has to skip
    // the line breaks.
    for (std::size_t i = 0; i < text.size(); i += 76) wrapped += text.substr(i, 76) + "\r\n";

    struct Case {
        std::string base64;
        std::string bytes;
    };
    // "Zm9vYg" carries 36 bits: 32 of them make the four bytes "foob" and the 4 spare bits are
    // dropped. A lone "Z" carries only 6 bits, less than one byte, so it decodes to nothing.
    const Case cases[] = {
        {wrapped, bytes},   {"", ""}, {"Zm9v=YmFy!!", "foo"},  // everything after the first "=" is ignored
        {"Zm9vYg", "foob"},  // spare bits are dropped
        {"Z", ""},
    };
    for (const Case& c : cases) {
        const HostResult result = save("KOLVAR Bativa", "f.bin", c.base64);
        ASSERT_TRUE(result.ok) << result.error;
        EXPECT_EQ(read_file(result.value.get<std::string>()), c.bytes);
    }

    // The profile folder is removed so that the final check proves no rejected input created a
    // folder.
    fs::remove_all(root.path() / "profil");
    // The URL-safe "-" and "_" and a vertical tab are refused, even though CR and LF are skipped
    // above.
    for (const std::string bad : {"Zm9v!", "Zm9v-_", "Zm9vYmFy\v"}) {
        const HostResult result = save("KOLVAR Bativa", "f.bin", bad);
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.error, "Caractère base64 invalide");
    }
    EXPECT_FALSE(fs::exists(root.path() / "profil"));
}

TEST_F(FileSavingTest, ReplacesAWholeFileWithAnOwnerOnlyOne) {
    const fs::path file = root.path() / "profil" / "Documents" / "KOLVAR Bativa" / "sauvegarde.json";
    ASSERT_TRUE(save("KOLVAR Bativa", "sauvegarde.json", core::base64_encode("un contenu assez long")).ok);
    // Opening every permission bit lets the later 0600 check show that the replacement is a new
    // owner-only file, not the old one rewritten in place.
    fs::permissions(file, fs::perms::all);  // a file the user opened up in between
    ASSERT_TRUE(save("KOLVAR Bativa", "sauvegarde.json", core::base64_encode("court")).ok);
    // Shorter content replacing longer content shows that no tail of the old bytes survives.
    EXPECT_EQ(read_file(file), "court");
#ifndef _WIN32  // on Windows the file takes the access rights of the user's folder
    struct stat info {};
    ASSERT_EQ(stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
#endif
    EXPECT_EQ(entries(file.parent_path()),
              (std::vector<std::string>{"sauvegarde.json"}));  // nothing left behind
}

TEST_F(FileSavingTest, ReportsFolderAndWriteFailuresWithTheSystemMessage) {
    fs::create_directories(root.path() / "profil" / "Documents");
    // A regular file named KOLVAR where the folder should go makes the folder step fail.
    std::ofstream(root.path() / "profil" / "Documents" / "KOLVAR") << "un fichier, pas un dossier";
    const HostResult folder = save("KOLVAR", "a.pdf", "");
    EXPECT_FALSE(folder.ok);
    EXPECT_TRUE(folder.error.starts_with("Création dossier impossible : ")) << folder.error;
    // The system message carries an error number in the form "(erreur N)".
    EXPECT_NE(folder.error.find("(erreur "), std::string::npos) << folder.error;

    // A folder in the way of the file: the write fails and the folder is untouched.
    const fs::path blocker = root.path() / "profil" / "Documents" / "KOLVAR Bativa" / "a.pdf";
    // The inner folder makes the blocker non-empty, and it is checked afterwards to still exist.
    fs::create_directories(blocker / "dedans");
    const HostResult file = save("KOLVAR Bativa", "a.pdf", "");
    EXPECT_FALSE(file.ok);
    EXPECT_TRUE(file.error.starts_with("Écriture fichier impossible : ")) << file.error;
    EXPECT_TRUE(fs::is_directory(blocker / "dedans"));
    EXPECT_EQ(entries(blocker.parent_path()), (std::vector<std::string>{"a.pdf"}));
}

TEST_F(FileSavingTest, OpensTheSavedFileOnlyWhenAskedAndIgnoresOpeningFailures) {
    const HostResult quiet = save("KOLVAR Bativa", "a.pdf", "", false);
    EXPECT_TRUE(opened.empty());
    // The opener now fails, yet the save must still succeed, and the opener must still be called
    // with the returned path.
    opener_failure = "No such file or directory (erreur 2)";
    const HostResult shown = save("KOLVAR Bativa", "a.pdf", "", true);
    ASSERT_TRUE(shown.ok) << shown.error;
    EXPECT_EQ(opened, (std::vector<std::string>{shown.value.get<std::string>()}));
    EXPECT_EQ(quiet.value, shown.value);
}

}  // namespace
}  // namespace bativa::host
