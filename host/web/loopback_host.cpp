#include "web/loopback_host.hpp"

#include <glib-unix.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <libsoup/soup.h>

#include <cstdio>
#include <iostream>
#include <string_view>

#include "asset_path.hpp"
#include "bridge_protocol.hpp"
#include "bridge_token.hpp"
#include "page_integration.hpp"
#include "wifi/host_header.hpp"

namespace bativa::host::web {
namespace {

constexpr const char* kStartupError = "Erreur au démarrage de l'application KOLVAR";

struct Server {
    const LoopbackOptions* options = nullptr;
    std::string index_html;  // the page's index.html with the bridge's entry point
};

void add_page_headers(SoupServerMessage* message, const char* cache_control) {
    SoupMessageHeaders* headers = soup_server_message_get_response_headers(message);
    soup_message_headers_replace(headers, "Content-Security-Policy",
                                 std::string(kContentSecurityPolicy).c_str());
    soup_message_headers_replace(headers, "X-Content-Type-Options", "nosniff");
    soup_message_headers_replace(headers, "Referrer-Policy", "no-referrer");
    soup_message_headers_replace(headers, "Cache-Control", cache_control);
}

void answer_json(SoupServerMessage* message, unsigned status, const std::string& json) {
    soup_server_message_set_status(message, status, nullptr);
    soup_message_headers_replace(soup_server_message_get_response_headers(message), "Cache-Control",
                                 "no-store");
    soup_server_message_set_response(message, "application/json", SOUP_MEMORY_COPY, json.data(), json.size());
}

bool has_token(const Server& server, SoupServerMessage* message) {
    const char* given = soup_message_headers_get_one(soup_server_message_get_request_headers(message),
                                                     std::string(kWebBridgeTokenHeader).c_str());
    return given != nullptr && same_token(given, server.options->token);
}

void refuse_token(SoupServerMessage* message) {
    answer_json(message, SOUP_STATUS_UNAUTHORIZED,
                R"({"ok":false,"error":"Jeton du pont absent ou invalide"})");
}

// A request that names this server by anything but its address, as a page whose
// domain name was rebound to 127.0.0.1 would, is answered 400; true when refused.
bool refuse_foreign_host(SoupServerMessage* message) {
    const char* host = soup_message_headers_get_one(soup_server_message_get_request_headers(message), "Host");
    if (host == nullptr || wifi::is_allowed_host(host)) return false;
    const std::string text(wifi::kRefusedHostMessage);
    soup_server_message_set_status(message, SOUP_STATUS_BAD_REQUEST, nullptr);
    soup_message_headers_replace(soup_server_message_get_response_headers(message), "Cache-Control", "no-store");
    soup_server_message_set_response(message, "text/plain; charset=utf-8", SOUP_MEMORY_COPY, text.data(),
                                     text.size());
    return true;
}

// Before the body is read: a call from a foreign host or without the token is refused
// at once.
void check_bridge_token(SoupServer*, SoupServerMessage* message, const char*, GHashTable*, gpointer data) {
    if (refuse_foreign_host(message)) return;
    if (!has_token(*static_cast<Server*>(data), message)) refuse_token(message);
}

void answer_bridge(SoupServer*, SoupServerMessage* message, const char* path, GHashTable*, gpointer data) {
    const auto& server = *static_cast<Server*>(data);
    if (refuse_foreign_host(message)) return;
    if (std::string_view(path) != kWebBridgePath) {
        soup_server_message_set_status(message, SOUP_STATUS_NOT_FOUND, nullptr);
        return;
    }
    if (!has_token(server, message)) {
        refuse_token(message);
        return;
    }
    if (std::string_view(soup_server_message_get_method(message)) != "POST") {
        soup_server_message_set_status(message, SOUP_STATUS_METHOD_NOT_ALLOWED, nullptr);
        soup_message_headers_replace(soup_server_message_get_response_headers(message), "Allow", "POST");
        return;
    }
    GBytes* body = soup_message_body_flatten(soup_server_message_get_request_body(message));
    gsize size = 0;
    const auto* bytes = static_cast<const char*>(g_bytes_get_data(body, &size));
    const std::string answer = answer_bridge_request(*server.options->commands,
                                                     std::string_view(bytes == nullptr ? "" : bytes, size));
    g_bytes_unref(body);
    answer_json(message, SOUP_STATUS_OK, answer);
}

void serve_page(SoupServer*, SoupServerMessage* message, const char* path, GHashTable*, gpointer data) {
    const auto& server = *static_cast<Server*>(data);
    if (refuse_foreign_host(message)) return;
    const std::string_view method = soup_server_message_get_method(message);
    if (method != "GET" && method != "HEAD") {
        soup_server_message_set_status(message, SOUP_STATUS_METHOD_NOT_ALLOWED, nullptr);
        soup_message_headers_replace(soup_server_message_get_response_headers(message), "Allow", "GET, HEAD");
        return;
    }
    const std::string file = asset_path(path);
    if (file == "index.html" && !server.index_html.empty()) {
        add_page_headers(message, "no-store");
        soup_server_message_set_status(message, SOUP_STATUS_OK, nullptr);
        soup_server_message_set_response(message, "text/html; charset=utf-8", SOUP_MEMORY_STATIC,
                                         server.index_html.data(), server.index_html.size());
        return;
    }
    const std::optional<EmbeddedAsset> asset = file.empty() ? std::nullopt : server.options->assets(file);
    if (!asset) {
        soup_server_message_set_status(message, SOUP_STATUS_NOT_FOUND, nullptr);
        return;
    }
    add_page_headers(message, "no-cache");
    soup_server_message_set_status(message, SOUP_STATUS_OK, nullptr);
    const std::string media_type(asset->media_type);
    soup_server_message_set_response(message, media_type.c_str(), SOUP_MEMORY_STATIC,
                                     reinterpret_cast<const char*>(asset->bytes.data()), asset->bytes.size());
}

gboolean quit_loop(gpointer loop) {
    g_main_loop_quit(static_cast<GMainLoop*>(loop));
    return G_SOURCE_CONTINUE;
}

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

std::optional<std::uint16_t> parse_port_arguments(int argc, const char* const* argv) {
    if (argc <= 1) return std::uint16_t{0};
    const std::string_view option = argv[1];
    if (argc == 3 && option == "--port") return parse_port(argv[2]);
    if (argc == 2 && option.starts_with("--port=")) return parse_port(option.substr(7));
    return std::nullopt;
}

int serve_loopback(const LoopbackOptions& options) {
    Server state{&options, {}};
    if (const auto index = options.assets("index.html")) {
        const std::string_view html(reinterpret_cast<const char*>(index->bytes.data()), index->bytes.size());
        state.index_html = insert_head_script(html, web_bridge_script());
    }

    SoupServer* server = soup_server_new("server-header", "KOLVAR-Bativa", nullptr);
    const std::string bridge_path(kWebBridgePath);
    soup_server_add_early_handler(server, bridge_path.c_str(), check_bridge_token, &state, nullptr);
    soup_server_add_handler(server, bridge_path.c_str(), answer_bridge, &state, nullptr);
    soup_server_add_handler(server, nullptr, serve_page, &state, nullptr);

    GError* error = nullptr;
    if (!soup_server_listen_local(server, options.port, SOUP_SERVER_LISTEN_IPV4_ONLY, &error)) {
        std::cerr << kStartupError << "\n"
                  << "Impossible d'ouvrir le port local " << options.port << " : " << error->message
                  << std::endl;
        g_error_free(error);
        g_object_unref(server);
        return 1;
    }
    // Answers are small and written in two pieces (head, body): without TCP_NODELAY the
    // body waits for the client's delayed acknowledgement. Accepted sockets inherit it.
    GSList* listeners = soup_server_get_listeners(server);
    for (GSList* item = listeners; item != nullptr; item = item->next) {
        g_socket_set_option(G_SOCKET(item->data), IPPROTO_TCP, TCP_NODELAY, 1, nullptr);
    }
    g_slist_free(listeners);
    GSList* uris = soup_server_get_uris(server);
    const int port = uris != nullptr ? g_uri_get_port(static_cast<GUri*>(uris->data)) : -1;
    g_slist_free_full(uris, reinterpret_cast<GDestroyNotify>(g_uri_unref));

    std::printf("KOLVAR Bativa : http://127.0.0.1:%d/#jeton=%s\n", port, options.token.c_str());
    std::fflush(stdout);

    GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
    const guint interrupt = g_unix_signal_add(SIGINT, quit_loop, loop);
    const guint terminate = g_unix_signal_add(SIGTERM, quit_loop, loop);
    g_main_loop_run(loop);
    g_source_remove(interrupt);
    g_source_remove(terminate);
    soup_server_disconnect(server);
    g_object_unref(server);
    g_main_loop_unref(loop);
    return 0;
}

}  // namespace bativa::host::web
