#pragma once
// A Windows command line is one text that the started program splits back into its
// arguments (the rules of CommandLineToArgvW). Quoting each argument keeps spaces,
// quotes and backslashes inside it.
#include <string>
#include <string_view>
#include <vector>

namespace bativa::host::platform {

// `argument` written so that the program reads it back as one argument, unchanged.
std::wstring quote_argument(std::wstring_view argument);

// The program and its arguments as one command line.
std::wstring command_line(const std::vector<std::wstring>& arguments);

}  // namespace bativa::host::platform
