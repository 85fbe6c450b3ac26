/*
 * Computes HMAC-SHA-256 by hashing the two padded key blocks once into midstates, then resuming
 * from them for each message. A prepared key therefore costs no key hashing per message.
 */
#include "crypto/hmac_sha256.hpp"

namespace bativa::core {
namespace {

constexpr std::size_t kBlockSize = 64;

// The state after one compression of key XOR pad, taken from Sha256::midstate.
std::array<std::uint32_t, 8> pad_state(const std::array<std::uint8_t, kBlockSize>& key_block,
                                       std::uint8_t pad) {
    std::array<std::uint8_t, kBlockSize> block;
    for (std::size_t i = 0; i < kBlockSize; ++i) block[i] = key_block[i] ^ pad;
    Sha256 hash;
    hash.update(block);
    return hash.midstate();
}

}  // namespace

HmacSha256Key hmac_sha256_key(std::string_view key) {
    // Zero-filled, so a key shorter than 64 bytes is padded with zeros; a key of exactly 64 bytes
    // is used as is.
    std::array<std::uint8_t, kBlockSize> key_block{};
    if (key.size() > kBlockSize) {
        // The 32-byte digest replaces a longer key and is then padded with zeros like a short one.
        const Sha256Digest hashed = sha256(key);
        std::copy(hashed.begin(), hashed.end(), key_block.begin());
    } else {
        std::copy(key.begin(), key.end(), key_block.begin());
    }
    return {pad_state(key_block, 0x36), pad_state(key_block, 0x5c)};
}

Sha256Digest hmac_sha256(const HmacSha256Key& key, std::string_view message) {
    // Resumed with 64 bytes already counted, so the final length padding includes the pad block.
    Sha256 inner = Sha256::resume(key.inner, kBlockSize);
    inner.update(message);
    const Sha256Digest inner_digest = inner.finish();
    Sha256 outer = Sha256::resume(key.outer, kBlockSize);
    outer.update(inner_digest);
    return outer.finish();
}

Sha256Digest hmac_sha256(std::string_view key, std::string_view message) {
    return hmac_sha256(hmac_sha256_key(key), message);
}

}  // namespace bativa::core
