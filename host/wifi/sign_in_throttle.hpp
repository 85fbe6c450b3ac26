#pragma once
// Limits on guessing before sign-in, kept in memory and fed with the server's clock:
//  - wrong PIN or password hashes per (account name, client address): after 5 failures
//    that address waits 1 s × 2^(failures − 5), 15 minutes at most, before its next
//    try; a success clears that address's count;
//  - wrong hashes per account over every address: at most 100 in any hour, so that
//    changing address buys no more guesses;
//  - failed lookups per client address (unknown identifiants, refused invitation
//    codes): at most 30 in any minute.
// Nothing here sleeps: a refused try is answered at once with the time left to wait.
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <utility>

namespace bativa::wifi {

inline constexpr std::uint64_t kFailuresBeforeWait = 5;
inline constexpr std::uint64_t kFirstWaitMs = 1000;
inline constexpr std::uint64_t kLongestWaitMs = 15 * 60 * 1000;
inline constexpr std::size_t kAccountFailuresPerHour = 100;
inline constexpr std::uint64_t kAccountWindowMs = 60 * 60 * 1000;
inline constexpr std::size_t kFailedLookupsPerMinute = 30;
inline constexpr std::uint64_t kLookupWindowMs = 60 * 1000;
// A name and address without a failure for this long start again from zero.
inline constexpr std::uint64_t kFailureMemoryMs = 60 * 60 * 1000;
// Each table holds at most this many names or addresses; the stalest goes first.
inline constexpr std::size_t kTrackedEntries = 4096;

class SignInThrottle {
public:
    // Milliseconds that `address` must still wait before trying the credentials of the
    // account `name` (lower-cased identifiant) at `now_ms`; 0 when it may try now.
    std::uint64_t sign_in_wait_ms(const std::string& name, const std::string& address, std::uint64_t now_ms) const;
    void record_sign_in_failure(const std::string& name, const std::string& address, std::uint64_t now_ms);
    // Clears the count of that name and address (the account's hourly ceiling stays).
    void record_sign_in_success(const std::string& name, const std::string& address);

    // Milliseconds that `address` must still wait before its next lookup of a name or
    // an invitation code; 0 when it may look up now.
    std::uint64_t lookup_wait_ms(const std::string& address, std::uint64_t now_ms) const;
    void record_failed_lookup(const std::string& address, std::uint64_t now_ms);

private:
    struct Failures {
        std::uint64_t count = 0;
        std::uint64_t last_ms = 0;
    };
    using Times = std::deque<std::uint64_t>;  // oldest first

    std::map<std::pair<std::string, std::string>, Failures> m_by_address;
    std::map<std::string, Times> m_by_account;
    std::map<std::string, Times> m_lookups;
};

// "Trop de tentatives de connexion. Réessayez dans {n} seconde(s)." up to one minute,
// "… dans {n} minute(s)." beyond, `n` rounded up.
std::string too_many_attempts_message(std::uint64_t wait_ms);

}  // namespace bativa::wifi
