#pragma once
// ISO 8601 UTC timestamps with milliseconds ("2026-12-13T19:07:18.123Z") and their
// Unix milliseconds.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace bativa::core {

// Earliest and latest instants written: 0000-01-01T00:00:00.000Z, 9999-12-31T23:59:59.999Z.
inline constexpr std::int64_t kIsoMinMs = -62167219200000;
inline constexpr std::int64_t kIsoMaxMs = 253402300799999;

// Exactly "YYYY-MM-DDTHH:MM:SS.mmmZ" (24 characters, a real calendar date, hours
// 00..23, minutes and seconds 00..59) → milliseconds since 1970-01-01T00:00:00Z;
// nothing for any other text.
std::optional<std::int64_t> parse_iso_utc_ms(std::string_view text);

// Milliseconds since 1970 → "YYYY-MM-DDTHH:MM:SS.mmmZ"; values outside
// kIsoMinMs..kIsoMaxMs are written as the nearest of the two.
std::string format_iso_utc_ms(std::int64_t epoch_ms);

}  // namespace bativa::core
