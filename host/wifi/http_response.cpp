/*
 * Turns a Response into HTTP bytes: body pieces are string views into texts kept alive by the
 * shared pointers in `owned`, the head repeats the same fixed lines with Content-Length summed
 * over the pieces, and the body follows unless the answer is HEAD-only. The JSON, error and text
 * builders fill in the status and media type and add at most one piece.
 */
#include "wifi/http_response.hpp"

namespace bativa::wifi {

// Summed over the pieces even when head_only is set, so a HEAD answer announces the length of the
// matching GET body.
std::size_t Response::body_length() const {
    std::size_t length = 0;
    for (const std::string_view piece : body) length += piece.size();
    return length;
}

void Response::add(std::shared_ptr<const std::string> text) {
    // The view points into the shared string, not into the pointer, so moving the pointer into
    // `owned` next keeps the view valid for the life of this answer.
    body.emplace_back(*text);
    owned.push_back(std::move(text));
}

void Response::add(std::string text) { add(std::make_shared<const std::string>(std::move(text))); }

std::string_view reason_phrase(int status) {
    switch (status) {
        case 200: return "OK";
        case 204: return "No Content";
        case 400: return "Bad Request";
        case 401: return "Unauthorized";
        case 403: return "Forbidden";
        case 404: return "Not Found";
        case 405: return "Method Not Allowed";
        case 409: return "Conflict";
        case 413: return "Payload Too Large";
        case 429: return "Too Many Requests";
        default: return "Internal Server Error";
    }
}

std::string response_head(const Response& response) {
    std::string head = "HTTP/1.1 ";
    head += std::to_string(response.status);
    head += ' ';
    head += reason_phrase(response.status);
    head += "\r\nContent-Type: ";
    head += response.media_type;
    head += "\r\nContent-Length: ";
    head += std::to_string(response.body_length());
    head += "\r\nCache-Control: no-store\r\nConnection: close\r\n";
    head += response.extra_head_lines;
    head += "\r\n";
    return head;
}

std::string response_bytes(const Response& response) {
    std::string bytes = response_head(response);
    if (response.head_only) return bytes;
    for (const std::string_view piece : response.body) bytes += piece;
    return bytes;
}

Response json_response(int status, const Json& value) {
    Response response;
    response.status = status;
    response.media_type = std::string(kJsonMediaType);
    response.add(compact(value));
    return response;
}

Response error_response(int status, std::string_view message) {
    return json_response(status, Json{{"ok", false}, {"erreur", std::string(message)}});
}

Response text_response(int status, std::string_view text) {
    Response response;
    response.status = status;
    response.media_type = std::string(kTextMediaType);
    // An empty text adds no piece, giving Content-Length 0, as for the 204 answer to OPTIONS.
    if (!text.empty()) response.add(std::string(text));
    return response;
}

}  // namespace bativa::wifi
