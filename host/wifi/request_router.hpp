#pragma once
// The route table of the Wi-Fi server and the serving of one connection: read one
// request, route it (seven API rows; OPTIONS; GET and HEAD to static serving; any
// other method 405), write one answer, close.
#include "wifi/http_request.hpp"
#include "wifi/http_response.hpp"
#include "wifi/net_socket.hpp"
#include "wifi/server_state.hpp"

namespace bativa::wifi {

inline constexpr int kConnectionTimeoutSeconds = 5;

// The answer to one request.
Response route_request(const Request& request, ServerContext& context);

// Serves one accepted connection to its end; never throws.
void serve_connection(net::Connection connection, ServerContext& context);

}  // namespace bativa::wifi
