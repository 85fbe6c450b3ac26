#include "wifi/request_router.hpp"

#include <array>
#include <chrono>

#include "wifi/collaborator_access.hpp"
#include "wifi/connection_source.hpp"
#include "wifi/host_header.hpp"
#include "wifi/shared_data.hpp"
#include "wifi/static_serving.hpp"

namespace bativa::wifi {
namespace {

using Route = Response (*)(ServerContext&, const Request&);

struct RouteRow {
    std::string_view method;
    std::string_view path;
    Route route;
};

const std::array<RouteRow, 7> kRoutes = {{
    {"GET", "/api/wifi/info", [](ServerContext& context, const Request&) { return route_info(context); }},
    {"GET", "/api/wifi/salt", route_salt},
    {"POST", "/api/wifi/rejoindre", route_rejoindre},
    {"POST", "/api/wifi/login", route_login},
    {"POST", "/api/wifi/logout", route_logout},
    {"GET", "/api/wifi/snapshot", route_snapshot},
    {"POST", "/api/wifi/mutate", route_mutate},
}};

constexpr std::string_view kTooLargeMessage = "Requête trop volumineuse.";

// After the answer, what the client still sends is read and dropped for a short while
// so that closing does not reset the connection before the client has read the answer.
constexpr int kDrainMs = 1000;
constexpr std::size_t kDrainBytes = 1 << 20;

// A refusal of the front: the error body of the API on API paths, elsewhere the French
// text with its character set named, so that a browser shows its accents.
Response front_refusal(const RequestHead& head, int status, std::string_view message) {
    const bool api = head.path.starts_with("/api/");
    Response response = api ? error_response(status, message) : text_response(status, message);
    if (!api) response.media_type = "text/plain; charset=utf-8";
    response.head_only = head.method == "HEAD";
    return response;
}

}  // namespace

std::optional<Response> refuse_before_body(const RequestHead& head, ServerContext& context) {
    if (head.host && !is_allowed_host(*head.host)) return front_refusal(head, 400, kRefusedHostMessage);
    const bool mutation = head.method == "POST" && head.path == "/api/wifi/mutate";
    if (!mutation) {
        if (head.content_length > kBodyLimitBeforeSignIn) return front_refusal(head, 413, kTooLargeMessage);
        return std::nullopt;
    }
    std::lock_guard lock(context.mutex);
    const SessionCheck check = check_session(context.data, head.bearer_token, context.now_ms());
    if (!check.index) return error_response(401, check.error);
    return std::nullopt;
}

Response route_request(const Request& request, ServerContext& context) {
    for (const RouteRow& row : kRoutes) {
        if (row.method == request.method && row.path == request.path) return row.route(context, request);
    }
    if (request.method == "OPTIONS") return text_response(204, "");
    if (request.method == "GET" || request.method == "HEAD") {
        Response response = serve_static(request.path, context.assets);
        response.head_only = request.method == "HEAD";
        return response;
    }
    return text_response(405, "Method Not Allowed");
}

std::optional<Response> serve_request(ByteSource& source, const std::string& client_address,
                                      ServerContext& context) {
    auto pending = read_request_head(source);
    if (!pending) return std::nullopt;
    if (auto refused = refuse_before_body(pending->head, context)) return refused;
    Request request = read_request_body(source, std::move(*pending));
    request.client_address = client_address;
    return route_request(request, context);
}

void serve_connection(net::Connection connection, const std::string& client_address, ServerContext& context) {
    try {
        const auto deadline = ConnectionSource::Clock::now() + std::chrono::seconds(kRequestDeadlineSeconds);
        connection.use_blocking_with_timeouts(kConnectionTimeoutSeconds);
        ConnectionSource source(connection, deadline, kConnectionTimeoutSeconds * 1000);
        const auto response = serve_request(source, client_address, context);
        if (!response) return;
        const std::string head = response_head(*response);
        std::vector<std::string_view> parts;
        parts.reserve(response->body.size() + 1);
        parts.push_back(head);
        if (!response->head_only) parts.insert(parts.end(), response->body.begin(), response->body.end());
        (void)connection.write_all(parts);  // a client that stops reading is simply left
        connection.finish(kDrainMs, kDrainBytes);
    } catch (...) {
        // Out of memory for one request, for example: that connection is closed and
        // the server goes on.
    }
}

}  // namespace bativa::wifi
