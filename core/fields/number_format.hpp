#pragma once
// French number texts: digits grouped by threes with a plain space, decimal comma.
#include <string>
#include <string_view>

namespace bativa::core {

// "1250000" → "1 250 000": a plain space every three digits from the right.
std::string group_thousands(std::string_view digits);

// The digits of a whole number's magnitude, as JavaScript writes it without exponent
// (2500 → "2500", 1e21 → "1000000000000000000000"). `whole` is finite and has no fraction.
std::string whole_number_digits(double whole);

// French decimal format with at most four decimals, as fr-FR number formatting writes it
// with plain spaces: 10.5 → "10,5", 1234567.12345 → "1 234 567,1235", -0.00001 → "-0".
// Rounds half away from zero on the shortest decimal form of `value` (finite).
std::string french_decimal(double value);

}  // namespace bativa::core
