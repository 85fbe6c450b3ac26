#pragma once
// A connection's bytes as a request reader takes them, until the request's deadline:
// each read waits at most the connection's time-out, and never past the deadline.
// Shared by the Wi-Fi server and the loopback bridge.
#include <chrono>

#include "wifi/http_request.hpp"
#include "wifi/net_socket.hpp"

namespace bativa::wifi {

class ConnectionSource : public ByteSource {
public:
    using Clock = std::chrono::steady_clock;
    // `timeout_ms`: the read time-out the connection was given.
    ConnectionSource(net::Connection& connection, Clock::time_point deadline, int timeout_ms)
        : m_connection(connection), m_deadline(deadline), m_timeout_ms(timeout_ms) {}
    long read(char* buffer, std::size_t size) override {
        const auto left_ms =
            std::chrono::duration_cast<std::chrono::milliseconds>(m_deadline - Clock::now()).count();
        if (left_ms <= 0) return -1;
        if (left_ms < m_timeout_ms) {
            m_timeout_ms = static_cast<int>(left_ms);
            m_connection.set_read_timeout_ms(m_timeout_ms);
        }
        return m_connection.read(buffer, size);
    }

private:
    net::Connection& m_connection;
    const Clock::time_point m_deadline;
    int m_timeout_ms;
};

}  // namespace bativa::wifi
