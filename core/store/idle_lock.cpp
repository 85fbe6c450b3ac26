/*
 * Decides whether an idle or backgrounded session must end. Both checks compare the elapsed time
 * with the limit for the device kind through one comparison that cannot overflow, and they return
 * that kind's message. They differ only in wording.
 */
#include "store/idle_lock.hpp"

namespace bativa::core {
namespace {

// True when `later` is at least `limit` ms after `earlier` (never when it is before).
bool elapsed(std::int64_t earlier, std::int64_t later, std::int64_t limit) {
    // A clock that went back never locks.
    if (later < earlier) return false;
    // Once later ≥ earlier, the unsigned difference is exact even for spans beyond INT64_MAX,
    // where signed subtraction would overflow: INT64_MIN to INT64_MAX gives 2^64 - 1.
    return static_cast<std::uint64_t>(later) - static_cast<std::uint64_t>(earlier) >=
           static_cast<std::uint64_t>(limit);
}

}  // namespace

std::int64_t idle_limit_ms(DeviceKind kind) { return kind == DeviceKind::Host ? 900000 : 300000; }

std::optional<std::string_view> idle_check(DeviceKind kind, std::int64_t last_activity_ms,
                                           std::int64_t now_ms) {
    if (!elapsed(last_activity_ms, now_ms, idle_limit_ms(kind))) return std::nullopt;
    if (kind == DeviceKind::Host) return "Verrouillage automatique après 15 minutes d'inactivité.";
    return "Session Wi-Fi expirée après 5 minutes d'inactivité.";
}

std::optional<std::string_view> visible_again_check(DeviceKind kind, std::int64_t hidden_at_ms,
                                                    std::int64_t now_ms) {
    if (!elapsed(hidden_at_ms, now_ms, idle_limit_ms(kind))) return std::nullopt;
    if (kind == DeviceKind::Host) return "Verrouillage automatique après 15 minutes en arrière-plan.";
    return "Session Wi-Fi fermée après 5 minutes d'inactivité.";
}

}  // namespace bativa::core
