/*
 * Incremental SHA-256. update gathers bytes in a 64-byte buffer and folds each full block into the
 * chaining state with compress_bytes. finish adds the padding and bit length, writes the digest
 * big-endian and resets the object. resume restarts from a saved midstate. The one-shot helpers
 * feed a fresh object once and finish it.
 */
#include "crypto/sha256.hpp"

#include <algorithm>

#include "crypto/hex.hpp"
#include "crypto/sha256_block.hpp"

namespace bativa::core {

Sha256::Sha256() {
    std::copy(std::begin(sha256_detail::kInitialState), std::end(sha256_detail::kInitialState),
              m_state.begin());
}

// The buffer comes back empty, so bytes_done must be a multiple of 64. It is what finish later
// encodes as the message length, for example 64 after one absorbed key block.
Sha256 Sha256::resume(const std::array<std::uint32_t, 8>& state, std::uint64_t bytes_done) {
    Sha256 hash;
    hash.m_state = state;
    hash.m_length = bytes_done;
    return hash;
}

void Sha256::update(std::span<const std::uint8_t> bytes) {
    const std::uint8_t* data = bytes.data();
    std::size_t size = bytes.size();
    // Counted before any early return, so the length that finish writes covers every byte.
    m_length += size;
    // A partly filled buffer is topped up first. For example, 40 buffered bytes plus 30 new ones
    // take 24 to complete a block, and the other 6 are handled below.
    if (m_buffered > 0) {
        const std::size_t take = std::min(size, m_buffer.size() - m_buffered);
        std::copy(data, data + take, m_buffer.begin() + static_cast<std::ptrdiff_t>(m_buffered));
        m_buffered += take;
        data += take;
        size -= take;
        if (m_buffered < m_buffer.size()) return;
        sha256_detail::compress_bytes(m_state.data(), m_buffer.data());
        m_buffered = 0;
    }
    // Whole blocks are compressed straight from the input. Only the tail of under 64 bytes is
    // copied into the buffer.
    for (; size >= 64; data += 64, size -= 64) sha256_detail::compress_bytes(m_state.data(), data);
    std::copy(data, data + size, m_buffer.begin());
    m_buffered = size;
}

void Sha256::update(std::string_view bytes) {
    update(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

Sha256Digest Sha256::finish() {
    const std::uint64_t bit_length = m_length * 8;
    // The 0x80 marker always fits, because update never leaves 64 bytes buffered.
    m_buffer[m_buffered++] = 0x80;
    // More than 56 bytes leaves no room for the 8-byte length, so the padding spills into an extra
    // block. For example, 60 buffered bytes become 61 with the marker and need two compressions.
    if (m_buffered > 56) {
        std::fill(m_buffer.begin() + static_cast<std::ptrdiff_t>(m_buffered), m_buffer.end(), 0);
        sha256_detail::compress_bytes(m_state.data(), m_buffer.data());
        m_buffered = 0;
    }
    std::fill(m_buffer.begin() + static_cast<std::ptrdiff_t>(m_buffered), m_buffer.begin() + 56, 0);
    sha256_detail::store_be32(m_buffer.data() + 56, static_cast<std::uint32_t>(bit_length >> 32));
    sha256_detail::store_be32(m_buffer.data() + 60, static_cast<std::uint32_t>(bit_length));
    sha256_detail::compress_bytes(m_state.data(), m_buffer.data());
    Sha256Digest digest;
    for (int i = 0; i < 8; ++i) sha256_detail::store_be32(digest.data() + 4 * i, m_state[i]);
    *this = Sha256();
    return digest;
}

Sha256Digest sha256(std::span<const std::uint8_t> bytes) {
    Sha256 hash;
    hash.update(bytes);
    return hash.finish();
}

Sha256Digest sha256(std::string_view bytes) {
    Sha256 hash;
    hash.update(bytes);
    return hash.finish();
}

std::string sha256_hex(std::string_view bytes) { return hex_encode(sha256(bytes)); }

}  // namespace bativa::core
