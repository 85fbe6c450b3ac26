#pragma once
// The Host header check that keeps a web page from driving a local server through a
// domain name rebound to the server's address (DNS rebinding): such a page's requests
// carry its own domain name as Host, while the collaborators' browsers reach the
// server by its IP address (the joining link) and the host's own browser by 127.0.0.1
// or localhost. Used by the Wi-Fi server and by bativa-web's loopback server.
#include <string_view>

namespace bativa::wifi {

// The answer to a request whose Host header is refused (status 400).
inline constexpr std::string_view kRefusedHostMessage =
    "Adresse du serveur non reconnue : ouvrez l'application par l'adresse IP de l'appareil maître.";

// True when `value` (a Host header, surrounding white space ignored) names the server
// by an IPv4 address in dotted decimal, an IPv6 address in brackets, or "localhost" in
// any letter case, each with or without ":" and a port of one to five digits.
// False for every other text, a domain name or an empty value included.
bool is_allowed_host(std::string_view value);

}  // namespace bativa::wifi
