#pragma once
// Business dates typed and shown as JJ/MM/AAAA: validation, checks while typing,
// the input mask, caret segments and conversions to and from AAAA-MM-JJ.
#include <optional>
#include <string>
#include <string_view>

namespace bativa::core {

// The outcome of a date check: `ok` with the ISO form AAAA-MM-JJ, or the French message.
struct DateCheck {
    bool ok = false;
    std::string iso;
    std::string message;
};

enum class Required { No, Yes };

// Today's date as JJ/MM/AAAA from the caller's local calendar date
// (year 1..9999, month 1..12, day 1..31).
std::string today_text(int year, int month, int day);

// Full validation of a trimmed JJ/MM/AAAA text: format, then month 01..12, then year
// 1900..2100, then the day must exist in that month (Gregorian leap years).
DateCheck validate_date(std::string_view text);

// The check while typing: nothing when the text is acceptable so far, else the message.
// Empty (blank) text is refused only when required; the day (digits 1-2) must be 01..31,
// the month (digits 3-4) 01..12; a text of 10 characters gets the full validation.
std::optional<std::string> check_date_while_typing(std::string_view text, Required required);

// The date input's mask: "2026-11-20…" → "20/11/2026"; otherwise at most eight digits
// with slashes inserted ("3" → "3", "2011" → "20/11", "20112026" → "20/11/2026").
std::string mask_date_input(std::string_view text);

// A character range [start, end) of a JJ/MM/AAAA text.
struct TextRange {
    int start = 0;
    int end = 0;
};

// The segment under the caret: positions ≤ 2 the day [0, 2), 3 to 5 the month [3, 5),
// later positions the year [6, 10).
TextRange date_segment_at(int caret);

// "2026-11-20…" → "20/11/2026" (anything after the date dropped); any other text unchanged.
std::string iso_to_french(std::string_view text);

// "20/11/2026" → "2026-11-20" for comparisons; a text of another form unchanged.
std::string sortable_date(std::string_view text);

}  // namespace bativa::core
