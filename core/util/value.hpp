#pragma once
// Reading loosely typed record values (numbers, texts, null) the way the page does.
#include <optional>
#include <string>
#include <string_view>

#include "util/json.hpp"

namespace bativa::core {

// True when the value is absent (null), or a text that is empty after trimming.
// The number 0 and `false` are not empty.
bool is_empty_value(const Json& value);

// JavaScript `Number(value)`: a number as is; a text trimmed of white space, then
// read as a decimal number ("" → 0, "1e3" → 1000, "0x10" → 16, "12 FCFA" → nothing);
// true → 1, false/null → 0. Nothing for texts that are not numbers and for arrays/objects.
std::optional<double> js_number(const Json& value);

// A formula operand: js_number of the value, where an empty or non-numeric value counts as 0.
double number_or_zero(const Json& value);

// JavaScript `String(number)`: shortest text that reads back as the same double
// ("10.5", "1350000", "-0.25", "1e+21", "NaN", "Infinity").
std::string js_number_text(double number);

// A number as the page's JSON would hold it: whole values up to 2^53 as integers (25000,
// not 25000.0), any other as a double.
Json json_number(double number);

// JavaScript `String(value)` for record values: texts as they are, numbers as
// js_number_text, true/false, null → "" (a record value of null shows as nothing).
std::string value_text(const Json& value);

// Trims the white space that JavaScript's String.prototype.trim removes
// (ASCII white space, U+00A0, U+FEFF, U+2000–U+200A, U+2028, U+2029, U+202F, U+205F, U+3000).
std::string trim_js(std::string_view text);

}  // namespace bativa::core
