#pragma once
// bativa-web: the host without a window. Serves the embedded page on 127.0.0.1 and the
// host commands on POST /bridge, for the browser that was given the per-run token.
#include <cstdint>
#include <optional>
#include <string>

#include "command_table.hpp"
#include "embedded_asset.hpp"

namespace bativa::host::web {

struct LoopbackOptions {
    const CommandTable* commands = nullptr;  // outlives the server
    AssetLookup assets;
    std::uint16_t port = 0;  // 0: a free port chosen by the system
    std::string token;  // 64 lower-case hex characters
};

// Listens on 127.0.0.1, prints "KOLVAR Bativa : http://127.0.0.1:PORT/#jeton=TOKEN" as
// the first line on stdout, and serves until SIGINT or SIGTERM. Returns the exit status
// (non-zero with a message on stderr when the port cannot be opened).
int serve_loopback(const LoopbackOptions& options);

// `--port N` (N 0..65535) or nothing; nothing returned for any other command line.
std::optional<std::uint16_t> parse_port_arguments(int argc, const char* const* argv);

}  // namespace bativa::host::web
