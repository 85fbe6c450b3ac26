#pragma once
// The idle watch of a signed-in session: when inactivity or time in the background
// ends it, as a function of times in milliseconds.
#include <cstdint>
#include <optional>
#include <string_view>

namespace bativa::core {

enum class DeviceKind {
    Host,          // locks after 15 minutes (900 000 ms)
    Collaborator,  // ends the Wi-Fi session after 5 minutes (300 000 ms)
};

// How often the page checks for inactivity.
inline constexpr std::int64_t kIdleCheckPeriodMs = 15000;

// The inactivity limit of a device kind: 900 000 or 300 000 ms.
std::int64_t idle_limit_ms(DeviceKind kind);

// At a periodic check: the lock message when the limit or more has passed since the
// last pointer or key activity, else nothing (also when the clock went back).
std::optional<std::string_view> idle_check(DeviceKind kind, std::int64_t last_activity_ms,
                                           std::int64_t now_ms);

// When the window becomes visible again after being hidden at `hidden_at_ms`: the
// lock message when the limit or more has passed, else nothing (the noted time is
// then forgotten).
std::optional<std::string_view> visible_again_check(DeviceKind kind, std::int64_t hidden_at_ms,
                                                    std::int64_t now_ms);

}  // namespace bativa::core
