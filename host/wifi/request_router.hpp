#pragma once
// The route table of the Wi-Fi server and the serving of one connection: read the head
// of one request, refuse it at once when its Host is not the server's address, when
// its body is too large for a request without a session, or when it is a mutation
// without a valid session; otherwise read the body and route the request (seven API
// rows; OPTIONS; GET and HEAD to static serving; any other method 405); write one
// answer, close.
#include <optional>
#include <string>

#include "wifi/http_request.hpp"
#include "wifi/http_response.hpp"
#include "wifi/net_socket.hpp"
#include "wifi/server_state.hpp"

namespace bativa::wifi {

inline constexpr int kConnectionTimeoutSeconds = 5;
// The whole request (head and body) must arrive within this time of the connection.
inline constexpr int kRequestDeadlineSeconds = 10;

// The answer given from the head alone, before the body is read; nothing when the
// request goes on to its route.
std::optional<Response> refuse_before_body(const RequestHead& head, ServerContext& context);

// The answer to one request.
Response route_request(const Request& request, ServerContext& context);

// Reads one request from `source` (sent by `client_address`) and answers it; nothing
// when no answer is due.
std::optional<Response> serve_request(ByteSource& source, const std::string& client_address,
                                      ServerContext& context);

// Serves one accepted connection from `client_address` to its end; never throws.
void serve_connection(net::Connection connection, const std::string& client_address, ServerContext& context);

}  // namespace bativa::wifi
