/*
 * Encodes bytes as padded Base64 using a 64-character table, and decodes Base64 leniently with a
 * bit accumulator. sextet inverts the table's order, byte_at keeps high bytes unsigned, and
 * is_skipped_space lists the characters the decoder ignores.
 */
#include "util/base64.hpp"

#include <cstdint>

namespace bativa::core {
namespace {

// Each character's index is its 6-bit value; sextet must give the same mapping, or round trips
// break.
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The 6-bit value of an alphabet character, or -1.
int sextet(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

// Casting through unsigned char stops a byte of 0x80 or more from sign-extending into the group's
// upper bits.
std::uint32_t byte_at(std::string_view bytes, std::size_t i) {
    return static_cast<unsigned char>(bytes[i]);
}

bool is_skipped_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r';
}

}  // namespace

std::string base64_encode(std::string_view bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const std::uint32_t group =
            byte_at(bytes, i) << 16 | byte_at(bytes, i + 1) << 8 | byte_at(bytes, i + 2);
        out += kAlphabet[group >> 18 & 63];
        out += kAlphabet[group >> 12 & 63];
        out += kAlphabet[group >> 6 & 63];
        out += kAlphabet[group & 63];
    }
    // One leftover byte gives two characters and "=="; two leftover bytes give three characters
    // and "=". For example, "f" (0x66) gives group 0x660000, indices 25 and 32, and so "Zg==".
    const std::size_t rest = bytes.size() - i;
    if (rest == 0) return out;
    std::uint32_t group = byte_at(bytes, i) << 16;
    if (rest == 2) group |= byte_at(bytes, i + 1) << 8;
    out += kAlphabet[group >> 18 & 63];
    out += kAlphabet[group >> 12 & 63];
    out += rest == 2 ? kAlphabet[group >> 6 & 63] : '=';
    out += '=';
    return out;
}

std::optional<std::string> base64_decode_lenient(std::string_view text) {
    std::string out;
    out.reserve(text.size() / 4 * 3 + 3);
    std::uint32_t bits = 0;
    int bit_count = 0;
    for (const char c : text) {
        if (c == '=') break;
        if (is_skipped_space(c)) continue;
        const int value = sextet(c);
        if (value < 0) return std::nullopt;
        // Only the last 24 bits are kept, which is enough for the at most 12 pending bits, so bits
        // never overflows. For "Zg": 25, then 25<<6|32 = 1632 with count 12, which emits 1632 >> 4
        // = 102 ('f'); the last 4 bits are dropped at the end.
        bits = (bits << 6 | static_cast<std::uint32_t>(value)) & 0xFFFFFF;
        bit_count += 6;
        if (bit_count >= 8) {
            bit_count -= 8;
            out += static_cast<char>(bits >> bit_count & 0xFF);
        }
    }
    return out;
}

}  // namespace bativa::core
