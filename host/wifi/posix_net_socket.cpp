// The POSIX implementation of the socket layer.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <system_error>
#include <vector>

#include "util/utf8.hpp"
#include "wifi/net_socket.hpp"

namespace bativa::wifi::net {
namespace {

// Handles hold POSIX descriptors widened to intptr_t; this narrows them back.
int fd_of(SocketHandle handle) { return static_cast<int>(handle); }

void set_timeout(int fd, int option, int milliseconds) {
    timeval value{};
    // Splits milliseconds into the timeval fields: 2500 gives 2 s and 500000 µs.
    value.tv_sec = milliseconds / 1000;
    value.tv_usec = (milliseconds % 1000) * 1000;
    (void)setsockopt(fd, SOL_SOCKET, option, &value, sizeof value);
}

}  // namespace

std::string system_message(int error_number) {
    const std::string text = std::error_code(error_number, std::generic_category()).message();
    // Error 13 gives the system text, first passed through core::valid_utf8, followed by " (erreur
    // 13)".
    return core::valid_utf8(text) + " (erreur " + std::to_string(error_number) + ")";
}

// ---- Connection ----

void Connection::use_blocking_with_timeouts(int seconds) {
    const int fd = fd_of(m_handle);
    const int flags = fcntl(fd, F_GETFL, 0);
    // O_NONBLOCK is cleared only when set, so recv and send block up to the time-outs; when
    // F_GETFL fails the mode is left as it is.
    if (flags >= 0 && (flags & O_NONBLOCK) != 0) (void)fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    // 0 becomes 1 second and 5000 becomes 3600.
    const int clamped = std::clamp(seconds, 1, 3600);
    set_timeout(fd, SO_RCVTIMEO, clamped * 1000);
    set_timeout(fd, SO_SNDTIMEO, clamped * 1000);
}

void Connection::set_read_timeout_ms(int milliseconds) {
    // The lower bound of 1 ms keeps the option away from 0, which for SO_RCVTIMEO means waiting
    // forever.
    set_timeout(fd_of(m_handle), SO_RCVTIMEO, std::clamp(milliseconds, 1, 3600000));
}

long Connection::read(char* buffer, std::size_t size) {
    for (;;) {
        const ssize_t n = ::recv(fd_of(m_handle), buffer, size, 0);
        if (n >= 0) return static_cast<long>(n);
        // A signal during recv retries; a time-out shows as -1 like any failure.
        if (errno == EINTR) continue;
        return -1;
    }
}

bool Connection::write_all(std::span<const std::string_view> parts) {
    std::vector<iovec> pending;
    pending.reserve(parts.size());
    for (const std::string_view part : parts) {
        // Empty parts are left out; when every part is empty nothing is sent and the result is
        // true.
        if (!part.empty()) pending.push_back({const_cast<char*>(part.data()), part.size()});
    }
    std::size_t first = 0;
    while (first < pending.size()) {
        msghdr message{};
        message.msg_iov = pending.data() + first;
        // At most 64 buffers per sendmsg call; the rest follow in later passes.
        message.msg_iovlen = std::min<std::size_t>(pending.size() - first, 64);
        // MSG_NOSIGNAL turns a write to a closed peer into an EPIPE failure instead of a SIGPIPE.
        const ssize_t sent = ::sendmsg(fd_of(m_handle), &message, MSG_NOSIGNAL);
        if (sent < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        auto remaining = static_cast<std::size_t>(sent);
        // A partial send skips the fully sent buffers and trims the partly sent one: buffers of 10
        // and 20 bytes with 15 sent leave the second starting 5 bytes in with 15 left.
        while (first < pending.size() && remaining >= pending[first].iov_len) {
            remaining -= pending[first].iov_len;
            ++first;
        }
        if (remaining > 0) {
            pending[first].iov_base = static_cast<char*>(pending[first].iov_base) + remaining;
            pending[first].iov_len -= remaining;
        }
    }
    return true;
}

void Connection::finish(int max_ms, std::size_t max_bytes) {
    // When shutdown fails the socket is closed at once, without draining.
    if (!is_open()) return;
    const int fd = fd_of(m_handle);
    if (::shutdown(fd, SHUT_WR) == 0) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(max_ms);
        std::size_t dropped = 0;
        char sink[4096];
        while (dropped < max_bytes) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                                  deadline - std::chrono::steady_clock::now())
                                  .count();
            // The wait left is recomputed each pass, so all polls together stay within max_ms.
            if (left <= 0) break;
            pollfd watched{fd, POLLIN, 0};
            // A poll time-out or error ends the drain.
            if (::poll(&watched, 1, static_cast<int>(left)) <= 0) break;
            // MSG_DONTWAIT keeps this recv from waiting even though the socket is in blocking
            // mode; 0 (peer closed) or a failure ends the loop.
            const ssize_t n = ::recv(fd, sink, sizeof sink, MSG_DONTWAIT);
            if (n <= 0) break;
            dropped += static_cast<std::size_t>(n);
        }
    }
    close();
}

void Connection::close() {
    // Resetting the handle makes close idempotent, so the destructor after an explicit close
    // closes nothing twice.
    if (m_handle == kNoSocket) return;
    ::close(fd_of(m_handle));
    m_handle = kNoSocket;
}

// ---- Listener ----

std::optional<Listener> Listener::open(std::uint16_t port, std::string& error, BindTo bind_to) {
    // SOCK_CLOEXEC keeps the descriptor out of programs started with exec.
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        error = system_message(errno);
        return std::nullopt;
    }
    // Wrapped at once so that each failing return below closes the descriptor through the
    // destructor.
    Listener listener(fd);
    // On POSIX systems this only lets a port be bound again while connections that
    // were closed on it linger in TIME_WAIT; a port another socket listens on stays
    // refused, so the port walk still moves past ports in use. (Winsock binds
    // despite TIME_WAIT by default and must not set it: there it lets one socket
    // take over another's port.)
    const int on = 1;
    (void)setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(bind_to == BindTo::loopback ? INADDR_LOOPBACK : INADDR_ANY);
    address.sin_port = htons(port);
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(fd, 128) != 0) {
        error = system_message(errno);
        return std::nullopt;
    }
    return listener;
}

std::optional<std::uint16_t> Listener::local_port(std::string& error) const {
    sockaddr_in address{};
    socklen_t length = sizeof address;
    if (::getsockname(fd_of(m_handle), reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        error = system_message(errno);
        return std::nullopt;
    }
    // After open with port 0 this reports the port the system chose, converted from network byte
    // order.
    return ntohs(address.sin_port);
}

bool Listener::set_non_blocking(std::string& error) {
    const int fd = fd_of(m_handle);
    const int flags = fcntl(fd, F_GETFL, 0);
    if (flags < 0 || fcntl(fd, F_SETFL, flags | O_NONBLOCK) != 0) {
        error = system_message(errno);
        return false;
    }
    return true;
}

AcceptResult Listener::accept() {
    sockaddr_in peer{};
    socklen_t length = sizeof peer;
    // The peer address is filled only for IPv4 and only when inet_ntop succeeds; otherwise it
    // stays empty.
    const int fd = ::accept4(fd_of(m_handle), reinterpret_cast<sockaddr*>(&peer), &length, SOCK_CLOEXEC);
    if (fd >= 0) {
        AcceptResult result{AcceptStatus::accepted, Connection(fd), {}};
        char text[INET_ADDRSTRLEN] = {};
        if (peer.sin_family == AF_INET && ::inet_ntop(AF_INET, &peer.sin_addr, text, sizeof text) != nullptr) {
            result.peer_address = text;
        }
        return result;
    }
    // A non-blocking listener with no client waiting, or an interrupted call, counts as nothing
    // waiting, so the caller can try again.
    if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) return {AcceptStatus::nothing_waiting, {}, {}};
    return {AcceptStatus::failed, {}, {}};
}

void Listener::wait_for_connection(int max_ms) {
    // The poll result is ignored: readiness, time-out and failure all just return; max_ms is
    // clamped to 0..1000, and 0 returns at once.
    pollfd watched{fd_of(m_handle), POLLIN, 0};
    (void)::poll(&watched, 1, std::clamp(max_ms, 0, 1000));
}

void Listener::close() {
    if (m_handle == kNoSocket) return;
    ::close(fd_of(m_handle));
    m_handle = kNoSocket;
}

// ---- Address probe ----

std::optional<std::string> udp_route_address(const std::string& ipv4, std::uint16_t port) {
    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_port = htons(port);
    // Input that is not a dotted IPv4 address gives nothing before any socket is made.
    if (::inet_pton(AF_INET, ipv4.c_str(), &target.sin_addr) != 1) return std::nullopt;
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return std::nullopt;
    std::optional<std::string> result;
    sockaddr_in any{};
    any.sin_family = AF_INET;
    any.sin_addr.s_addr = htonl(INADDR_ANY);
    any.sin_port = 0;
    sockaddr_in local{};
    socklen_t length = sizeof local;
    // Connecting a UDP socket sends nothing but makes the system choose a route and a local
    // address for it, which getsockname then reads; the chain stops at the first failing step, and
    // the socket is closed either way.
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&any), sizeof any) == 0 &&
        ::connect(fd, reinterpret_cast<const sockaddr*>(&target), sizeof target) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &length) == 0 && local.sin_family == AF_INET) {
        char text[INET_ADDRSTRLEN] = {};
        if (::inet_ntop(AF_INET, &local.sin_addr, text, sizeof text) != nullptr) result = std::string(text);
    }
    ::close(fd);
    return result;
}

}  // namespace bativa::wifi::net
