#pragma once
// The safe name rule for folder and file names chosen by the page: the result can
// never leave the folder it is placed in.
#include <string>
#include <string_view>

namespace bativa::core {

// Every character other than an ASCII letter, digit, space, "_", "-" or "." becomes one
// "_" (one per character, an invalid UTF-8 sequence counting as one character); spaces
// are trimmed from both ends, then dots; a result that is empty, made only of dots and
// spaces, or still holding ".." gives `default_name` (returned as it stands).
std::string safe_name(std::string_view requested, std::string_view default_name);

}  // namespace bativa::core
