#pragma once
// SHA-256 (FIPS 180-4): incremental and one-shot, over any bytes.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace bativa::core {

using Sha256Digest = std::array<std::uint8_t, 32>;

// Incremental SHA-256. Feed any number of byte runs, then finish once.
class Sha256 {
public:
    Sha256();

    // Appends bytes (0..any length) to the message.
    void update(std::span<const std::uint8_t> bytes);
    void update(std::string_view bytes);

    // The 32-byte digest of everything fed so far; the object then starts over empty.
    Sha256Digest finish();

    // The chaining state after a whole number of 64-byte blocks (bytes fed is a
    // multiple of 64), and a hash resumed from such a state. Used by HMAC and PBKDF2
    // to absorb the padded key block once.
    std::array<std::uint32_t, 8> midstate() const { return m_state; }
    static Sha256 resume(const std::array<std::uint32_t, 8>& state, std::uint64_t bytes_done);

private:
    std::array<std::uint32_t, 8> m_state;
    std::array<std::uint8_t, 64> m_buffer{};
    std::size_t m_buffered = 0;
    std::uint64_t m_length = 0;  // bytes fed, modulo 2^64
};

// One-shot digest of any bytes.
Sha256Digest sha256(std::span<const std::uint8_t> bytes);
Sha256Digest sha256(std::string_view bytes);

// One-shot digest as 64 lower-case hexadecimal characters.
std::string sha256_hex(std::string_view bytes);

}  // namespace bativa::core
