/*
 * Reads numbers typed into numeric inputs and formats stored values for display. Both paths use
 * the same normalisation: white space is removed and the first comma becomes a point. The text
 * then goes to js_number, and only a finite result is accepted.
 */
#include "fields/number_input.hpp"

#include <cmath>

#include "fields/number_format.hpp"
#include "util/utf8.hpp"
#include "util/value.hpp"

namespace bativa::core {
namespace {

// The text without white space, its first comma turned into a point.
std::string without_spaces_comma_as_point(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const Utf8Char& c : Utf8Chars(text)) {
        if (!is_js_white_space(c.code_point)) out.append(text.substr(c.offset, c.size));
    }
    const std::size_t comma = out.find(',');
    // Only the first comma changes. The character filter later drops any others, so "1,5,6" reads
    // as 1.56.
    if (comma != std::string::npos) out[comma] = '.';
    return out;
}

std::optional<double> finite_number(const std::string& text) {
    const auto number = js_number(Json(text));
    if (!number || !std::isfinite(*number)) return std::nullopt;
    return number;
}

}  // namespace

std::optional<double> parse_typed_number(std::string_view text, Decimals decimals) {
    std::string kept;
    for (const char c : without_spaces_comma_as_point(text)) {
        // Letters go too, so "1e5" keeps "15". With decimals dropped the point also goes, so "1,5"
        // reads as 15.
        if ((c >= '0' && c <= '9') || c == '-' || (c == '.' && decimals == Decimals::Allowed)) kept += c;
    }
    // These texts hold no digit. Other bad texts, such as "1-2", "--5" or a run of digits that
    // overflows to infinity, are rejected by finite_number.
    if (kept.empty() || kept == "-" || kept == "." || kept == "-.") return std::nullopt;
    return finite_number(kept);
}

std::string display_typed_number(const Json& value, FieldType type, Focus focus) {
    if (is_empty_value(value)) return "";
    const std::string text = value_text(value);
    if (focus == Focus::In) return text;
    if (type != FieldType::Decimal && type != FieldType::Entier && type != FieldType::Montant) return text;
    // A stored text is normalised the same way as typing, so a stored "10,5" still reads as 10.5.
    const auto number = finite_number(without_spaces_comma_as_point(text));
    if (!number) return text;
    if (type == FieldType::Decimal) return french_decimal(*number);
    // Truncation gives 25000.7 → 25000. -0.5 gives -0, which is not below 0, so it shows "0".
    const double whole = std::trunc(*number);
    return (whole < 0 ? "-" : "") + group_thousands(whole_number_digits(whole));
}

}  // namespace bativa::core
