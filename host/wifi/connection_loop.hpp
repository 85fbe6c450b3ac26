#pragma once
// The listener thread's loop, shared by the Wi-Fi server and the loopback bridge: each
// accepted connection is served on a short-lived thread of its own, within the caps.
#include <atomic>
#include <functional>
#include <string>

#include "wifi/connection_limits.hpp"
#include "wifi/net_socket.hpp"

namespace bativa::wifi {

// Serves one accepted connection from the client's IPv4 address ("" when unknown).
using ConnectionServer = std::function<void(net::Connection, const std::string& client_address)>;

// Accepts connections while `running` is on and hands each to `serve` on a new thread
// that is not waited for; past the caps of `limits` a connection is closed at once.
// Then closes the listener. The listener must be non-blocking: an idle loop polls every
// 30 ms, a failed accept waits 60 ms before the next one. `serve` is copied into every
// connection thread: it must keep alive what it uses, `limits` included.
void accept_connections(net::Listener listener, const std::atomic<bool>& running, ConnectionLimits& limits,
                        const ConnectionServer& serve);

}  // namespace bativa::wifi
