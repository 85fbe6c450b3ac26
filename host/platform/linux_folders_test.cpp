/*
 * Tests the Linux folder lookups against controlled environment variables. The fixture records
 * USERPROFILE, LOCALAPPDATA, HOME and XDG_DATA_HOME before each test, then restores or unsets each
 * one afterwards, so a test may set any of them through set(). One test walks the fallback order
 * of the profile and local data folders case by case; the other checks save_folder on the running
 * system's environment.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

#include "host_environment.hpp"
#include "platform/platform.hpp"
#include "save_folder.hpp"
#include "test_folder.hpp"

namespace bativa::host::platform {
namespace {

namespace fs = std::filesystem;

// set() takes its four values in this same order: profile, local, home, data home.
const char* const kVariables[] = {"USERPROFILE", "LOCALAPPDATA", "HOME", "XDG_DATA_HOME"};

// Sets the four folder variables for one test and puts the real ones back afterwards.
class FolderVariables : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : kVariables) {
            // Only present variables are saved, so TearDown unsets those that were absent.
            if (const char* value = std::getenv(name)) m_saved[name] = value;
        }
    }
    void TearDown() override {
        for (const char* name : kVariables) {
            const auto saved = m_saved.find(name);
            if (saved == m_saved.end()) {
                unsetenv(name);
            } else {
                setenv(name, saved->second.c_str(), 1);
            }
        }
    }
    // Each variable set to its value, or unset when the value is nullptr.
    void set(const char* profile, const char* local, const char* home, const char* data_home) {
        const char* values[] = {profile, local, home, data_home};
        for (int i = 0; i < 4; ++i) {
            if (values[i] == nullptr) {
                unsetenv(kVariables[i]);
            } else {
                setenv(kVariables[i], values[i], 1);
            }
        }
    }

    // Its path is the base for the absolute folder values the cases use.
    TestFolder root;

private:
    std::map<std::string, std::string> m_saved;
};

TEST_F(FolderVariables, ProfileAndLocalDataFolderFollowTheVariables) {
    const std::string p = (root.path() / "p").string();
    const std::string l = (root.path() / "l").string();
    const std::string h = (root.path() / "h").string();
    const std::string x = (root.path() / "x").string();
    struct Case {
        const char* profile;
        const char* local;
        const char* home;
        const char* data_home;
        std::optional<std::string> expected_profile;
        std::optional<std::string> expected_local;
    };
    // Each row is one environment. The third row has only HOME set, so the profile is HOME and the
    // local data folder is HOME/.local/share.
    const Case cases[] = {
        {p.c_str(), l.c_str(), h.c_str(), x.c_str(), p, l},
        {nullptr, nullptr, h.c_str(), x.c_str(), h, x},
        {nullptr, nullptr, h.c_str(), nullptr, h, h + "/.local/share"},
        {nullptr, l.c_str(), nullptr, nullptr, std::nullopt, l},
        {nullptr, nullptr, nullptr, x.c_str(), std::nullopt, x},
        {nullptr, nullptr, nullptr, nullptr, std::nullopt, std::nullopt},
        // Empty, relative or non-UTF-8 values count as absent.
        {"", "", h.c_str(), "relatif", h, h + "/.local/share"},
        {"relatif/profil", "local", nullptr, nullptr, std::nullopt, std::nullopt},
        {"/home/\xFF", "/tmp/\xC3", h.c_str(), nullptr, h, h + "/.local/share"},
    };
    // set() unsets every null entry, so no variable from the previous case leaks into the next
    // one.
    for (const Case& c : cases) {
        set(c.profile, c.local, c.home, c.data_home);
        const auto profile = user_profile_folder();
        const auto local = local_app_data_folder();
        // Compares as optional strings, so a missing folder must be expected as nullopt.
        EXPECT_EQ(profile ? std::optional(profile->string()) : std::nullopt, c.expected_profile);
        EXPECT_EQ(local ? std::optional(local->string()) : std::nullopt, c.expected_local);
    }
}

TEST_F(FolderVariables, TheSaveFolderOfTheRunningSystem) {
    const std::string p = (root.path() / "p").string();
    const std::string l = (root.path() / "l").string();
    const std::string h = (root.path() / "h").string();
    const HostEnvironment environment = system_environment();

    set(p.c_str(), l.c_str(), h.c_str(), nullptr);
    // With USERPROFILE set, its Documents subfolder holds the save folder.
    EXPECT_EQ(save_folder(environment, "KOLVAR Bativa"), fs::path(p) / "Documents" / "KOLVAR Bativa");
    set(nullptr, l.c_str(), nullptr, nullptr);
    // With only LOCALAPPDATA, the folder sits directly inside it, with no Documents level.
    EXPECT_EQ(save_folder(environment, "KOLVAR Bativa"), fs::path(l) / "KOLVAR Bativa");
    set(nullptr, nullptr, h.c_str(), nullptr);  // a Linux user: the Documents folder of HOME
    EXPECT_EQ(save_folder(environment, "KOLVAR Bativa"), fs::path(h) / "Documents" / "KOLVAR Bativa");
    set(nullptr, nullptr, nullptr, nullptr);
    // With no variable at all, the folder goes under temporary_folder().
    EXPECT_EQ(save_folder(environment, "KOLVAR Bativa"), temporary_folder() / "KOLVAR Bativa");
}

}  // namespace
}  // namespace bativa::host::platform
