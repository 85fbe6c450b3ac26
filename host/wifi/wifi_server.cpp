/*
 * Runs the local HTTP sharing server behind six host commands. The shared ServerContext holds the
 * data, its mutex, the running flag and the connection records; the accept thread and the
 * connection callback keep it alive through shared_ptr copies. WifiServer::State adds the
 * lifecycle mutex and the thread handle. Start applies the snapshot, opens a listener through a
 * port walk, records the ip and port, sets running and then spawns the accept loop; stop clears
 * running and joins that thread. Commands that return a value answer with compact JSON text
 * wrapped as a JSON string.
 */
#include "wifi/wifi_server.hpp"

#include <system_error>
#include <thread>

#include "wifi/collaborator_access.hpp"
#include "wifi/connection_loop.hpp"
#include "wifi/net_socket.hpp"
#include "wifi/request_router.hpp"
#include "wifi/server_state.hpp"
#include "wifi/shared_data.hpp"
#include "wifi/state_file.hpp"
#include "wifi/wifi_environment.hpp"

namespace bativa::wifi {
namespace {

constexpr int kPortsTried = 10;
// The walk never goes past 65534, so a walk from 65530 tries only 65530 to 65534 and 65535 is
// never tried.
constexpr std::uint32_t kHighestPortTried = 65534;

Json status_record(const ServerData& data, bool running, std::uint64_t now_ms) {
    Json status = Json::object();
    status["actif"] = running;
    status["ip"] = data.ip;
    status["port"] = data.port;
    status["revision"] = data.revision;
    status["sessions"] = active_sessions(data.sessions, now_ms);
    // When stopped, the record keeps the last ip and port but gives an empty url_base.
    status["url_base"] = running ? "http://" + data.ip + ":" + std::to_string(data.port) : std::string();
    return status;
}

HostResult json_text_result(const Json& value) { return HostResult::success(Json(compact(value))); }

// The parser's own description, without nlohmann's "[json.exception.parse_error.101] ".
std::string parser_message(const std::exception& error) {
    std::string message = error.what();
    // Cuts everything up to and including the first "] " when the message starts with '['.
    // Example: "[json.exception.parse_error.101] parse error at …" becomes "parse error at …".
    if (!message.empty() && message.front() == '[') {
        const std::size_t end = message.find("] ");
        if (end != std::string::npos) message.erase(0, end + 2);
    }
    return message;
}

// Accepts connections while the running flag is on, each served on its own thread
// within the connection caps; closes the listener when the flag goes off.
void listen_loop(net::Listener listener, std::shared_ptr<ServerContext> context) {
    ServerContext& served = *context;
    accept_connections(std::move(listener), served.running, served.connections,
                       [context](net::Connection connection, const std::string& client_address) {
                           // The callback holds its own copy of the shared_ptr, so the context
                           // stays alive for every connection that is served.
                           serve_connection(std::move(connection), client_address, *context);
                       });
}

// The listener on the first free port of the walk from `requested` (47820 for 0), else
// on a port the system chooses; nothing when even that fails (`error` set).
std::optional<net::Listener> open_listener(std::uint16_t requested, std::string& error) {
    // Working in 32 bits keeps first + kPortsTried from wrapping near 65535. Errors from the walk
    // are thrown away, and only the error from the final system-chosen attempt is reported.
    const std::uint32_t first = requested == 0 ? kDefaultPort : requested;
    for (std::uint32_t port = first; port < first + kPortsTried && port <= kHighestPortTried; ++port) {
        std::string ignored;
        if (auto listener = net::Listener::open(static_cast<std::uint16_t>(port), ignored)) return listener;
    }
    return net::Listener::open(0, error);
}

std::uint16_t requested_port(const Json& arguments) {
    const auto port = non_negative_integer_at(arguments, "port");
    // A missing, negative, fractional or too large port becomes 0, which starts the walk at the
    // default port.
    return port && *port <= 65535 ? static_cast<std::uint16_t>(*port) : 0;
}

}  // namespace

struct WifiServer::State {
    std::shared_ptr<ServerContext> context;
    std::mutex lifecycle;  // start and stop one at a time (the host runs them on one thread anyway)
    std::thread listener;

    void stop_listener() {
        // running must be cleared before the join: the accept loop runs while it is set, so the
        // join would not return while it stays on.
        context->running.store(false);
        if (listener.joinable()) listener.join();
    }
};

WifiServer::WifiServer(AssetLookup assets, std::shared_ptr<WifiEnvironment> environment)
    : m_state(std::make_unique<State>()) {
    m_state->context = std::make_shared<ServerContext>(std::move(assets), std::move(environment));
}

WifiServer::~WifiServer() {
    // The thread is joined before State is destroyed; destroying a std::thread that is still
    // joinable calls std::terminate.
    std::lock_guard lifecycle(m_state->lifecycle);
    m_state->stop_listener();
}

HostResult WifiServer::demarrer_serveur_wifi(const nlohmann::json& arguments) {
    std::lock_guard lifecycle(m_state->lifecycle);
    ServerContext& context = *m_state->context;

    const std::string* snapshot_text = text_at(arguments, "snapshotJson");
    // The non-throwing parse means a missing or unparsable snapshotJson leaves the data untouched.
    // A parsed snapshot is applied, and the state file reloaded, even when the server is already
    // running.
    Json parsed = Json::parse(snapshot_text != nullptr ? *snapshot_text : std::string(), nullptr, false);
    if (!parsed.is_discarded()) {
        PreparedSnapshot snapshot = prepare_snapshot(std::move(parsed));
        std::lock_guard lock(context.mutex);
        apply_snapshot(context.data, std::move(snapshot));
        load_state_file(context.data, *context.environment, context.now_ms());
    }

    // If the server is already running, it returns the current status and ignores the requested
    // port.
    if (context.running.load()) {
        std::lock_guard lock(context.mutex);
        return json_text_result(status_record(context.data, true, context.now_ms()));
    }

    std::string error;
    auto listener = open_listener(requested_port(arguments), error);
    if (!listener) return HostResult::failure("Impossible d'ouvrir le port Wi-Fi local : " + error);
    const auto port = listener->local_port(error);
    if (!port) return HostResult::failure("Adresse locale indisponible : " + error);
    if (!listener->set_non_blocking(error)) return HostResult::failure("Configuration socket impossible : " + error);

    // An environment without a probe function announces 127.0.0.1.
    const std::string ip = context.environment->probe_address ? context.environment->probe_address() : "127.0.0.1";
    {
        std::lock_guard lock(context.mutex);
        context.data.ip = ip;
        context.data.port = *port;
    }
    // running is set before the thread starts so the loop's first check finds it on. It is cleared
    // again if the thread cannot be created.
    context.running.store(true);
    try {
        m_state->listener = std::thread(listen_loop, std::move(*listener), m_state->context);
    } catch (const std::system_error& failure) {
        context.running.store(false);
        return HostResult::failure("Impossible d'ouvrir le port Wi-Fi local : " +
                                   net::system_message(failure.code().value()));
    }

    std::lock_guard lock(context.mutex);
    return json_text_result(status_record(context.data, true, context.now_ms()));
}

HostResult WifiServer::arreter_serveur_wifi(const nlohmann::json&) {
    std::lock_guard lifecycle(m_state->lifecycle);
    // Stopping twice is harmless because the joined thread is no longer joinable. Sessions and
    // data are kept for the next start.
    m_state->stop_listener();
    return HostResult::success();
}

HostResult WifiServer::etat_serveur_wifi(const nlohmann::json&) {
    ServerContext& context = *m_state->context;
    // This command takes only the data mutex, not the lifecycle one, and running is read before
    // that mutex is taken.
    const bool running = context.running.load();
    std::lock_guard lock(context.mutex);
    return json_text_result(status_record(context.data, running, context.now_ms()));
}

HostResult WifiServer::maj_snapshot_wifi(const nlohmann::json& arguments) {
    ServerContext& context = *m_state->context;
    const std::string* snapshot_text = text_at(arguments, "snapshotJson");
    Json parsed;
    try {
        // Unlike start, this parse throws: text that does not parse, including a missing
        // snapshotJson, becomes a failure that carries the parser's message.
        parsed = Json::parse(snapshot_text != nullptr ? *snapshot_text : std::string());
    } catch (const Json::exception& error) {
        return HostResult::failure("Snapshot JSON invalide : " + parser_message(error));
    }
    // The snapshot is prepared before the lock is taken, so only the apply step holds up
    // connection threads.
    PreparedSnapshot snapshot = prepare_snapshot(std::move(parsed));
    std::lock_guard lock(context.mutex);
    apply_snapshot(context.data, std::move(snapshot));
    return json_text_result(Json{{"ok", true}, {"revision", context.data.revision}});
}

HostResult WifiServer::tirer_mutations_wifi(const nlohmann::json&) {
    ServerContext& context = *m_state->context;
    std::lock_guard lock(context.mutex);
    return json_text_result(pull_mutations(context.data, context.now_ms()));
}

HostResult WifiServer::revoquer_session_wifi(const nlohmann::json& arguments) {
    ServerContext& context = *m_state->context;
    // A missing token reads as an empty string. An unknown token still succeeds, and the state
    // file is written after every revocation.
    const std::string token = text_or(arguments, "token", "");
    std::lock_guard lock(context.mutex);
    revoke_token(context.data, token);
    save_state_file(context.data, *context.environment);
    return HostResult::success();
}

std::unique_ptr<WifiServer> make_wifi_server(AssetLookup assets) {
    return std::make_unique<WifiServer>(std::move(assets), system_wifi_environment());
}

}  // namespace bativa::wifi
