/*
 * Checks parsing and formatting on fixed instants in both directions, on malformed or impossible
 * texts, on clamping, and on random round trips over the whole range.
 */
#include "store/iso_time.hpp"

#include <gtest/gtest.h>

#include <random>

namespace bativa::core {
namespace {

TEST(IsoTime, ReadsAndWritesTheSameInstants) {
    struct Case {
        const char* text;
        std::int64_t ms;
    };
    // Each pair must hold both ways: the text parses to the number and the number formats back to
    // the same text. This includes negative times and both bounds.
    const Case cases[] = {
        {"1970-01-01T00:00:00.000Z", 0},
        {"2026-12-13T19:07:18.123Z", 1797188838123},
        {"2000-02-29T23:59:59.999Z", 951868799999},    // leap day of a year divisible by 400
        {"1969-12-31T23:59:59.999Z", -1},              // before 1970
        {"1900-03-01T12:00:00.000Z", -2203848000000},  // 1900 has no 29 February
        {"0000-01-01T00:00:00.000Z", kIsoMinMs},
        {"9999-12-31T23:59:59.999Z", kIsoMaxMs},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parse_iso_utc_ms(c.text), c.ms) << c.text;
        EXPECT_EQ(format_iso_utc_ms(c.ms), c.text) << c.ms;
    }
}

TEST(IsoTime, RefusesAnyOtherText) {
    // Each text breaks one rule: an impossible date or time, a wrong length, a missing or
    // different separator, a sign, a non-digit, or a trailing space.
    for (const char* text :
         {"", "2026-02-29T00:00:00.000Z",  // 2026 is not a leap year
          "2026-04-31T00:00:00.000Z", "2026-13-01T00:00:00.000Z", "2026-00-10T00:00:00.000Z",
          "2026-12-00T00:00:00.000Z", "2026-12-13T24:00:00.000Z", "2026-12-13T19:60:00.000Z",
          "2026-12-13T19:07:60.000Z", "2026-12-13T19:07:18Z", "2026-12-13T19:07:18.12Z",
          "2026-12-13T19:07:18.123", "2026-12-13 19:07:18.123Z", "2026-12-13T19:07:18.123+00:00",
          "+2026-12-13T19:07:18.123Z", "2026-1a-13T19:07:18.123Z", "2026-12-13T19:07:18.123Z ",
          "13/12/2026"}) {
        EXPECT_FALSE(parse_iso_utc_ms(text)) << text;
    }
}

TEST(IsoTime, WritesOutOfRangeInstantsAsTheNearestBound) {
    EXPECT_EQ(format_iso_utc_ms(kIsoMaxMs + 1), "9999-12-31T23:59:59.999Z");
    EXPECT_EQ(format_iso_utc_ms(INT64_MAX), "9999-12-31T23:59:59.999Z");
    EXPECT_EQ(format_iso_utc_ms(INT64_MIN), "0000-01-01T00:00:00.000Z");
}

TEST(IsoTime, RoundTripsRandomInstants) {
    // A fixed seed makes the 20000 instants the same on every run, so a failure can be replayed.
    std::mt19937_64 generator(1797188838123);
    std::uniform_int_distribution<std::int64_t> instant(kIsoMinMs, kIsoMaxMs);
    for (int i = 0; i < 20000; ++i) {
        const std::int64_t ms = instant(generator);
        const std::string text = format_iso_utc_ms(ms);
        ASSERT_EQ(text.size(), 24u) << ms;
        ASSERT_EQ(parse_iso_utc_ms(text), ms) << text;
    }
}

}  // namespace
}  // namespace bativa::core
