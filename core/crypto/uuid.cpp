/*
 * Formats 16 caller-supplied bytes as a version-4 UUID in 8-4-4-4-12 hex groups, after forcing the
 * version and variant bits.
 */
#include "crypto/uuid.hpp"

#include "crypto/hex.hpp"

namespace bativa::core {

std::string uuid_v4_text(const std::array<std::uint8_t, 16>& random) {
    std::array<std::uint8_t, 16> bytes = random;
    // Byte 6's high nibble becomes 4, which is the 13th hex digit.
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);
    // The top two bits of byte 8 become 10, so the 17th hex digit is 8, 9, a or b.
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);
    const std::string hex = hex_encode(bytes);
    return hex.substr(0, 8) + "-" + hex.substr(8, 4) + "-" + hex.substr(12, 4) + "-" + hex.substr(16, 4) +
           "-" + hex.substr(20, 12);
}

}  // namespace bativa::core
