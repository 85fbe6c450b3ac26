#pragma once
// Reading one HTTP/1.1 request from a connection: the header block (up to the blank
// line, 65535 bytes at most before it), the request line, the decoded path, the three
// headers that matter (the bearer token, the body length and the host) and the body
// (at most the announced length, at most 4 MiB). The head and the body are read in two
// steps, so that a request can be refused before its body is read.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace bativa::wifi {

inline constexpr std::size_t kReadChunk = 4096;
inline constexpr std::size_t kHeaderBlockLimit = 65535;
inline constexpr std::uint64_t kBodyLimit = 4194304;
// The largest body of any request but a signed-in mutation.
inline constexpr std::uint64_t kBodyLimitBeforeSignIn = 65536;

// A request as the routes see it.
struct Request {
    std::string method;        // case kept: "GET", "POST", …
    std::string path;          // the target before its first "?", decoded
    std::string query;         // the target after its first "?", raw ("" when none)
    std::string bearer_token;  // "" when there is none
    std::string body;          // at most kBodyLimit bytes
    std::string client_address;  // the peer's IPv4 address ("" when unknown)
};

// The request line and headers of a header block (when a header comes several times,
// the last one counts).
struct RequestHead {
    std::string method;
    std::string target;  // as sent, path and query undecoded
    std::string path;
    std::string query;
    std::string bearer_token;
    std::uint64_t content_length = 0;  // 0..kBodyLimit
    std::optional<std::string> host;   // the Host header's value, when there is one
};

// A request whose head has been read, with the body bytes that came with it.
struct PendingRequest {
    RequestHead head;
    std::string body;   // at most head.content_length bytes so far
    std::string block;  // the header block as it came (request line, headers, blank line)
};

// Where request bytes come from: a connection, or memory in tests and fuzzing.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    // At most `size` bytes: the count (> 0), 0 at the end, -1 on a failure or time-out.
    virtual long read(char* buffer, std::size_t size) = 0;
};

// Reads the head of one request in chunks of kReadChunk bytes. Nothing (no answer is
// due) when the stream ends, fails or times out before the blank line, when more than
// kHeaderBlockLimit bytes came without it, or when the request line lacks a method
// or a target.
std::optional<PendingRequest> read_request_head(ByteSource& source);

// Reads the rest of the announced body; a body cut short by the end of the stream or a
// failure is kept as it is.
Request read_request_body(ByteSource& source, PendingRequest pending);

// Both steps at once.
std::optional<Request> read_request(ByteSource& source);

// `start` completed from `source` up to `length` bytes; a stream that ends or fails
// first leaves it short.
std::string read_body(ByteSource& source, std::string start, std::size_t length);

// The value of the last header named `name` (compared ignoring ASCII case) of a header
// block, trimmed; nothing when there is none.
std::optional<std::string> header_value(std::string_view header_block, std::string_view name);

// The header block (request line, headers, blank line) → its parts; nothing when the
// request line has no method or no target.
std::optional<RequestHead> parse_request_head(std::string_view header_block);

// "+" → space, "%" and two hexadecimal digits → that byte, any other "%" kept; the
// bytes are then read as UTF-8 (invalid sequences become U+FFFD).
std::string decode_component(std::string_view text);

// An unsigned decimal number with an optional leading "+", cut to `limit`; 0 for any
// other text (a sign alone, a minus, letters, an overflow).
std::uint64_t parse_content_length(std::string_view value, std::uint64_t limit = kBodyLimit);

// The value of a raw query parameter (split at "&", each part at its first "="; the
// first part whose key is exactly `key`), decoded; "" when there is none.
std::string query_parameter(std::string_view query, std::string_view key);

}  // namespace bativa::wifi
