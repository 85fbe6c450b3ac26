// Quoting for a Windows command line: each argument comes back whole and unchanged
// once the started program splits its command line (checked with the system's own
// splitter).
#include "platform/windows_command_line.hpp"

#include <gtest/gtest.h>
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

namespace bativa::host::platform {
namespace {

std::vector<std::wstring> split_by_windows(const std::wstring& line) {
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(line.c_str(), &count);
    std::vector<std::wstring> split(arguments, arguments + count);
    LocalFree(arguments);
    return split;
}

TEST(WindowsCommandLine, EveryArgumentComesBackUnchanged) {
    const std::pair<std::wstring, std::wstring> cases[] = {
        {L"--no-first-run", L"--no-first-run"},
        {L"", L"\"\""},
        {L"C:\\Program Files (x86)\\Microsoft\\Edge\\msedge.exe",
         L"\"C:\\Program Files (x86)\\Microsoft\\Edge\\msedge.exe\""},
        {L"--user-data-dir=C:\\Users\\Amédée\\AppData\\Local\\com.kolvar.bativa\\Edge\\",
         L"--user-data-dir=C:\\Users\\Amédée\\AppData\\Local\\com.kolvar.bativa\\Edge\\"},
        {L"C:\\dossier avec espace\\", L"\"C:\\dossier avec espace\\\\\""},
        {L"dit \"bonjour\"", L"\"dit \\\"bonjour\\\"\""},
        {L"a\\\"b", L"\"a\\\\\\\"b\""},
        {L"--app=http://127.0.0.1:47810/#jeton=ab&c|d", L"--app=http://127.0.0.1:47810/#jeton=ab&c|d"},
    };
    std::vector<std::wstring> all = {L"C:\\bativa.exe"};
    for (const auto& [argument, quoted] : cases) {
        EXPECT_EQ(quote_argument(argument), quoted);
        all.push_back(argument);
    }
    EXPECT_EQ(split_by_windows(command_line(all)), all);
}

}  // namespace
}  // namespace bativa::host::platform
