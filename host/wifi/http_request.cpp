/*
 * Reads one HTTP request from a ByteSource in two stages. read_request_head collects chunks until
 * the blank line, parses that block and keeps the body bytes that came with it. read_request_body
 * then completes the body up to the announced length. Between the two, a caller holds a
 * PendingRequest whose host, token and length it can check, and refuse the request before reading
 * its body. The header block and every decoded component are made valid UTF-8. header_value and
 * query_parameter search raw text independently of the parse.
 */
#include "wifi/http_request.hpp"

#include <algorithm>

#include "util/utf8.hpp"
#include "wifi/text_rules.hpp"

namespace bativa::wifi {
namespace {

// '\n' is left out because lines are split on it before words are taken.
bool is_space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string ascii_lower(std::string_view text) {
    std::string lowered(text);
    for (char& c : lowered) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return lowered;
}

// The next word of `line` from `at` (white space before it skipped); "" when none.
std::string_view next_word(std::string_view line, std::size_t& at) {
    while (at < line.size() && is_space(line[at])) ++at;
    const std::size_t start = at;
    while (at < line.size() && !is_space(line[at])) ++at;
    return line.substr(start, at - start);
}

// The bearer token of an authorization value, or nothing when the value is not one.
std::optional<std::string> bearer_of(std::string_view value) {
    // Six characters or fewer cannot hold "Bearer " and a token, and this check keeps the
    // seven-character prefix below from being shorter than seven.
    if (value.size() <= 6) return std::nullopt;
    if (value.substr(0, 7) != "Bearer " && value.substr(0, 7) != "bearer ") return std::nullopt;
    return trim_text(value.substr(7));
}

}  // namespace

std::string decode_component(std::string_view text) {
    std::string bytes;
    bytes.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            bytes += ' ';
            continue;
        }
        // Both digits must be present and hexadecimal. For example, "%41" gives "A", while "%4" at
        // the end or "%zz" stay as they are.
        if (c == '%' && i + 2 < text.size() && hex_value(text[i + 1]) >= 0 && hex_value(text[i + 2]) >= 0) {
            bytes += static_cast<char>(hex_value(text[i + 1]) * 16 + hex_value(text[i + 2]));
            i += 2;
            continue;
        }
        bytes += c;
    }
    // Decoding can yield bytes that are not UTF-8, such as "%FF", so the result goes through
    // valid_utf8.
    return core::valid_utf8(bytes);
}

std::uint64_t parse_content_length(std::string_view value, std::uint64_t limit) {
    if (!value.empty() && value.front() == '+') value.remove_prefix(1);
    if (value.empty()) return 0;
    std::uint64_t number = 0;
    for (const char c : value) {
        if (c < '0' || c > '9') return 0;
        const auto digit = static_cast<std::uint64_t>(c - '0');
        // The overflow test comes before the multiplication, and a number past UINT64_MAX counts
        // as 0, not as a huge length. A large value that fits is clamped instead: "10000000" with
        // the default limit gives 4194304.
        if (number > (UINT64_MAX - digit) / 10) return 0;
        number = number * 10 + digit;
    }
    return std::min(number, limit);
}

std::optional<RequestHead> parse_request_head(std::string_view header_block) {
    const std::string text = core::valid_utf8(header_block);
    const std::string_view block(text);
    RequestHead head;
    bool has_length = false;
    std::size_t line_start = 0;
    bool first_line = true;
    while (line_start < block.size()) {
        std::size_t line_end = block.find('\n', line_start);
        if (line_end == std::string_view::npos) line_end = block.size();
        std::string_view line = block.substr(line_start, line_end - line_start);
        // Lines end at '\n' with an optional '\r' before it, so lines ending in a bare LF parse
        // too.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        line_start = line_end + 1;
        if (first_line) {
            first_line = false;
            std::size_t at = 0;
            head.method = std::string(next_word(line, at));
            const std::string_view target = next_word(line, at);
            if (head.method.empty() || target.empty()) return std::nullopt;
            head.target = std::string(target);
            const std::size_t question = target.find('?');
            // Only the path is decoded here. The query stays raw so that query_parameter can split
            // it at "&" and "=" before decoding each value.
            head.path = decode_component(target.substr(0, question));
            if (question != std::string_view::npos) head.query = std::string(target.substr(question + 1));
            continue;
        }
        const std::size_t colon = line.find(':');
        // Lines without a colon, the blank line among them, are skipped.
        if (colon == std::string_view::npos) continue;
        const std::string name = ascii_lower(trim_text(line.substr(0, colon)));
        const std::string value = trim_text(line.substr(colon + 1));
        if (name == "authorization") {
            if (auto token = bearer_of(value)) head.bearer_token = std::move(*token);
        } else if (name == "content-length") {
            head.content_length = parse_content_length(value);
            has_length = true;
        } else if (name == "host") {
            head.host = value;
        }
    }
    // A block that holds no line at all never reaches the request line, so it is refused like a
    // bad one.
    if (first_line) return std::nullopt;
    if (!has_length) head.content_length = 0;
    return head;
}

std::optional<PendingRequest> read_request_head(ByteSource& source) {
    std::string buffer;
    buffer.reserve(kReadChunk);
    char chunk[kReadChunk];
    std::size_t scanned = 0;  // bytes already searched for the blank line
    std::size_t head_end = std::string::npos;
    for (;;) {
        // The search resumes 3 bytes before the previous end, so a "\r\n\r\n" split across two
        // reads is still found. An example is "\r\n\r" ending one chunk and "\n" starting the
        // next.
        const std::size_t from = scanned >= 3 ? scanned - 3 : 0;
        const std::size_t blank = buffer.find("\r\n\r\n", from);
        if (blank != std::string::npos) {
            head_end = blank + 4;
            break;
        }
        scanned = buffer.size();
        // The limit is checked only while no blank line has been found, so a block can run up to
        // one chunk past 65535 and still be accepted.
        if (buffer.size() > kHeaderBlockLimit) return std::nullopt;
        const long n = source.read(chunk, sizeof chunk);
        if (n <= 0) return std::nullopt;
        buffer.append(chunk, static_cast<std::size_t>(n));
    }
    auto head = parse_request_head(std::string_view(buffer).substr(0, head_end));
    if (!head) return std::nullopt;
    const auto wanted = static_cast<std::size_t>(head->content_length);
    // Bytes beyond the announced length are dropped. For example, 200 announced and 500 received
    // keep 200.
    std::string body = buffer.substr(head_end, std::min(wanted, buffer.size() - head_end));
    // What remains is the header block alone, blank line included, for PendingRequest::block.
    buffer.resize(head_end);
    return PendingRequest{std::move(*head), std::move(body), std::move(buffer)};
}

std::string read_body(ByteSource& source, std::string start, std::size_t length) {
    std::string body = std::move(start);
    char chunk[kReadChunk];
    while (body.size() < length) {
        // The read never asks for more than is missing, so bytes past the body stay in the source.
        const std::size_t ask = std::min(sizeof chunk, length - body.size());
        const long n = source.read(chunk, ask);
        if (n <= 0) break;
        body.append(chunk, static_cast<std::size_t>(n));
    }
    return body;
}

Request read_request_body(ByteSource& source, PendingRequest pending) {
    // Only the fields the routes use are moved across. Target and host stay in the head, and
    // client_address is left empty.
    Request request;
    request.method = std::move(pending.head.method);
    request.path = std::move(pending.head.path);
    request.query = std::move(pending.head.query);
    request.bearer_token = std::move(pending.head.bearer_token);
    request.body =
        read_body(source, std::move(pending.body), static_cast<std::size_t>(pending.head.content_length));
    return request;
}

std::optional<Request> read_request(ByteSource& source) {
    auto pending = read_request_head(source);
    if (!pending) return std::nullopt;
    return read_request_body(source, std::move(*pending));
}

std::optional<std::string> header_value(std::string_view header_block, std::string_view name) {
    const std::string wanted = ascii_lower(name);
    std::optional<std::string> value;
    // The search starts at the first '\n', which skips the request line. A block without any '\n'
    // therefore has no headers.
    std::size_t line_start = header_block.find('\n');  // the request line is no header
    while (line_start != std::string_view::npos && line_start < header_block.size()) {
        ++line_start;
        const std::size_t line_end = header_block.find('\n', line_start);
        const std::string_view line = header_block.substr(line_start, line_end - line_start);
        const std::size_t colon = line.find(':');
        if (colon != std::string_view::npos && ascii_lower(trim_text(line.substr(0, colon))) == wanted) {
            // A later match overwrites an earlier one, so the last header of that name wins.
            value = trim_text(line.substr(colon + 1));
        }
        line_start = line_end;
    }
    return value;
}

std::string query_parameter(std::string_view query, std::string_view key) {
    while (true) {
        const std::size_t amp = query.find('&');
        const std::string_view part = query.substr(0, amp);
        const std::size_t equals = part.find('=');
        // The key is compared raw, without decoding. A part that matches but has no "=" gives "".
        if (part.substr(0, equals) == key) {
            return equals == std::string_view::npos ? std::string() : decode_component(part.substr(equals + 1));
        }
        if (amp == std::string_view::npos) return std::string();
        query.remove_prefix(amp + 1);
    }
}

}  // namespace bativa::wifi
