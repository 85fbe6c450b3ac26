#pragma once
// How many connections the server serves at once, per client address and overall:
// beyond either cap a new connection is closed at once, so that one client (or a few)
// cannot hold every thread. 64 per address leaves room for a browser's parallel
// loads and for many devices behind one address; 512 overall for a whole crew.
#include <cstddef>
#include <map>
#include <mutex>
#include <optional>
#include <utility>
#include <string>

namespace bativa::wifi {

inline constexpr std::size_t kConnectionsPerAddress = 64;
inline constexpr std::size_t kConnectionsOverall = 512;

class ConnectionLimits;

// One counted connection; its place is given back when the slot is destroyed.
class ConnectionSlot {
public:
    ConnectionSlot(ConnectionLimits& limits, std::string address) : m_limits(&limits), m_address(std::move(address)) {}
    ~ConnectionSlot();
    ConnectionSlot(ConnectionSlot&& other) noexcept
        : m_limits(std::exchange(other.m_limits, nullptr)), m_address(std::move(other.m_address)) {}
    ConnectionSlot& operator=(ConnectionSlot&&) = delete;
    ConnectionSlot(const ConnectionSlot&) = delete;
    ConnectionSlot& operator=(const ConnectionSlot&) = delete;

private:
    ConnectionLimits* m_limits;
    std::string m_address;
};

// Safe to use from the listener and every connection thread at once. Its own small
// lock is never held together with the server state's lock.
class ConnectionLimits {
public:
    ConnectionLimits(std::size_t per_address = kConnectionsPerAddress, std::size_t overall = kConnectionsOverall)
        : m_per_address(per_address), m_overall(overall) {}

    // A slot for one more connection from `address`; nothing when a cap is reached.
    std::optional<ConnectionSlot> try_enter(const std::string& address);

private:
    friend class ConnectionSlot;
    void leave(const std::string& address);

    const std::size_t m_per_address;
    const std::size_t m_overall;
    std::mutex m_mutex;
    std::map<std::string, std::size_t> m_by_address;
    std::size_t m_total = 0;
};

}  // namespace bativa::wifi
