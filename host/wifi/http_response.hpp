#pragma once
// One HTTP answer: a status, a media type and a body made of pieces (so that large
// cached texts and embedded files go out without being copied), written after the
// same five head lines every time.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "wifi/text_rules.hpp"

namespace bativa::wifi {

inline constexpr std::string_view kJsonMediaType = "application/json; charset=utf-8";
inline constexpr std::string_view kTextMediaType = "text/plain";

struct Response {
    int status = 200;
    std::string media_type;
    std::vector<std::string_view> body;                 // the body, piece by piece
    std::vector<std::shared_ptr<const std::string>> owned;  // texts that pieces point into
    bool head_only = false;                            // HEAD: the head of the GET answer only
    std::string extra_head_lines;  // after the five common lines, each ended by CR LF (the Wi-Fi server sends none)

    std::size_t body_length() const;
    // Adds a piece that this answer keeps alive.
    void add(std::shared_ptr<const std::string> text);
    void add(std::string text);
};

// 200 "OK", 204 "No Content", 400 "Bad Request", 401 "Unauthorized", 403 "Forbidden",
// 404 "Not Found", 405 "Method Not Allowed", 409 "Conflict", 413 "Payload Too Large",
// 429 "Too Many Requests"; any other "Internal Server Error".
std::string_view reason_phrase(int status);

// "HTTP/1.1 <status> <reason>", Content-Type, Content-Length, "Cache-Control: no-store",
// "Connection: close", each ended by CR LF, then the extra head lines and the blank line.
std::string response_head(const Response& response);

// The whole answer as it goes on the wire (the body left out for HEAD).
std::string response_bytes(const Response& response);

// A JSON answer: compact, object keys in alphabetical order.
Response json_response(int status, const Json& value);

// The error body of the API routes: `ok` false and `erreur` holding the message.
Response error_response(int status, std::string_view message);

// A "text/plain" answer of the front itself.
Response text_response(int status, std::string_view text);

}  // namespace bativa::wifi
