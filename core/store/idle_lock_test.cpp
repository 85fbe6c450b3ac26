/*
 * Checks both lock decisions at the edges of each device kind's limit, with a clock that went
 * back, and at the extreme 64-bit times.
 */
#include "store/idle_lock.hpp"

#include <gtest/gtest.h>

namespace bativa::core {
namespace {

constexpr std::int64_t kMinute = 60000;
constexpr std::int64_t kStart = 1797188838123;

// Turns a nullptr expectation into an empty optional so that it compares directly with the checks'
// results.
std::optional<std::string_view> maybe(const char* text) {
    if (!text) return std::nullopt;
    return text;
}

TEST(IdleLock, LocksOnceTheLimitHasPassed) {
    struct Case {
        DeviceKind kind;
        std::int64_t elapsed_ms;
        const char* idle_message;        // nullptr: no lock
        const char* background_message;  // nullptr: no lock
    };
    // Each kind is tried one millisecond before its limit and exactly at it, which is where the
    // lock starts; a negative elapsed time models a clock set back.
    const Case cases[] = {
        {DeviceKind::Host, 14 * kMinute, nullptr, nullptr},
        {DeviceKind::Host, 15 * kMinute - 1, nullptr, nullptr},
        {DeviceKind::Host, 15 * kMinute, "Verrouillage automatique après 15 minutes d'inactivité.",
         "Verrouillage automatique après 15 minutes en arrière-plan."},
        {DeviceKind::Host, 16 * kMinute, "Verrouillage automatique après 15 minutes d'inactivité.",
         "Verrouillage automatique après 15 minutes en arrière-plan."},
        {DeviceKind::Host, -kMinute, nullptr, nullptr},  // the clock went back
        {DeviceKind::Collaborator, 5 * kMinute - 1, nullptr, nullptr},
        {DeviceKind::Collaborator, 5 * kMinute, "Session Wi-Fi expirée après 5 minutes d'inactivité.",
         "Session Wi-Fi fermée après 5 minutes d'inactivité."},
    };
    for (const auto& c : cases) {
        const auto idle = idle_check(c.kind, kStart, kStart + c.elapsed_ms);
        const auto background = visible_again_check(c.kind, kStart, kStart + c.elapsed_ms);
        EXPECT_EQ(idle, maybe(c.idle_message)) << c.elapsed_ms;
        EXPECT_EQ(background, maybe(c.background_message)) << c.elapsed_ms;
    }
}

TEST(IdleLock, ExtremeTimesDoNotOverflow) {
    // This span exceeds INT64_MAX, so it counts as past the limit only when computed without
    // overflow; the reversed pair is a clock going back.
    EXPECT_TRUE(idle_check(DeviceKind::Host, INT64_MIN, INT64_MAX));
    EXPECT_FALSE(idle_check(DeviceKind::Host, INT64_MAX, INT64_MIN));
}

}  // namespace
}  // namespace bativa::core
