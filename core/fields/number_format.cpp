/*
 * Turns doubles into French digit texts. plain_decimal splits the JavaScript shortest text of a
 * magnitude into integer and fraction digits, expanding any exponent. french_decimal rounds that
 * fraction to four places, carrying into the integer when needed. group_thousands then puts a
 * space every three digits from the right.
 */
#include "fields/number_format.hpp"

#include <cmath>
#include <cstdlib>

#include "util/value.hpp"

namespace bativa::core {
namespace {

struct PlainDecimal {
    std::string integer;   // at least one digit
    std::string fraction;  // possibly empty
};

// The shortest decimal form of a finite magnitude (≥ 0), written without exponent.
PlainDecimal plain_decimal(double magnitude) {
    const std::string text = js_number_text(magnitude);
    const std::size_t e = text.find('e');
    std::string digits = text.substr(0, e);
    const int exponent = e == std::string::npos ? 0 : std::atoi(text.c_str() + e + 1);
    const std::size_t point = digits.find('.');
    long integer_length = static_cast<long>(point == std::string::npos ? digits.size() : point);
    if (point != std::string::npos) digits.erase(point, 1);
    // "1.5e-7" gives digits "15" and integer_length 1 - 7 = -6, so the result is "0" and
    // "00000015". "1e+21" gives integer_length 22, so "1" is followed by 21 zeros.
    integer_length += exponent;
    const long size = static_cast<long>(digits.size());
    if (integer_length <= 0)
        return {"0", std::string(static_cast<std::size_t>(-integer_length), '0') + digits};
    if (integer_length >= size)
        return {digits + std::string(static_cast<std::size_t>(integer_length - size), '0'), ""};
    const auto split = static_cast<std::size_t>(integer_length);
    return {digits.substr(0, split), digits.substr(split)};
}

// Adds one to a text of decimal digits ("199" → "200", "99" → "100").
std::string increment_digits(std::string digits) {
    std::size_t i = digits.size();
    while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
    // All nines became zeros, so the number gains a leading digit: "99" becomes "100".
    if (i == 0) return "1" + digits;
    ++digits[i - 1];
    return digits;
}

}  // namespace

std::string group_thousands(std::string_view digits) {
    std::string out;
    out.reserve(digits.size() + digits.size() / 3);
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A space goes before index i when the digits from i to the end are a multiple of three.
        // For "1250000" (size 7) that is before i = 1 and i = 4.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ' ';
        out += digits[i];
    }
    return out;
}

std::string whole_number_digits(double whole) { return plain_decimal(std::fabs(whole)).integer; }

std::string french_decimal(double value) {
    constexpr std::size_t kMaxDecimals = 4;
    PlainDecimal decimal = plain_decimal(std::fabs(value));
    if (decimal.fraction.size() > kMaxDecimals) {
        // The fifth decimal of the decimal text decides, so "8.00015" keeps "0001" and rounds it
        // up to "0002".
        const bool round_up = decimal.fraction[kMaxDecimals] >= '5';
        decimal.fraction.resize(kMaxDecimals);
        if (round_up) {
            const std::string carried = increment_digits(decimal.fraction);
            // A carry out of "9999" gives "10000". Its extra digit moves into the integer part and
            // the four zeros stay, so 0.99995 becomes "1".
            if (carried.size() > kMaxDecimals) decimal.integer = increment_digits(decimal.integer);
            decimal.fraction = carried.substr(carried.size() - kMaxDecimals);
        }
    }
    while (!decimal.fraction.empty() && decimal.fraction.back() == '0') decimal.fraction.pop_back();
    // signbit keeps the minus of -0 and of values that round to zero, so -0.00001 gives "-0".
    std::string text = std::signbit(value) ? "-" : "";
    text += group_thousands(decimal.integer);
    if (!decimal.fraction.empty()) text += "," + decimal.fraction;
    return text;
}

}  // namespace bativa::core
