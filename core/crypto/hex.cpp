/*
 * Converts bytes to lower-case hex and back; both encoders share one byte loop, and decoding reads
 * pairs of characters through digit_value.
 */
#include "crypto/hex.hpp"

namespace bativa::core {
namespace {

constexpr char kDigits[] = "0123456789abcdef";

// -1 marks any character outside 0-9, a-f and A-F, spaces and signs included.
int digit_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::string hex_encode(std::span<const std::uint8_t> bytes) {
    std::string text;
    text.reserve(bytes.size() * 2);
    for (const std::uint8_t b : bytes) {
        // High nibble first, so byte 0xab gives "ab".
        text += kDigits[b >> 4];
        text += kDigits[b & 0x0F];
    }
    return text;
}

// Reads each char as an unsigned byte so that values above 0x7f index kDigits by their nibbles and
// not through a negative value.
std::string hex_encode(std::string_view bytes) {
    return hex_encode(
        std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

std::optional<std::string> hex_decode(std::string_view text) {
    // An odd length is refused before any pair is read.
    if (text.size() % 2 != 0) return std::nullopt;
    std::string bytes;
    bytes.reserve(text.size() / 2);
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const int high = digit_value(text[i]);
        const int low = digit_value(text[i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        // "ABff" gives bytes 0xab then 0xff.
        bytes += static_cast<char>((high << 4) | low);
    }
    return bytes;
}

}  // namespace bativa::core
