/*
 * Makes and checks the loopback bridge's per-run secret: random bytes become a hexadecimal text,
 * and a presented token is compared against it.
 */
#include "bridge_token.hpp"

#include "platform/platform.hpp"

namespace bativa::host {

std::string token_text(const std::array<std::uint8_t, 32>& bytes) {
    constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(64);
    for (const std::uint8_t byte : bytes) {
        // High nibble first: the byte 0x7f gives "7f", so 32 bytes make exactly 64 characters.
        out += kHex[byte >> 4];
        out += kHex[byte & 15];
    }
    return out;
}

std::optional<std::string> new_bridge_token() {
    std::array<std::uint8_t, 32> bytes{};
    if (!platform::secure_random_bytes(bytes)) return std::nullopt;
    return token_text(bytes);
}

bool same_token(std::string_view given, std::string_view expected) {
    // Every byte of the expected token is visited whatever `given` holds.
    unsigned difference = given.size() == expected.size() ? 0U : 1U;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // Past the end of a shorter `given`, a zero byte stands in. The size check has already set
        // a difference, so such a text cannot match.
        const unsigned char other = i < given.size() ? static_cast<unsigned char>(given[i]) : 0U;
        difference |= other ^ static_cast<unsigned char>(expected[i]);
    }
    return difference == 0;
}

}  // namespace bativa::host
