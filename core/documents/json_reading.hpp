#pragma once
// Lenient reading of JSON values sent by the page.
#include <string>
#include <vector>

#include "util/json.hpp"

namespace bativa::core {

// A value as the page shows it: texts as they are, numbers as JavaScript writes them,
// true/false, null → "", lists and objects → "".
std::string json_text(const Json& value);

// JavaScript truthiness: false, 0, NaN, "" and null are false; everything else is true.
bool json_truthy(const Json& value);

// A list of texts: each item through json_text; a single text or number gives one item;
// anything else gives none.
std::vector<std::string> json_text_list(const Json& value);

}  // namespace bativa::core
