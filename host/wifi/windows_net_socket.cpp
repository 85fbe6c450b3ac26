// The Winsock 2 implementation of the socket layer.
#include <winsock2.h>
#include <ws2tcpip.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "platform/windows_text.hpp"
#include "wifi/net_socket.hpp"

namespace bativa::wifi::net {
namespace {

// Winsock's SOCKET is wider than SocketHandle on 64-bit builds; the cast back is lossless as long
// as handles stay within the range SocketHandle holds.
SOCKET socket_of(SocketHandle handle) { return static_cast<SOCKET>(handle); }

// Winsock is started once for the life of the process, before the first socket.
bool winsock_started() {
    // The static's initializer runs once, even with threads, so WSAStartup is called at most once;
    // a failed start is remembered and every later call returns false without retrying.
    static const bool started = [] {
        WSADATA data{};
        return WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }();
    return started;
}

SOCKET new_socket(int type, int protocol) {
    // A failed Winsock start looks to callers like a failed socket call, so both take the same
    // INVALID_SOCKET path.
    if (!winsock_started()) return INVALID_SOCKET;
    // Not inherited by processes the host starts (the default handler of a file).
    return WSASocketW(AF_INET, type, protocol, nullptr, 0, WSA_FLAG_OVERLAPPED | WSA_FLAG_NO_HANDLE_INHERIT);
}

void set_timeout(SOCKET socket, int option, int milliseconds) {
    // Winsock reads SO_RCVTIMEO and SO_SNDTIMEO as a DWORD of milliseconds; a failing setsockopt
    // is ignored and leaves the previous timeout.
    const DWORD value = static_cast<DWORD>(milliseconds);
    (void)setsockopt(socket, SOL_SOCKET, option, reinterpret_cast<const char*>(&value), sizeof value);
}

bool set_blocking(SOCKET socket, bool blocking) {
    // FIONBIO turns non-blocking mode on for a nonzero value, so blocking == true passes 0.
    u_long non_blocking = blocking ? 0 : 1;
    return ioctlsocket(socket, FIONBIO, &non_blocking) == 0;
}

}  // namespace

std::string system_message(int error_number) {
    return host::platform::windows_error_message(static_cast<unsigned long>(error_number));
}

// ---- Connection ----

void Connection::use_blocking_with_timeouts(int seconds) {
    const SOCKET socket = socket_of(m_handle);
    // An accepted socket inherits the listener's non-blocking mode.
    (void)set_blocking(socket, true);
    // Clamping before multiplying keeps the product in int range: 3600 s gives 3,600,000 ms, and 0
    // or a negative count becomes 1 s instead of a zero timeout, which Winsock treats as waiting
    // forever.
    const int clamped = std::clamp(seconds, 1, 3600);
    set_timeout(socket, SO_RCVTIMEO, clamped * 1000);
    set_timeout(socket, SO_SNDTIMEO, clamped * 1000);
}

void Connection::set_read_timeout_ms(int milliseconds) {
    // The lower bound of 1 ms keeps a 0 from turning into an endless wait.
    set_timeout(socket_of(m_handle), SO_RCVTIMEO, std::clamp(milliseconds, 1, 3600000));
}

long Connection::read(char* buffer, std::size_t size) {
    // recv takes an int length, so one call asks for at most 1 GiB; a larger buffer is filled only
    // partly and the caller reads again. The result is -1 on error and 0 once the peer has closed.
    const int ask = static_cast<int>(std::min<std::size_t>(size, 1 << 30));
    const int n = ::recv(socket_of(m_handle), buffer, ask, 0);
    return n == SOCKET_ERROR ? -1 : static_cast<long>(n);
}

bool Connection::write_all(std::span<const std::string_view> parts) {
    std::vector<WSABUF> pending;
    pending.reserve(parts.size());
    // Each part becomes one or more WSABUF entries of at most 1 GiB: a 3 GiB part gives three
    // entries, and an empty part gives none.
    for (const std::string_view part : parts) {
        std::string_view rest = part;
        while (!rest.empty()) {  // one WSABUF holds at most 4 GiB
            const auto length = static_cast<ULONG>(std::min<std::size_t>(rest.size(), 1u << 30));
            pending.push_back({length, const_cast<char*>(rest.data())});
            rest.remove_prefix(length);
        }
    }
    // first is the first entry not yet fully sent; each WSASend is given at most 64 entries
    // starting there.
    std::size_t first = 0;
    while (first < pending.size()) {
        DWORD sent = 0;
        const auto count = static_cast<DWORD>(std::min<std::size_t>(pending.size() - first, 64));
        if (WSASend(socket_of(m_handle), pending.data() + first, count, &sent, 0, nullptr, nullptr) != 0) {
            return false;
        }
        // A partial send skips the entries it covered and moves into the next one. With entries of
        // 10 and 20 bytes and sent = 15, first steps past the 10-byte entry, and the second then
        // starts 5 bytes in with len 15.
        std::size_t remaining = sent;
        while (first < pending.size() && remaining >= pending[first].len) {
            remaining -= pending[first].len;
            ++first;
        }
        if (remaining > 0) {
            pending[first].buf += remaining;
            pending[first].len -= static_cast<ULONG>(remaining);
        }
    }
    return true;
}

// Half-closing first lets the peer see the end of the answer. The bytes it still sends are read
// and thrown away until it closes, max_ms passes or max_bytes is reached, so the socket is not
// closed on unread data, which resets the connection.
void Connection::finish(int max_ms, std::size_t max_bytes) {
    if (!is_open()) return;
    const SOCKET socket = socket_of(m_handle);
    if (::shutdown(socket, SD_SEND) == 0) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(max_ms);
        std::size_t dropped = 0;
        char sink[4096];
        // The check comes before each read of up to 4096 bytes, so dropped can go past max_bytes
        // by at most 4095.
        while (dropped < max_bytes) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                                  deadline - std::chrono::steady_clock::now())
                                  .count();
            if (left <= 0) break;
            WSAPOLLFD watched{socket, POLLRDNORM, 0};
            if (WSAPoll(&watched, 1, static_cast<INT>(left)) <= 0) break;
            const int n = ::recv(socket, sink, sizeof sink, 0);
            if (n <= 0) break;
            dropped += static_cast<std::size_t>(n);
        }
    }
    close();
}

void Connection::close() {
    // Resetting the handle to kNoSocket makes a second close do nothing.
    if (m_handle == kNoSocket) return;
    ::closesocket(socket_of(m_handle));
    m_handle = kNoSocket;
}

// ---- Listener ----

std::optional<Listener> Listener::open(std::uint16_t port, std::string& error, BindTo bind_to) {
    const SOCKET socket = new_socket(SOCK_STREAM, IPPROTO_TCP);
    if (socket == INVALID_SOCKET) {
        // When Winsock never started, WSAGetLastError has nothing useful to report, so
        // WSASYSNOTREADY is used for the message.
        error = system_message(winsock_started() ? WSAGetLastError() : WSASYSNOTREADY);
        return std::nullopt;
    }
    Listener listener(static_cast<SocketHandle>(socket));
    // No other socket may bind this port while the server holds it, not even one that
    // asks for address reuse: without this, Winsock lets another program take over a
    // listening port. (Winsock binds despite connections lingering in TIME_WAIT anyway.)
    const BOOL exclusive = TRUE;
    (void)setsockopt(socket, SOL_SOCKET, SO_EXCLUSIVEADDRUSE, reinterpret_cast<const char*>(&exclusive),
                     sizeof exclusive);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // Loopback accepts connections from this machine only; INADDR_ANY accepts them on every
    // interface. Port 0 lets the system choose, and local_port reads back the chosen port.
    address.sin_addr.s_addr = htonl(bind_to == BindTo::loopback ? INADDR_LOOPBACK : INADDR_ANY);
    address.sin_port = htons(port);
    if (::bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(socket, 128) != 0) {
        error = system_message(WSAGetLastError());
        return std::nullopt;
    }
    return listener;
}

std::optional<std::uint16_t> Listener::local_port(std::string& error) const {
    sockaddr_in address{};
    int length = sizeof address;
    // getsockname returns the port the system actually bound, which differs from the requested one
    // only when 0 was asked.
    if (::getsockname(socket_of(m_handle), reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        error = system_message(WSAGetLastError());
        return std::nullopt;
    }
    return ntohs(address.sin_port);
}

bool Listener::set_non_blocking(std::string& error) {
    if (set_blocking(socket_of(m_handle), false)) return true;
    error = system_message(WSAGetLastError());
    return false;
}

AcceptResult Listener::accept() {
    sockaddr_in peer{};
    int length = sizeof peer;
    const SOCKET accepted = ::accept(socket_of(m_handle), reinterpret_cast<sockaddr*>(&peer), &length);
    if (accepted != INVALID_SOCKET) {
        // Not inherited by processes the host starts.
        SetHandleInformation(reinterpret_cast<HANDLE>(accepted), HANDLE_FLAG_INHERIT, 0);
        AcceptResult result{AcceptStatus::accepted, Connection(static_cast<SocketHandle>(accepted)), {}};
        char text[INET_ADDRSTRLEN] = {};
        // If the peer is not IPv4 or cannot be converted, peer_address stays empty while the
        // connection is still returned.
        if (peer.sin_family == AF_INET && ::inet_ntop(AF_INET, &peer.sin_addr, text, sizeof text) != nullptr) {
            result.peer_address = text;
        }
        return result;
    }
    const int error = WSAGetLastError();
    // A non-blocking listener with no connection queued fails with WSAEWOULDBLOCK; that and
    // WSAEINTR mean the caller should try again, and any other error is reported as failed.
    if (error == WSAEWOULDBLOCK || error == WSAEINTR) return {AcceptStatus::nothing_waiting, {}, {}};
    return {AcceptStatus::failed, {}, {}};
}

void Listener::wait_for_connection(int max_ms) {
    WSAPOLLFD watched{socket_of(m_handle), POLLRDNORM, 0};
    (void)WSAPoll(&watched, 1, std::clamp(max_ms, 0, 1000));
}

void Listener::close() {
    if (m_handle == kNoSocket) return;
    ::closesocket(socket_of(m_handle));
    m_handle = kNoSocket;
}

// ---- Address probe ----

std::optional<std::string> udp_route_address(const std::string& ipv4, std::uint16_t port) {
    // Connecting a UDP socket sends no packet and only picks a route, so getsockname then gives
    // the address of the local interface that would reach ipv4. An unparsable address or any
    // failing step gives nullopt.
    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_port = htons(port);
    if (!winsock_started() || ::inet_pton(AF_INET, ipv4.c_str(), &target.sin_addr) != 1) return std::nullopt;
    const SOCKET socket = new_socket(SOCK_DGRAM, IPPROTO_UDP);
    if (socket == INVALID_SOCKET) return std::nullopt;
    std::optional<std::string> result;
    sockaddr_in any{};
    any.sin_family = AF_INET;
    any.sin_addr.s_addr = htonl(INADDR_ANY);
    any.sin_port = 0;
    sockaddr_in local{};
    int length = sizeof local;
    if (::bind(socket, reinterpret_cast<const sockaddr*>(&any), sizeof any) == 0 &&
        ::connect(socket, reinterpret_cast<const sockaddr*>(&target), sizeof target) == 0 &&
        ::getsockname(socket, reinterpret_cast<sockaddr*>(&local), &length) == 0 && local.sin_family == AF_INET) {
        char text[INET_ADDRSTRLEN] = {};
        if (::inet_ntop(AF_INET, &local.sin_addr, text, sizeof text) != nullptr) result = std::string(text);
    }
    ::closesocket(socket);
    return result;
}

}  // namespace bativa::wifi::net
