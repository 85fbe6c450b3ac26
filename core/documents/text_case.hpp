#pragma once
// Capital letters for document titles.
#include <string>
#include <string_view>

namespace bativa::core {

// The text in capitals as a browser's text-transform shows it, for Latin (accents,
// ligatures œ and æ, ß → SS), Greek and Cyrillic letters; other characters unchanged.
// Invalid UTF-8 bytes become U+FFFD.
std::string upper_case(std::string_view text);

}  // namespace bativa::core
