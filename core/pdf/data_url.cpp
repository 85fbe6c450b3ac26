/*
 * Splits a data URL at its first comma into a lower-cased header and a payload. The header's first
 * semicolon-separated part becomes the media type. The payload is decoded as Base64 when a later
 * part is exactly "base64", and otherwise byte by byte with percent escapes. Every failure gives
 * the same unreadable-image error.
 */
#include "pdf/data_url.hpp"

namespace bativa::core::pdf {
namespace {

// Both the standard and the URL-safe characters for 62 and 63 are accepted, so either alphabet
// decodes; -1 marks any other character.
int base64_value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+' || c == '-') return 62;
    if (c == '/' || c == '_') return 63;
    return -1;
}

bool is_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string lower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

Failure unreadable() {
    return {"Image illisible : adresse de données invalide."};
}

}  // namespace

Result<DataUrl> parse_data_url(std::string_view url) {
    while (!url.empty() && is_space(url.front())) url.remove_prefix(1);
    if (url.size() < 5 || lower(url.substr(0, 5)) != "data:") return unreadable();
    const std::size_t comma = url.find(',');
    if (comma == std::string_view::npos) return unreadable();
    const std::string header = lower(url.substr(5, comma - 5));
    const std::string_view payload = url.substr(comma + 1);
    DataUrl result;
    bool base64 = false;
    std::size_t start = 0;
    bool first = true;
    // The <= lets an empty header or a trailing ";" still yield a last, empty part;
    // "image/png;base64" gives "image/png" then "base64". Only trailing white space is trimmed,
    // and parts other than "base64" are ignored.
    while (start <= header.size()) {
        std::size_t end = header.find(';', start);
        if (end == std::string::npos) end = header.size();
        std::string part = header.substr(start, end - start);
        while (!part.empty() && is_space(part.back())) part.pop_back();
        if (first)
            result.media_type = part;
        else if (part == "base64")
            base64 = true;
        first = false;
        start = end + 1;
    }
    if (!base64) {
        for (std::size_t i = 0; i < payload.size(); ++i) {
            // A "%" without two hex digits after it is kept as a literal byte rather than failing;
            // "%41" becomes the byte 0x41.
            if (payload[i] == '%' && i + 2 < payload.size() && hex_value(payload[i + 1]) >= 0 &&
                hex_value(payload[i + 2]) >= 0) {
                result.bytes.push_back(
                    static_cast<std::uint8_t>(hex_value(payload[i + 1]) * 16 + hex_value(payload[i + 2])));
                i += 2;
            } else {
                result.bytes.push_back(static_cast<std::uint8_t>(payload[i]));
            }
        }
        return result;
    }
    result.bytes.reserve(payload.size() / 4 * 3 + 3);
    std::uint32_t buffer = 0;
    int bits = 0;
    bool padding = false;
    for (char c : payload) {
        if (is_space(c)) continue;
        if (c == '=') {
            padding = true;
            continue;
        }
        const int v = base64_value(c);
        // Any data character after a "=" fails, so padding is accepted only at the end, white
        // space aside.
        if (v < 0 || padding) return unreadable();
        // Each character adds 6 bits, and a byte is emitted once 8 are pending. For "TWE" the
        // pending count goes 6, then 12→4 with a byte out, then 10→2 with another.
        buffer = (buffer << 6) | static_cast<std::uint32_t>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            result.bytes.push_back(static_cast<std::uint8_t>(buffer >> bits));
        }
    }
    if (bits >= 6) return unreadable();  // a lone trailing character cannot encode a byte
    return result;
}

}  // namespace bativa::core::pdf
