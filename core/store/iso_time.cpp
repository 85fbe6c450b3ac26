/*
 * Converts between fixed-layout UTC timestamps and Unix milliseconds by way of day counts. Parsing
 * checks the layout and the ranges, turns the date into days since the Unix epoch and adds the
 * time of day. Formatting clamps to the four-digit-year range, splits off whole days and walks
 * back to a calendar date.
 */
#include "store/iso_time.hpp"

#include <algorithm>

namespace bativa::core {
namespace {

constexpr std::int64_t kMsPerDay = 86400000;

// Days since 1970-01-01 of a proleptic Gregorian date.
std::int64_t days_from_civil(std::int64_t year, int month, int day) {
    // Years are counted from March, so the leap day ends a year and one formula maps months to
    // days of the year. 400-year eras of 146097 days make the rest periodic, and the final
    // subtraction makes the Unix epoch day 0.
    year -= month <= 2 ? 1 : 0;
    // Floor division, so negative years fall into the right era.
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const std::int64_t year_of_era = year - era * 400;
    const std::int64_t day_of_year = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const std::int64_t day_of_era = year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
    return era * 146097 + day_of_era - 719468;
}

struct CivilDate {
    std::int64_t year;
    int month;
    int day;
};

CivilDate civil_from_days(std::int64_t days) {
    days += 719468;
    // Floor division again, for days before an era start; the steps below undo days_from_civil, so
    // the two round-trip.
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const std::int64_t day_of_era = days - era * 146097;
    const std::int64_t year_of_era =
        (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
    const std::int64_t day_of_year = day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
    const std::int64_t mp = (5 * day_of_year + 2) / 153;
    const int day = static_cast<int>(day_of_year - (153 * mp + 2) / 5 + 1);
    const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // mp counts months from March, so January and February belong to the next calendar year.
    return {year_of_era + era * 400 + (month <= 2 ? 1 : 0), month, day};
}

int days_in_month(std::int64_t year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

// The decimal number written by text[at .. at+count), or -1 when a character is not a digit.
int digits_at(std::string_view text, std::size_t at, std::size_t count) {
    int value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        // A sign or a space gives -1, which the caller's range checks reject; the caller must make
        // sure text holds at+count characters.
        if (text[i] < '0' || text[i] > '9') return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

void append_padded(std::string& out, std::int64_t value, int width) {
    std::string digits = std::to_string(value);
    if (static_cast<int>(digits.size()) < width)
        out.append(static_cast<std::size_t>(width) - digits.size(), '0');
    out += digits;
}

}  // namespace

std::optional<std::int64_t> parse_iso_utc_ms(std::string_view text) {
    // Exactly 24 characters also keeps every digits_at read below in bounds.
    if (text.size() != 24) return std::nullopt;
    struct Separator {
        std::size_t at;
        char character;
    };
    static constexpr Separator kSeparators[] = {{4, '-'},  {7, '-'},  {10, 'T'}, {13, ':'},
                                                {16, ':'}, {19, '.'}, {23, 'Z'}};
    for (const Separator& s : kSeparators) {
        if (text[s.at] != s.character) return std::nullopt;
    }
    const int year = digits_at(text, 0, 4);
    const int month = digits_at(text, 5, 2);
    const int day = digits_at(text, 8, 2);
    const int hour = digits_at(text, 11, 2);
    const int minute = digits_at(text, 14, 2);
    const int second = digits_at(text, 17, 2);
    const int millisecond = digits_at(text, 20, 3);
    if (year < 0 || month < 1 || month > 12 || day < 1 || hour < 0 || hour > 23 || minute < 0 ||
        minute > 59 || second < 0 || second > 59 || millisecond < 0) {
        return std::nullopt;
    }
    // Rejects days past the end of the month, such as 29 February of a non-leap year.
    if (day > days_in_month(year, month)) return std::nullopt;
    // 1000LL widens the time-of-day sum to 64 bits before it is added to the day product.
    return days_from_civil(year, month, day) * kMsPerDay + ((hour * 60 + minute) * 60 + second) * 1000LL +
           millisecond;
}

std::string format_iso_utc_ms(std::int64_t epoch_ms) {
    const std::int64_t ms = std::clamp(epoch_ms, kIsoMinMs, kIsoMaxMs);
    std::int64_t days = ms / kMsPerDay;
    std::int64_t in_day = ms % kMsPerDay;
    // Division truncates toward zero, so for negative times the remainder is made non-negative by
    // borrowing a day. For example, -1 ms gives days -1 and in_day 86399999, which is 23:59:59.999
    // of the day before the epoch.
    if (in_day < 0) {
        in_day += kMsPerDay;
        --days;
    }
    const CivilDate date = civil_from_days(days);
    std::string out;
    out.reserve(24);
    append_padded(out, date.year, 4);
    out += '-';
    append_padded(out, date.month, 2);
    out += '-';
    append_padded(out, date.day, 2);
    out += 'T';
    append_padded(out, in_day / 3600000, 2);
    out += ':';
    append_padded(out, in_day / 60000 % 60, 2);
    out += ':';
    append_padded(out, in_day / 1000 % 60, 2);
    out += '.';
    append_padded(out, in_day % 1000, 3);
    out += 'Z';
    return out;
}

}  // namespace bativa::core
