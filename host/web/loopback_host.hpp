#pragma once
// bativa-web: the host without a window. Serves the embedded page on 127.0.0.1 and the
// host commands on POST /bridge, for the browser that was given the per-run token. It
// speaks HTTP through the Wi-Fi server's front (request reader, answers, sockets).
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "command_table.hpp"
#include "embedded_asset.hpp"
#include "wifi/connection_limits.hpp"
#include "wifi/http_request.hpp"
#include "wifi/http_response.hpp"

namespace bativa::host::web {

// The largest bridge request: a file of about 48 MB once in base64.
inline constexpr std::uint64_t kBridgeBodyLimit = 64ull << 20;

struct LoopbackOptions {
    const CommandTable* commands = nullptr;  // outlives the server
    AssetLookup assets;
    std::uint16_t port = 0;  // 0: a free port chosen by the system
    std::string token;  // 64 lower-case hex characters
};

// What the server answers from: the options and the page with the bridge's entry point.
struct LoopbackSite {
    explicit LoopbackSite(LoopbackOptions options_in);
    LoopbackOptions options;
    std::string index_html;  // empty when the build embeds no page
    mutable std::mutex commands_running;  // host commands run one at a time, as in the window
    wifi::ConnectionLimits connections;   // the Wi-Fi server's caps, per client and overall
};

// The answer to one request whose header block has been read. A bridge call's body is
// read from `source` only once its token has been checked; nothing runs without it.
wifi::Response answer_loopback_request(const LoopbackSite& site, wifi::PendingRequest& received,
                                       wifi::ByteSource& source);

// The loopback server running on a thread of its own; it stops when destroyed.
class LoopbackServer {
public:
    // Listens on 127.0.0.1:`options.port` (0: a port chosen by the system) and serves;
    // nothing when the port cannot be opened (`error` then holds the system message).
    static std::unique_ptr<LoopbackServer> start(const LoopbackOptions& options, std::string& error);
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    // "http://127.0.0.1:PORT/#jeton=TOKEN": the page's address for the token holder.
    std::string address() const;

private:
    LoopbackServer() = default;
    std::uint16_t m_port = 0;
    std::string m_token;
    std::atomic<bool> m_running{true};
    std::thread m_loop;
};

// Listens on 127.0.0.1, prints "KOLVAR Bativa : http://127.0.0.1:PORT/#jeton=TOKEN" as
// the first line on stdout, and serves until the user asks it to stop (SIGINT or
// SIGTERM; Ctrl+C on Windows). Returns the exit status (non-zero with a message on
// stderr when the port cannot be opened).
int serve_loopback(const LoopbackOptions& options);

// `--port N` (N 0..65535) or nothing; nothing returned for any other command line.
std::optional<std::uint16_t> parse_port_arguments(int argc, const char* const* argv);

}  // namespace bativa::host::web
