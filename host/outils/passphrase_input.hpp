#pragma once
// The passphrase of a backup, never taken from the command line: typed at the terminal
// without echo when standard input is one, else the first line of standard input.
#include <optional>
#include <string>

namespace bativa::outils {

// Nothing when standard input ends before a line is read.
std::optional<std::string> read_passphrase();

}  // namespace bativa::outils
