/*
 * Decides and records sign-in throttling in three in-memory tables: a failure count and last
 * failure time per (name, address), failure times per account name, and failed lookup times per
 * address. Each query returns the wait still due, and when both the address backoff and the
 * account ceiling apply, the longer of the two. Each record call first forgets expired entries,
 * then evicts the stalest entry if a new key would overfill the table, and only then adds the new
 * time.
 */
#include "wifi/sign_in_throttle.hpp"

#include <algorithm>
#include <iterator>

namespace bativa::wifi {
namespace {

// Time from `then` to `now`; 0 when the clock was set back behind `then`, so that a
// clock moved back never lengthens a wait beyond its rule.
std::uint64_t elapsed(std::uint64_t now_ms, std::uint64_t then_ms) { return now_ms > then_ms ? now_ms - then_ms : 0; }

// Zero below five failures, then one second doubled for each failure past the fifth. For example,
// 8 failures give 1000 << 3 = 8000 ms, while 15 failures give 1024000, capped to 900000. Twenty or
// more doublings return the cap directly, so a large count never shifts past the integer's width.
std::uint64_t wait_after(std::uint64_t failures) {
    if (failures < kFailuresBeforeWait) return 0;
    const std::uint64_t doublings = failures - kFailuresBeforeWait;
    if (doublings >= 20) return kLongestWaitMs;
    return std::min(kFirstWaitMs << doublings, kLongestWaitMs);
}

// Time left until the window of `times` holds fewer than `limit` entries.
std::uint64_t window_wait(const std::deque<std::uint64_t>& times, std::size_t limit, std::uint64_t window_ms,
                          std::uint64_t now_ms) {
    // Only times still inside the window are counted. Times are stored oldest first, so the first
    // one counted is the oldest in the window, and the wait ends when it leaves.
    std::size_t in_window = 0;
    std::uint64_t oldest_ms = 0;
    for (const std::uint64_t at : times) {
        if (elapsed(now_ms, at) >= window_ms) continue;
        if (in_window++ == 0) oldest_ms = at;
    }
    if (in_window < limit) return 0;
    // For example, 30 lookups at kT..kT+29 queried at kT+29 give an oldest of kT, so the wait is
    // 60000 − 29 = 59971 ms.
    return window_ms - elapsed(now_ms, oldest_ms);
}

// Drops the times that left the window and the entries left empty.
void forget_old_times(std::map<std::string, std::deque<std::uint64_t>>& table, std::uint64_t window_ms,
                      std::uint64_t now_ms) {
    for (auto entry = table.begin(); entry != table.end();) {
        std::erase_if(entry->second, [&](std::uint64_t at) { return elapsed(now_ms, at) >= window_ms; });
        // Empty entries are erased, so they no longer take a slot in keep_room.
        entry = entry->second.empty() ? table.erase(entry) : std::next(entry);
    }
}

// Keeps a table below kTrackedEntries by dropping the entry whose latest time is oldest.
template <typename Table, typename LatestOf>
void keep_room(Table& table, LatestOf latest_of) {
    // The check uses `>=` so that one slot is left free for the entry the caller is about to add.
    // Each eviction scans the whole table.
    while (table.size() >= kTrackedEntries) {
        const auto stalest = std::min_element(table.begin(), table.end(), [&](const auto& a, const auto& b) {
            return latest_of(a.second) < latest_of(b.second);
        });
        table.erase(stalest);
    }
}

void add_time(std::map<std::string, std::deque<std::uint64_t>>& table, const std::string& key, std::size_t limit,
              std::uint64_t window_ms, std::uint64_t now_ms) {
    forget_old_times(table, window_ms, now_ms);
    // Eviction runs only for a new key. `back()` is the latest time because times are appended in
    // call order, and forget_old_times has just removed every empty entry.
    if (table.find(key) == table.end()) keep_room(table, [](const auto& times) { return times.back(); });
    auto& times = table[key];
    // After the push, only the latest `limit` times are kept. That is enough for window_wait to
    // reach the limit.
    times.push_back(now_ms);
    while (times.size() > limit) times.pop_front();
}

}  // namespace

std::uint64_t SignInThrottle::sign_in_wait_ms(const std::string& name, const std::string& address,
                                              std::uint64_t now_ms) const {
    std::uint64_t wait = 0;
    // The backoff counts from the last failure. For example, 6 failures give a rule of 2000 ms;
    // 500 ms later the wait is 1500.
    if (const auto found = m_by_address.find({name, address}); found != m_by_address.end()) {
        const std::uint64_t since = elapsed(now_ms, found->second.last_ms);
        const std::uint64_t rule = wait_after(found->second.count);
        if (since < rule) wait = rule - since;
    }
    if (const auto found = m_by_account.find(name); found != m_by_account.end()) {
        // The account ceiling applies whatever the address, and the larger of the two waits wins.
        wait = std::max(wait, window_wait(found->second, kAccountFailuresPerHour, kAccountWindowMs, now_ms));
    }
    return wait;
}

void SignInThrottle::record_sign_in_failure(const std::string& name, const std::string& address,
                                            std::uint64_t now_ms) {
    // Pairs idle for an hour or more are dropped, so their next failure counts as the first again.
    std::erase_if(m_by_address,
                  [&](const auto& entry) { return elapsed(now_ms, entry.second.last_ms) >= kFailureMemoryMs; });
    const std::pair<std::string, std::string> key{name, address};
    if (m_by_address.find(key) == m_by_address.end()) {
        keep_room(m_by_address, [](const Failures& failures) { return failures.last_ms; });
    }
    Failures& failures = m_by_address[key];
    ++failures.count;
    failures.last_ms = now_ms;
    // Every failure also feeds the account's hourly window, whichever address sent it.
    add_time(m_by_account, name, kAccountFailuresPerHour, kAccountWindowMs, now_ms);
}

void SignInThrottle::record_sign_in_success(const std::string& name, const std::string& address) {
    // Only this pair's count is cleared; the account's failure times stay.
    m_by_address.erase({name, address});
}

std::uint64_t SignInThrottle::lookup_wait_ms(const std::string& address, std::uint64_t now_ms) const {
    const auto found = m_lookups.find(address);
    if (found == m_lookups.end()) return 0;
    return window_wait(found->second, kFailedLookupsPerMinute, kLookupWindowMs, now_ms);
}

void SignInThrottle::record_failed_lookup(const std::string& address, std::uint64_t now_ms) {
    add_time(m_lookups, address, kFailedLookupsPerMinute, kLookupWindowMs, now_ms);
}

std::string too_many_attempts_message(std::uint64_t wait_ms) {
    const bool in_seconds = wait_ms <= 60000;
    const std::uint64_t unit = in_seconds ? 1000 : 60000;
    // The count is rounded up and is at least 1, so even a wait of 0 reads as one unit. For
    // example, 60001 ms gives (60001 + 59999) / 60000 = 2 minutes.
    const std::uint64_t count = std::max<std::uint64_t>(1, (wait_ms + unit - 1) / unit);
    std::string message = "Trop de tentatives de connexion. Réessayez dans " + std::to_string(count);
    message += in_seconds ? " seconde" : " minute";
    if (count > 1) message += 's';
    return message + '.';
}

}  // namespace bativa::wifi
