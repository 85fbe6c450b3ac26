// The Windows folders: USERPROFILE and LOCALAPPDATA as the user's session sets them,
// the known folders when they are missing, Unicode names through the wide calls.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "host_environment.hpp"
#include "platform/platform.hpp"
#include "platform/windows_text.hpp"
#include "save_folder.hpp"
#include "test_folder.hpp"

namespace bativa::host::platform {
namespace {

namespace fs = std::filesystem;

// Sets a variable from wide text (the way Windows keeps it) for the scope.
class WideVariable {
public:
    // Keeps the earlier value, if any, for the destructor; a null value removes the variable, and
    // a variable that was unset is removed again on exit.
    WideVariable(const wchar_t* name, const wchar_t* value) : m_name(name) {
        if (auto previous = environment_variable(name)) m_previous = *previous;
        SetEnvironmentVariableW(name, value);
    }
    ~WideVariable() { SetEnvironmentVariableW(m_name, m_previous ? m_previous->c_str() : nullptr); }

private:
    // Only the pointer is kept, so the name must outlive the object; every use passes a literal.
    const wchar_t* m_name;
    std::optional<std::wstring> m_previous;
};

TEST(WindowsFolders, VariablesFirstThenTheKnownFolders) {
    TestFolder root;
    const fs::path profile = root.path() / L"Amédée";
    const fs::path local = root.path() / L"Données locales";
    {
        // These folders are never created, and the lookups are expected to return them exactly as
        // set.
        const WideVariable p(L"USERPROFILE", profile.c_str());
        const WideVariable l(L"LOCALAPPDATA", local.c_str());
        EXPECT_EQ(user_profile_folder(), profile);
        EXPECT_EQ(local_app_data_folder(), local);
        // save_folder is expected to put the application's folder under Documents in the profile.
        EXPECT_EQ(save_folder(system_environment(), "KOLVAR Bativa"), profile / "Documents" / "KOLVAR Bativa");
    }
    // Missing, relative, or not valid Unicode (a lone surrogate): the known folder.
    const wchar_t lone_surrogate[] = {L'C', L':', L'\\', 0xD800, 0};
    // Each pass removes both variables or sets them to a relative or invalid value, and expects an
    // absolute known folder instead.
    for (const wchar_t* value : {static_cast<const wchar_t*>(nullptr), L"relatif\\dossier", lone_surrogate}) {
        const WideVariable p(L"USERPROFILE", value);
        const WideVariable l(L"LOCALAPPDATA", value);
        const auto known_profile = user_profile_folder();
        const auto known_local = local_app_data_folder();
        ASSERT_TRUE(known_profile && known_local);
        EXPECT_TRUE(known_profile->is_absolute()) << known_profile->string();
        EXPECT_TRUE(known_local->is_absolute()) << known_local->string();
        // A backslash in the profile path shows that a real Windows path came back.
        EXPECT_NE(known_profile->wstring().find(L"\\"), std::wstring::npos);
    }
    EXPECT_TRUE(temporary_folder().is_absolute());
    // The temporary folder must exist as well as be absolute.
    EXPECT_TRUE(fs::is_directory(temporary_folder()));
}

TEST(WindowsFolders, AFileSavedUnderAnAccentedProfileKeepsItsPathInUtf8) {
    TestFolder root;
    // The profile name holds accented letters and a space, so every step must go through wide
    // calls and UTF-8 conversion.
    const WideVariable p(L"USERPROFILE", (root.path() / L"Amédée Kaboré").c_str());
    const std::string path = utf8_text((root.path() / L"Amédée Kaboré" / L"Documents" / L"KOLVAR Bativa" / L"reçu.pdf")
                                           .wstring());
    const fs::path folder = save_folder(system_environment(), "KOLVAR Bativa");
    fs::create_directories(folder);
    ASSERT_EQ(write_file_replacing(folder / L"reçu.pdf", "%PDF-1.4"), std::nullopt);
    // The second write replaces the first, so both creating and replacing a file are covered.
    ASSERT_EQ(write_file_replacing(folder / L"reçu.pdf", "%PDF-1.7 remplacé"), std::nullopt);
    std::ifstream in(folder / L"reçu.pdf", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), "%PDF-1.7 remplacé");
    EXPECT_EQ(utf8_text((folder / L"reçu.pdf").wstring()), path);
    std::size_t entries = 0;
    // One entry means each temporary file became reçu.pdf or was removed.
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder)) ++entries;
    EXPECT_EQ(entries, 1u) << "no temporary file left behind";
}

TEST(WindowsText, Utf8AndUtf16BothWays) {
    const std::pair<std::string, std::wstring> cases[] = {
        {"", L""},
        {"KOLVAR", L"KOLVAR"},
        {"Reçu n°5 — 1 500 FCFA", L"Re\u00e7u n\u00b05 \u2014 1 500 FCFA"},
        {"\xF0\x9F\xA7\xB1", L"\xD83E\xDDF1"},  // outside the BMP: a surrogate pair
    };
    for (const auto& [utf8, utf16] : cases) {
        EXPECT_EQ(wide_text(utf8), utf16) << utf8;
        EXPECT_EQ(utf8_text(utf16), utf8) << utf8;
    }
    // Invalid input becomes the replacement character instead of failing, both for a stray byte in
    // UTF-8 and for a lone surrogate in UTF-16.
    EXPECT_EQ(wide_text("a\xFF" "b"), L"a\xFFFD" L"b");  // invalid UTF-8
    const wchar_t lone[] = {L'a', 0xDC00, L'b', 0};
    EXPECT_EQ(utf8_text(lone), "a\xEF\xBF\xBD" "b");
    // windows_error_message ends with the error number, which error_description cuts off again.
    EXPECT_TRUE(windows_error_message(ERROR_FILE_NOT_FOUND).ends_with(" (erreur 2)"));
}

TEST(WindowsOpen, AMissingFileFailsWithTheSystemMessage) {
    TestFolder root;
    // A missing file makes the shell open fail, and the message is expected to carry the
    // error-number suffix.
    const auto failure = open_with_default_handler((root.path() / "absent.pdf").string());
    ASSERT_TRUE(failure.has_value());
    EXPECT_NE(failure->find("(erreur "), std::string::npos) << *failure;
}

}  // namespace
}  // namespace bativa::host::platform
