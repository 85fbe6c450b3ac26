/*
 * Converts JSON values to numbers and text the way JavaScript does. trim_js strips the characters
 * \s matches, js_number applies JavaScript's string-to-number rules to the trimmed text, and
 * js_number_text prints doubles in JavaScript's shortest decimal form. is_empty_value and
 * number_or_zero build on these to treat blank or unparsable input as zero, while json_number
 * stores integral doubles as integers.
 */
#include "util/value.hpp"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace bativa::core {
namespace {

// Length of the JavaScript white-space character starting at text[i], or 0.
std::size_t js_space_at(std::string_view text, std::size_t i) {
    const auto c = static_cast<unsigned char>(text[i]);
    // '\v' is included here, matching the 0x09–0x0D range in is_js_white_space.
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f') return 1;
    auto byte = [&](std::size_t k) -> unsigned {
        // Past the end, byte(k) gives 0, which matches no pattern, so a truncated sequence is not
        // counted as white space.
        return i + k < text.size() ? static_cast<unsigned char>(text[i + k]) : 0u;
    };
    if (c == 0xC2 && byte(1) == 0xA0) return 2;                   // U+00A0
    if (c == 0xE1 && byte(1) == 0x9A && byte(2) == 0x80) return 3;  // U+1680
    if (c == 0xE2 && byte(1) == 0x80) {
        const unsigned b = byte(2);
        // These third bytes encode U+2000–U+200A, U+2028, U+2029 and U+202F.
        if ((b >= 0x80 && b <= 0x8A) || b == 0xA8 || b == 0xA9 || b == 0xAF) return 3;
    }
    if (c == 0xE2 && byte(1) == 0x81 && byte(2) == 0x9F) return 3;  // U+205F
    if (c == 0xE3 && byte(1) == 0x80 && byte(2) == 0x80) return 3;  // U+3000
    if (c == 0xEF && byte(1) == 0xBB && byte(2) == 0xBF) return 3;  // U+FEFF
    return 0;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// StringToNumber of a trimmed text; nothing when it is not a number literal.
std::optional<double> parse_js_numeric_text(const std::string& s) {
    // A blank text counts as 0.
    if (s.empty()) return 0.0;
    // Prefixed integers need at least one digit after the prefix; "0x" alone falls through to the
    // decimal path and is refused there at the 'x'.
    if (s.size() > 2 && s[0] == '0' &&
        (s[1] == 'x' || s[1] == 'X' || s[1] == 'o' || s[1] == 'O' || s[1] == 'b' || s[1] == 'B')) {
        const int base = (s[1] == 'x' || s[1] == 'X') ? 16 : (s[1] == 'o' || s[1] == 'O') ? 8 : 2;
        double result = 0;
        for (std::size_t i = 2; i < s.size(); ++i) {
            const char c = s[i];
            int digit = -1;
            if (is_digit(c)) digit = c - '0';
            else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
            if (digit < 0 || digit >= base) return std::nullopt;
            // Digits accumulate in a double, so long literals round rather than overflow.
            result = result * base + digit;
        }
        return result;
    }
    std::size_t i = 0;
    bool negative = false;
    // A sign is allowed only on the decimal and Infinity forms; "-0x10" reaches this path and is
    // refused at the 'x'.
    if (s[i] == '+' || s[i] == '-') negative = s[i++] == '-';
    if (s.compare(i, std::string::npos, "Infinity") == 0) return negative ? -INFINITY : INFINITY;
    std::size_t digits = 0;
    while (i < s.size() && is_digit(s[i])) ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && is_digit(s[i])) ++i, ++digits;
    }
    // At least one digit is required before or after the point, so "." or "+" alone is refused
    // while ".5" and "5." pass.
    if (digits == 0) return std::nullopt;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        std::size_t exponent_digits = 0;
        while (i < s.size() && is_digit(s[i])) ++i, ++exponent_digits;
        if (exponent_digits == 0) return std::nullopt;
    }
    // The grammar is checked before strtod because strtod would also accept forms such as "inf",
    // "nan" or hex floats, and would silently stop at trailing garbage.
    if (i != s.size()) return std::nullopt;
    return std::strtod(s.c_str(), nullptr);
}

}  // namespace

std::string trim_js(std::string_view text) {
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t n = js_space_at(text, start);
        if (n == 0) break;
        start += n;
    }
    std::size_t end = text.size();
    // Walk back to the start of each trailing character and test it.
    while (end > start) {
        std::size_t lead = end - 1;
        while (lead > start && (static_cast<unsigned char>(text[lead]) & 0xC0) == 0x80) --lead;
        const std::size_t n = js_space_at(text, lead);
        // A space match that does not end exactly at end is rejected, so a partial sequence at the
        // end is kept.
        if (n == 0 || lead + n != end) break;
        end = lead;
    }
    return std::string(text.substr(start, end - start));
}

bool is_empty_value(const Json& value) {
    if (value.is_null()) return true;
    if (value.is_string()) return trim_js(value.get_ref<const std::string&>()).empty();
    return false;
}

std::optional<double> js_number(const Json& value) {
    // Booleans become 1 or 0 and null becomes 0; arrays and objects give nothing.
    if (value.is_number()) return value.get<double>();
    if (value.is_boolean()) return value.get<bool>() ? 1.0 : 0.0;
    if (value.is_null()) return 0.0;
    if (value.is_string()) return parse_js_numeric_text(trim_js(value.get_ref<const std::string&>()));
    return std::nullopt;
}

double number_or_zero(const Json& value) {
    if (is_empty_value(value)) return 0;
    const auto number = js_number(value);
    // Unparsable text and NaN both become 0, while infinities pass through.
    if (!number || std::isnan(*number)) return 0;
    return *number;
}

std::string js_number_text(double number) {
    if (std::isnan(number)) return "NaN";
    // This check also catches -0, which prints as "0".
    if (number == 0) return "0";
    if (std::isinf(number)) return number < 0 ? "-Infinity" : "Infinity";
    const double magnitude = std::fabs(number);
    // Shortest scientific form that reads back as the same double.
    char buffer[40];
    // Tries 1 to 17 significant digits and keeps the first that reads back exactly. Seventeen
    // always suffice for a double, so buffer ends up holding a form that round-trips.
    for (int precision = 0; precision <= 16; ++precision) {
        std::snprintf(buffer, sizeof buffer, "%.*e", precision, magnitude);
        if (std::strtod(buffer, nullptr) == magnitude) break;
    }
    const std::string sci = buffer;
    const std::size_t e_pos = sci.find('e');
    std::string digits;
    for (std::size_t i = 0; i < e_pos; ++i)
        if (is_digit(sci[i])) digits += sci[i];
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    const int exponent = std::atoi(sci.c_str() + e_pos + 1);
    const int k = static_cast<int>(digits.size());
    // n is the decimal point's position after the first digit. For example, 12.5 gives "1.25e+01",
    // digits "125", k = 3 and n = 2, which prints "12.5".
    const int n = exponent + 1;
    std::string out = number < 0 ? "-" : "";
    // Integers of up to 21 digits print in full: 1e20 gives digits "1" and n = 21, so "1" followed
    // by 20 zeros. 1e21 has n = 22 and falls to the exponent form "1e+21".
    if (k <= n && n <= 21) {
        out.append(digits).append(static_cast<std::size_t>(n - k), '0');
    } else if (0 < n && n <= 21) {
        out.append(digits, 0, static_cast<std::size_t>(n)).append(".").append(digits, static_cast<std::size_t>(n));
    } else if (-6 < n && n <= 0) {
        out.append("0.").append(static_cast<std::size_t>(-n), '0').append(digits);
    } else {
        out.append(digits, 0, 1);
        if (k > 1) out.append(".").append(digits, 1);
        const int e = n - 1;
        out.append(e < 0 ? "e-" : "e+").append(std::to_string(e < 0 ? -e : e));
    }
    return out;
}

Json json_number(double number) {
    // Up to 2^53 every integral double fits exactly in an int64, so it is stored as an integer and
    // serialises without a fraction; for example, 3.0 becomes 3.
    constexpr double kMaxExactInteger = 9007199254740992.0;  // 2^53
    if (std::isfinite(number) && std::fabs(number) <= kMaxExactInteger && number == std::floor(number))
        return static_cast<std::int64_t>(number);
    return number;
}

std::string value_text(const Json& value) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_number()) return js_number_text(value.get<double>());
    if (value.is_boolean()) return value.get<bool>() ? "true" : "false";
    // Null, arrays and objects give "".
    return "";
}

}  // namespace bativa::core
