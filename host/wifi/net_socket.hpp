#pragma once
// The thin socket layer of the Wi-Fi server: a TCP listener on all IPv4 interfaces,
// accepted connections with time-outs, and the UDP route lookup of the address probe.
// One implementation per platform (posix_net_socket.cpp; a Winsock one can slot in).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace bativa::wifi::net {

using SocketHandle = std::intptr_t;
inline constexpr SocketHandle kNoSocket = -1;

// The system's description of an error number: "<text> (erreur <number>)".
std::string system_message(int error_number);

// One accepted TCP connection; closed when destroyed.
class Connection {
public:
    Connection() = default;
    explicit Connection(SocketHandle handle) : m_handle(handle) {}
    ~Connection();
    Connection(Connection&& other) noexcept;
    Connection& operator=(Connection&& other) noexcept;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    bool is_open() const { return m_handle != kNoSocket; }

    // Blocking mode with read and write time-outs of `seconds` (1..3600) each; a
    // failure to set them is ignored.
    void use_blocking_with_timeouts(int seconds);

    // Changes the read time-out alone (1..3600000 milliseconds).
    void set_read_timeout_ms(int milliseconds);

    // Reads at most `size` bytes: the count read (> 0), 0 at the end of the stream,
    // -1 on a failure or a time-out.
    long read(char* buffer, std::size_t size);

    // Writes every byte of `parts`, in order; false on a failure or a time-out.
    bool write_all(std::span<const std::string_view> parts);

    // Ends the sending side, then reads and drops what the peer still sends (at most
    // `max_bytes`, for at most `max_ms` milliseconds) so that closing does not reset
    // the connection before the peer has read the answer; then closes.
    void finish(int max_ms, std::size_t max_bytes);

    void close();

private:
    SocketHandle m_handle = kNoSocket;
};

// The interfaces a listener takes connections from.
enum class BindTo { all_interfaces, loopback };

enum class AcceptStatus { accepted, nothing_waiting, failed };

struct AcceptResult {
    AcceptStatus status = AcceptStatus::failed;
    Connection connection;
    std::string peer_address;  // the client's IPv4 address in dotted decimal ("" when unknown)
};

// A listening TCP socket on 0.0.0.0 (or 127.0.0.1); closed when destroyed.
class Listener {
public:
    Listener() = default;
    ~Listener();
    Listener(Listener&& other) noexcept;
    Listener& operator=(Listener&& other) noexcept;
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;

    // Binds 0.0.0.0:`port` (127.0.0.1 for BindTo::loopback; port 0: one chosen by the
    // system) and listens with a backlog of 128; on failure nothing, and `error` holds
    // the system message.
    static std::optional<Listener> open(std::uint16_t port, std::string& error,
                                        BindTo bind_to = BindTo::all_interfaces);

    bool is_open() const { return m_handle != kNoSocket; }

    // The port the listener is bound to; nothing on failure (`error` set).
    std::optional<std::uint16_t> local_port(std::string& error) const;

    // Makes accept() return at once when no connection waits; false on failure.
    bool set_non_blocking(std::string& error);

    // One accepted connection, or why there is none.
    AcceptResult accept();

    // Returns when a connection waits or after `max_ms` milliseconds (0..1000).
    void wait_for_connection(int max_ms);

    void close();

private:
    explicit Listener(SocketHandle handle) : m_handle(handle) {}
    SocketHandle m_handle = kNoSocket;
};

// The local IPv4 address (dotted decimal) of a UDP socket bound to 0.0.0.0:0 and
// connected to `ipv4`:`port` (nothing is sent); nothing when any step fails.
std::optional<std::string> udp_route_address(const std::string& ipv4, std::uint16_t port);

}  // namespace bativa::wifi::net
