/*
 * Tests open_with_default_handler on Linux by putting a fake xdg-open on PATH that records its
 * arguments. One test checks that a target full of shell metacharacters arrives as exactly one
 * unchanged argument. The other checks that the call fails with the system message when no opener
 * can start. SetUp saves PATH and sets it to the test folder's bin, and TearDown restores it, so
 * lookups by name on PATH see only the fake.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>

#include "platform/platform.hpp"
#include "test_folder.hpp"

namespace bativa::host::platform {
namespace {

namespace fs = std::filesystem;

// PATH points at a folder holding a fake xdg-open that writes its arguments, one per
// line, into a file; the real PATH comes back afterwards.
class DefaultHandler : public ::testing::Test {
protected:
    void SetUp() override {
        // The value is copied before PATH changes, and an unset PATH is kept as empty text, so
        // TearDown then sets it empty.
        m_path = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
        fs::create_directories(bin());
        setenv("PATH", bin().c_str(), 1);
    }
    void TearDown() override { setenv("PATH", m_path.c_str(), 1); }

    fs::path bin() const { return root.path() / "bin"; }
    fs::path record() const { return root.path() / "appel.txt"; }

    void install_fake_opener(fs::perms permissions = fs::perms::owner_all) {
        std::ofstream script(bin() / "xdg-open");
        // The script prints to a .part file and then renames it in the same folder, so recorded()
        // never reads a half-written record.
        script << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << record().string()
               << ".part'\n/bin/mv '" << record().string() << ".part' '" << record().string() << "'\n";
        script.close();
        fs::permissions(bin() / "xdg-open", permissions);
    }

    // The recorded arguments once the detached opener has written them (5 s at most).
    std::optional<std::string> recorded() const {
        // 500 tries of 10 ms give the 5 s bound; it is needed because the opener runs detached and
        // may write after the call has returned.
        for (int i = 0; i < 500; ++i) {
            if (fs::exists(record())) {
                std::ifstream in(record());
                return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return std::nullopt;
    }

    TestFolder root;

private:
    std::string m_path;
};

TEST_F(DefaultHandler, PassesTheTargetAsOneArgumentWithoutAShell) {
    install_fake_opener();
    const std::string target = "https://wa.me/242?text=a b;c&d|e $(touch x) `id` \"q\" 'r'";
    EXPECT_EQ(open_with_default_handler(target), std::nullopt);
    EXPECT_EQ(recorded(), target + "\n");
    // Checks that the command substitution inside the target was never run by a shell.
    EXPECT_FALSE(fs::exists(root.path() / "x"));
}

TEST_F(DefaultHandler, FailsWithTheSystemMessageWhenNoOpenerCanStart) {
    const auto missing = open_with_default_handler("https://wa.me/");
    ASSERT_TRUE(missing.has_value());
    // With only the empty bin on PATH no xdg-open exists, so the message carries the system's "no
    // such file" number.
    EXPECT_NE(missing->find("(erreur 2)"), std::string::npos) << *missing;

    // Found on PATH but without the execute bit, so starting it fails as well.
    install_fake_opener(fs::perms::owner_read | fs::perms::owner_write);  // not executable: skipped
    EXPECT_TRUE(open_with_default_handler("https://wa.me/").has_value());
}

}  // namespace
}  // namespace bativa::host::platform
