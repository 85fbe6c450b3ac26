/*
 * Checks and reshapes dates written JJ/MM/AAAA. It validates them against the calendar and
 * converts them to ISO, makes lighter checks while typing, masks input by inserting slashes, finds
 * the segment under the caret, and converts between ISO and French order. Shape tests use a
 * pattern where '9' means any digit, and number_at relies on a shape or digit filter having run
 * first.
 */
#include "fields/date_rules.hpp"

#include "util/utf8.hpp"
#include "util/value.hpp"

namespace bativa::core {
namespace {

constexpr std::size_t kDateLength = 10;  // JJ/MM/AAAA

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// True when `text` starts with `pattern`, where '9' stands for any ASCII digit.
bool starts_with_shape(std::string_view text, std::string_view pattern) {
    if (text.size() < pattern.size()) return false;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '9' ? !is_digit(text[i]) : text[i] != pattern[i]) return false;
    }
    return true;
}

bool is_french_date_shape(std::string_view text) {
    return text.size() == kDateLength && starts_with_shape(text, "99/99/9999");
}

bool is_iso_date_start(std::string_view text) { return starts_with_shape(text, "9999-99-99"); }

// Nothing is checked here: callers ensure these positions hold ASCII digits and lie within the
// text.
int number_at(std::string_view text, std::size_t start, std::size_t length) {
    int value = 0;
    for (std::size_t i = start; i < start + length; ++i) value = value * 10 + (text[i] - '0');
    return value;
}

// Gregorian rule: 1900 is not a leap year, 2000 is.
bool is_leap_year(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int days_in_month(int year, int month) {
    constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // month must be 1 to 12, as validate_date checks before calling.
    return month == 2 && is_leap_year(year) ? 29 : kDays[month - 1];
}

// Only the last two decimal digits are kept: 5 → "05", 123 → "23".
std::string two_digits(int value) {
    return std::string{static_cast<char>('0' + value / 10 % 10), static_cast<char>('0' + value % 10)};
}

DateCheck refused(std::string message) { return {false, "", std::move(message)}; }

}  // namespace

std::string today_text(int year, int month, int day) {
    std::string year_text = std::to_string(year);
    // Years below 1000 are padded to four digits: 987 → "0987".
    if (year_text.size() < 4) year_text.insert(0, 4 - year_text.size(), '0');
    return two_digits(day) + "/" + two_digits(month) + "/" + year_text;
}

DateCheck validate_date(std::string_view text) {
    const std::string date = trim_js(text);
    // The text is trimmed first, so " 20/11/2026 " is accepted; any other length or separator is
    // refused.
    if (!is_french_date_shape(date)) return refused("Format attendu : JJ/MM/AAAA (ex. 20/11/2026).");
    const int day = number_at(date, 0, 2);
    const int month = number_at(date, 3, 2);
    const int year = number_at(date, 6, 4);
    if (month < 1 || month > 12) return refused("Le mois doit être compris entre 01 et 12.");
    if (year < 1900 || year > 2100) return refused("L'année doit être comprise entre 1900 et 2100.");
    // The day is checked against its own month: 29/02/2024 passes, 29/02/2025 and 31/04/2026 are
    // refused.
    if (day < 1 || day > days_in_month(year, month))
        return refused("La date " + date + " n'existe pas dans le calendrier.");
    // Built from the trimmed text: 20/11/2026 → "2026-11-20", with an empty message.
    return {true, date.substr(6, 4) + "-" + date.substr(3, 2) + "-" + date.substr(0, 2), ""};
}

std::optional<std::string> check_date_while_typing(std::string_view text, Required required) {
    if (trim_js(text).empty()) {
        if (required == Required::Yes) return "La date est obligatoire (format JJ/MM/AAAA).";
        return std::nullopt;
    }
    std::string digits;
    // Digits are gathered without separators, so the day is checked only once two digits exist:
    // "3" passes, "32" is refused.
    for (const char c : text)
        if (is_digit(c)) digits += c;
    if (digits.size() >= 2) {
        const int day = number_at(digits, 0, 2);
        if (day < 1 || day > 31) return "Le jour doit être compris entre 01 et 31.";
    }
    if (digits.size() >= 4) {
        const int month = number_at(digits, 2, 2);
        if (month < 1 || month > 12) return "Le mois doit être compris entre 01 et 12.";
    }
    // The full check runs only when the text is exactly ten UTF-16 units long; shorter input with
    // a plausible day and month passes.
    if (utf16_length(text) != kDateLength) return std::nullopt;
    DateCheck check = validate_date(text);
    if (check.ok) return std::nullopt;
    return std::move(check.message);
}

std::string mask_date_input(std::string_view text) {
    // An ISO start is reordered to French order instead of having its digits re-slashed.
    if (is_iso_date_start(text)) return iso_to_french(text);
    std::string digits;
    for (const char c : text) {
        // At most eight digits are kept: "20112026" → "20/11/2026", "201" → "20/1".
        if (is_digit(c) && digits.size() < 8) digits += c;
    }
    if (digits.size() <= 2) return digits;
    if (digits.size() <= 4) return digits.substr(0, 2) + "/" + digits.substr(2);
    return digits.substr(0, 2) + "/" + digits.substr(2, 2) + "/" + digits.substr(4);
}

// Caret offsets 0–2 select the day, 3–5 the month and the rest the year, returned as start and end
// offsets in "JJ/MM/AAAA".
TextRange date_segment_at(int caret) {
    if (caret <= 2) return {0, 2};
    if (caret <= 5) return {3, 5};
    return {6, 10};
}

std::string iso_to_french(std::string_view text) {
    // Only the first ten characters are used, so a time part is dropped: "2026-11-20T08:00" →
    // "20/11/2026"; non-ISO text is returned as is.
    if (!is_iso_date_start(text)) return std::string(text);
    return std::string(text.substr(8, 2)) + "/" + std::string(text.substr(5, 2)) + "/" +
           std::string(text.substr(0, 4));
}

std::string sortable_date(std::string_view text) {
    // Needs exactly ten characters in French shape; "20/11/2026" → "2026-11-20", which sorts as
    // text in date order. Anything else is returned unchanged.
    if (!is_french_date_shape(text)) return std::string(text);
    return std::string(text.substr(6, 4)) + "-" + std::string(text.substr(3, 2)) + "-" +
           std::string(text.substr(0, 2));
}

}  // namespace bativa::core
