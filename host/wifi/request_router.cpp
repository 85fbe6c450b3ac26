#include "wifi/request_router.hpp"

#include <array>

#include "wifi/collaborator_access.hpp"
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

class ConnectionSource : public ByteSource {
public:
    explicit ConnectionSource(net::Connection& connection) : m_connection(connection) {}
    long read(char* buffer, std::size_t size) override { return m_connection.read(buffer, size); }

private:
    net::Connection& m_connection;
};

// After the answer, what the client still sends is read and dropped for a short while
// so that closing does not reset the connection before the client has read the answer.
constexpr int kDrainMs = 1000;
constexpr std::size_t kDrainBytes = 1 << 20;

}  // namespace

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

void serve_connection(net::Connection connection, ServerContext& context) {
    try {
        connection.use_blocking_with_timeouts(kConnectionTimeoutSeconds);
        ConnectionSource source(connection);
        const auto request = read_request(source);
        if (!request) return;
        const Response response = route_request(*request, context);
        const std::string head = response_head(response);
        std::vector<std::string_view> parts;
        parts.reserve(response.body.size() + 1);
        parts.push_back(head);
        if (!response.head_only) parts.insert(parts.end(), response.body.begin(), response.body.end());
        (void)connection.write_all(parts);  // a client that stops reading is simply left
        connection.finish(kDrainMs, kDrainBytes);
    } catch (...) {
        // Out of memory for one request, for example: that connection is closed and
        // the server goes on.
    }
}

}  // namespace bativa::wifi
