#pragma once
// HMAC-SHA-256 (RFC 2104, FIPS 198-1).
#include <array>
#include <cstdint>
#include <string_view>

#include "crypto/sha256.hpp"

namespace bativa::core {

// A key made ready once: the hash states after the inner (key ^ 0x36) and outer
// (key ^ 0x5c) pads, each one 64-byte block. Keys over 64 bytes are hashed first.
struct HmacSha256Key {
    std::array<std::uint32_t, 8> inner;
    std::array<std::uint32_t, 8> outer;
};

// Any key (0..any bytes) → its prepared pad states.
HmacSha256Key hmac_sha256_key(std::string_view key);

// HMAC of any message under a prepared key.
Sha256Digest hmac_sha256(const HmacSha256Key& key, std::string_view message);

// HMAC of any message under any key.
Sha256Digest hmac_sha256(std::string_view key, std::string_view message);

}  // namespace bativa::core
