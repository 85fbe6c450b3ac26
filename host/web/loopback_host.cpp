/*
 * Answers HTTP requests on the loopback address, one request per accepted connection.
 * serve_connection reads the head under a deadline, and answer_loopback_request routes it: a
 * foreign Host is refused, anything at or under the bridge path goes to answer_bridge, and
 * everything else goes to answer_page. The response is then written in one call, and the
 * connection is drained and closed. A LoopbackSite is built once per server and shared with the
 * accept thread's handler through a shared_ptr. Its mutex keeps bridge commands from overlapping
 * across connections. LoopbackServer::start opens and configures the listener before creating that
 * thread, and the destructor clears m_running and joins the thread.
 */
#include "web/loopback_host.hpp"

#include <chrono>
#include <cstdio>
#include <iostream>
#include <memory>
#include <string_view>

#include "asset_path.hpp"
#include "bridge_protocol.hpp"
#include "bridge_token.hpp"
#include "page_integration.hpp"
#include "platform/platform.hpp"
#include "wifi/connection_loop.hpp"
#include "wifi/connection_source.hpp"
#include "wifi/host_header.hpp"
#include "wifi/net_socket.hpp"

namespace bativa::host::web {
namespace {

constexpr const char* kStartupError = "Erreur au démarrage de l'application KOLVAR";
// Applies to each blocking socket operation, and is also passed to ConnectionSource in
// milliseconds (5 * 1000 = 5000).
constexpr int kTimeoutSeconds = 5;
// The whole request (head and body) must arrive within this time of the connection.
constexpr int kRequestDeadlineSeconds = 10;
// After the answer, what the client still sends is read and dropped for a short while
// so that closing does not reset the connection before the client has read the answer.
constexpr int kDrainMs = 1000;
// Caps the bytes thrown away while draining: 1 << 20 = 1,048,576. Connection::finish stops at this
// cap or at kDrainMs, whichever comes first.
constexpr std::size_t kDrainBytes = 1 << 20;

// These head lines go on page and file answers only. The 404 for a missing file is built by
// text_response and does not carry them.
std::string page_head_lines() {
    return "Content-Security-Policy: " + std::string(kContentSecurityPolicy) +
           "\r\nX-Content-Type-Options: nosniff\r\nReferrer-Policy: no-referrer\r\n";
}

// Bridge answers get nosniff but no Content-Security-Policy and no Access-Control header; the
// tests check that no CORS header appears.
wifi::Response bridge_answer(int status, std::string json) {
    wifi::Response response;
    response.status = status;
    response.media_type = std::string(wifi::kJsonMediaType);
    response.extra_head_lines = "X-Content-Type-Options: nosniff\r\n";
    response.add(std::move(json));
    return response;
}

wifi::Response method_not_allowed(std::string_view allowed) {
    wifi::Response response = wifi::text_response(405, "Method Not Allowed");
    response.extra_head_lines = "Allow: " + std::string(allowed) + "\r\n";
    return response;
}

// `file`: "bridge" or a path below it.
wifi::Response answer_bridge(const LoopbackSite& site, std::string_view file, wifi::PendingRequest& received,
                             wifi::ByteSource& source) {
    // The token is checked before the path, the method or the length. A wrong or missing token
    // under the bridge path therefore gets 401 without a single body byte being read. The tests
    // show that the header name matches in any letter case.
    const auto token = wifi::header_value(received.block, kWebBridgeTokenHeader);
    if (!token || !same_token(*token, site.options.token)) {
        return bridge_answer(401, R"({"ok":false,"error":"Jeton du pont absent ou invalide"})");
    }
    // The file is compared with kWebBridgePath minus its leading character. So "bridge" passes on
    // to the method check, while "bridge/x" with a valid token gets 404.
    if (file != kWebBridgePath.substr(1)) return wifi::text_response(404, "Not Found");
    if (received.head.method != "POST") return method_not_allowed("POST");
    const auto length_text = wifi::header_value(received.block, "content-length");
    // The limit passed is one past kBridgeBodyLimit, so an oversized claim still compares greater
    // below. A missing Content-Length counts as an empty body.
    const std::uint64_t length =
        length_text ? wifi::parse_content_length(*length_text, kBridgeBodyLimit + 1) : 0;
    // Refused before read_body, so a claimed length of kBridgeBodyLimit + 1 costs no reads of the
    // body.
    if (length > kBridgeBodyLimit) {
        return bridge_answer(413, R"({"ok":false,"error":"Requête trop volumineuse pour le pont"})");
    }
    // Bytes that arrived with the head (received.body) are handed over, and read_body fetches the
    // rest from source up to length.
    const std::string body = wifi::read_body(source, std::move(received.body), static_cast<std::size_t>(length));
    // The lock is held while the command runs, so two connections never run host commands at once.
    // commands_running is mutable so that the const site can lock it.
    std::lock_guard one_at_a_time(site.commands_running);
    return bridge_answer(200, answer_bridge_request(*site.options.commands, body));
}

wifi::Response answer_page(const LoopbackSite& site, const wifi::RequestHead& head) {
    if (head.method != "GET" && head.method != "HEAD") return method_not_allowed("GET, HEAD");
    const std::string file = asset_path(head.target);
    wifi::Response response;
    // A HEAD answer keeps its body attached, so the head describes the same length as the GET
    // answer (the test compares Content-Length). serve_connection skips writing the body when
    // head_only is set.
    response.head_only = head.method == "HEAD";
    response.extra_head_lines = page_head_lines();
    // index.html is served from the copy prepared in the constructor, which carries the bridge
    // script. When that copy is empty, the request falls through to the plain asset lookup.
    if (file == "index.html" && !site.index_html.empty()) {
        response.media_type = "text/html; charset=utf-8";
        response.body.emplace_back(site.index_html);
        return response;
    }
    // An empty path from asset_path (the tests show "/../app.js" and "/%zz" ending here) is
    // answered as missing without calling the lookup.
    const std::optional<EmbeddedAsset> asset = file.empty() ? std::nullopt : site.options.assets(file);
    if (!asset) {
        wifi::Response missing = wifi::text_response(404, "Not Found");
        // Copies head_only so that a HEAD for a missing file also goes out without a body.
        missing.head_only = response.head_only;
        return missing;
    }
    response.media_type = std::string(asset->media_type);
    response.body.emplace_back(reinterpret_cast<const char*>(asset->bytes.data()), asset->bytes.size());
    return response;
}

// Any exception is swallowed, so one failing connection is closed without stopping the accept
// thread.
void serve_connection(wifi::net::Connection connection, const LoopbackSite& site) {
    try {
        // The deadline is taken before anything is read, so the whole request must arrive within
        // 10 s of this point, however the bytes trickle in.
        const auto deadline = wifi::ConnectionSource::Clock::now() + std::chrono::seconds(kRequestDeadlineSeconds);
        connection.use_blocking_with_timeouts(kTimeoutSeconds);
        wifi::ConnectionSource source(connection, deadline, kTimeoutSeconds * 1000);
        auto received = wifi::read_request_head(source);
        // No complete head (timeout, close or malformed) closes the connection without any answer.
        if (!received) return;
        const wifi::Response response = answer_loopback_request(site, *received, source);
        const std::string head = wifi::response_head(response);
        // The head and the body pieces go out in one write_all. Its result is ignored because the
        // connection is closed right after either way.
        std::vector<std::string_view> parts{head};
        if (!response.head_only) parts.insert(parts.end(), response.body.begin(), response.body.end());
        (void)connection.write_all(parts);
        connection.finish(kDrainMs, kDrainBytes);
    } catch (...) {
        // Out of memory for one request, for example: that connection is closed and
        // the server goes on.
    }
}

// Accepts 1 to 5 ASCII digits only: "8080" gives 8080, "0" gives 0 (a system-chosen port), "65536"
// is rejected by the range check, and "+1", "" or "123456" are rejected earlier. Five digits reach
// at most 99999, so the unsigned value cannot overflow.
std::optional<std::uint16_t> parse_port(std::string_view text) {
    if (text.empty() || text.size() > 5) return std::nullopt;
    unsigned value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<unsigned>(c - '0');
    }
    if (value > 65535) return std::nullopt;
    return static_cast<std::uint16_t>(value);
}

}  // namespace

// The bridge script is inserted once here rather than on each request. When the build embeds no
// index.html, index_html stays empty.
LoopbackSite::LoopbackSite(LoopbackOptions options_in) : options(std::move(options_in)) {
    if (const auto index = options.assets("index.html")) {
        const std::string_view html(reinterpret_cast<const char*>(index->bytes.data()), index->bytes.size());
        index_html = insert_head_script(html, web_bridge_script());
    }
}

// The Host check runs before anything else, including the token. A request with no Host header
// passes (the test's HEAD without Host gets 200), while an empty Host value is refused.
wifi::Response answer_loopback_request(const LoopbackSite& site, wifi::PendingRequest& received,
                                       wifi::ByteSource& source) {
    // A page whose domain name was rebound to 127.0.0.1 names this server by that name.
    if (received.head.host && !wifi::is_allowed_host(*received.head.host)) {
        wifi::Response refused = wifi::text_response(400, wifi::kRefusedHostMessage);
        refused.media_type = "text/plain; charset=utf-8";
        return refused;
    }
    // Below the bridge's path, nothing is answered without the token.
    const std::string file = asset_path(received.head.target);
    const std::string_view bridge = kWebBridgePath.substr(1);
    // Matches "bridge" and "bridge/…" but not "bridges", which goes to answer_page and gets 404.
    // When starts_with holds and the strings differ, file is longer than bridge, so
    // file[bridge.size()] is in range.
    if (file == bridge || (file.starts_with(bridge) && file[bridge.size()] == '/')) {
        return answer_bridge(site, file, received, source);
    }
    return answer_page(site, received.head);
}

// No arguments gives port 0. Otherwise only "--port N" (three words) or "--port=N" (two words) is
// accepted; any other shape gives nullopt.
std::optional<std::uint16_t> parse_port_arguments(int argc, const char* const* argv) {
    if (argc <= 1) return std::uint16_t{0};
    const std::string_view option = argv[1];
    if (argc == 3 && option == "--port") return parse_port(argv[2]);
    if (argc == 2 && option.starts_with("--port=")) return parse_port(option.substr(7));
    return std::nullopt;
}

// The port is read back from the listener, so when options.port is 0 the system-chosen port
// reaches m_port and address(). The listener is made non-blocking before the accept thread takes
// it.
std::unique_ptr<LoopbackServer> LoopbackServer::start(const LoopbackOptions& options, std::string& error) {
    auto listener = wifi::net::Listener::open(options.port, error, wifi::net::BindTo::loopback);
    if (!listener) return nullptr;
    const auto port = listener->local_port(error);
    if (!port || !listener->set_non_blocking(error)) return nullptr;
    auto site = std::make_shared<LoopbackSite>(options);
    std::unique_ptr<LoopbackServer> server(new LoopbackServer());
    server->m_port = *port;
    server->m_token = options.token;
    // The handler lambda holds the shared_ptr, which keeps the site, and with it the connections
    // object passed by reference, alive for as long as the thread runs.
    server->m_loop = std::thread(wifi::accept_connections, std::move(*listener), std::cref(server->m_running),
                                 std::ref(site->connections),
                                 [site](wifi::net::Connection connection, const std::string&) {
                                     serve_connection(std::move(connection), *site);
                                 });
    return server;
}

LoopbackServer::~LoopbackServer() {
    // The flag is cleared before join, and join blocks until accept_connections returns on the
    // thread.
    m_running.store(false);
    if (m_loop.joinable()) m_loop.join();
}

std::string LoopbackServer::address() const {
    return "http://127.0.0.1:" + std::to_string(m_port) + "/#jeton=" + m_token;
}

int serve_loopback(const LoopbackOptions& options) {
    // Called before the server starts, and the wait comes only after the address has been printed.
    platform::hold_stop_requests();
    std::string error;
    const auto server = LoopbackServer::start(options, error);
    if (!server) {
        std::cerr << kStartupError << "\n"
                  << "Impossible d'ouvrir le port local " << options.port << " : " << error << std::endl;
        return 1;
    }
    // The flush makes the address line reach a piped reader at once rather than when a buffer
    // fills.
    std::printf("KOLVAR Bativa : %s\n", server->address().c_str());
    std::fflush(stdout);
    platform::wait_for_stop_request();
    return 0;
}

}  // namespace bativa::host::web
