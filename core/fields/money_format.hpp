#pragma once
// The money format ("1 250 000 FCFA") and the currency word it ends with.
#include <string>
#include <string_view>

#include "util/json.hpp"

namespace bativa::core {

inline constexpr std::string_view kDefaultCurrencyWord = "FCFA";

// The organisation's `devise` trimmed, or "FCFA" when it is empty or blank.
std::string currency_word(std::string_view devise);

// The value read as a number (anything else, infinities included, counts as 0), rounded
// to the nearest integer with halves upward, written as an optional "-", the digits
// grouped by threes with plain spaces, one space and the currency word ("FCFA" when
// blank): 2500.5 → "2 501 FCFA", -2500.5 → "-2 500 FCFA", "abc" → "0 FCFA".
std::string money_format(const Json& value, std::string_view currency = kDefaultCurrencyWord);

}  // namespace bativa::core
