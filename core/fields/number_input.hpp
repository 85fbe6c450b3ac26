#pragma once
// Numbers typed into "entier", "decimal" and "montant" inputs: reading what was typed
// and showing the stored value.
#include <optional>
#include <string>
#include <string_view>

#include "catalogue/module_definition.hpp"
#include "util/json.hpp"

namespace bativa::core {

enum class Decimals { Dropped, Allowed };
enum class Focus { Out, In };

// The number typed, or nothing (stored as empty text). All white space goes (U+00A0 and
// U+202F included), the first comma becomes a point, then only digits and "-" are kept,
// and "." when decimals are allowed: "25 000" → 25000, "10,5" → 10.5 (Allowed) or 15
// (Dropped), "25.000" → 25000 (Dropped); "", "-", ".", "-." and "1-2" → nothing.
std::optional<double> parse_typed_number(std::string_view text, Decimals decimals);

// The text an input shows for a stored value: empty stays empty; with focus the value's
// plain text; otherwise a "decimal" in French format (10.5 → "10,5", at most four
// decimals) and an "entier" or "montant" as its sign and integer part grouped by threes
// (25000.7 → "25 000"). A value that is not a finite number, and any value of another
// type, is shown as it is.
std::string display_typed_number(const Json& value, FieldType type, Focus focus);

}  // namespace bativa::core
