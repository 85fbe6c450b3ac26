// What the socket layer's objects do the same way on every platform: each owns its
// socket, closed when destroyed, and passes it on when moved.
#include "wifi/net_socket.hpp"

namespace bativa::wifi::net {

Connection::~Connection() { close(); }

Connection::Connection(Connection&& other) noexcept : m_handle(other.m_handle) { other.m_handle = kNoSocket; }

Connection& Connection::operator=(Connection&& other) noexcept {
    if (this != &other) {
        close();
        m_handle = other.m_handle;
        other.m_handle = kNoSocket;
    }
    return *this;
}

Listener::~Listener() { close(); }

Listener::Listener(Listener&& other) noexcept : m_handle(other.m_handle) { other.m_handle = kNoSocket; }

Listener& Listener::operator=(Listener&& other) noexcept {
    if (this != &other) {
        close();
        m_handle = other.m_handle;
        other.m_handle = kNoSocket;
    }
    return *this;
}

}  // namespace bativa::wifi::net
