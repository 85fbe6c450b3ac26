#pragma once
// PBKDF2 with HMAC-SHA-256 (RFC 8018, section 5.2), one-shot or driven in chunks
// of iterations so that a caller (a Web Worker) can spread the work over calls.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "crypto/hmac_sha256.hpp"

namespace bativa::core {

// Iterations run per call of the inner kernel by pbkdf2_hmac_sha256.
inline constexpr std::uint32_t kPbkdf2ChunkIterations = 4096;

// Longest derived key produced, in bytes.
inline constexpr std::size_t kPbkdf2MaxLength = 65536;

// A derivation in progress. Holds the prepared password key, so no work is redone
// between chunks; treat the fields as private.
struct Pbkdf2State {
    HmacSha256Key key;
    std::string salt;
    std::uint32_t iterations = 1;
    std::size_t length = 0;
    std::string derived;               // bytes of the finished blocks
    std::uint32_t block = 1;           // index of the block being computed, from 1
    std::uint32_t done = 0;            // iterations done in that block, 0..iterations
    std::array<std::uint32_t, 8> u{};  // last U of the block, as words
    std::array<std::uint32_t, 8> t{};  // running XOR of the block's U values
};

// Starts a derivation: any password and salt bytes, iterations 1..2^32-1 (0 counts
// as 1), length 0..kPbkdf2MaxLength bytes (larger is cut to kPbkdf2MaxLength).
Pbkdf2State pbkdf2_start(std::string_view password, std::string_view salt, std::uint32_t iterations,
                         std::size_t length);

// Runs at most `max_iterations` further iterations (0..2^32-1); true once the
// whole derived key is computed.
bool pbkdf2_run(Pbkdf2State& state, std::uint32_t max_iterations);

// Iterations still to run before the derivation is complete.
std::uint64_t pbkdf2_remaining(const Pbkdf2State& state);

// The derived key (`length` bytes); runs whatever iterations remain first.
std::string pbkdf2_finish(Pbkdf2State& state);

// One-shot derivation, run in chunks of kPbkdf2ChunkIterations; ranges as pbkdf2_start.
std::string pbkdf2_hmac_sha256(std::string_view password, std::string_view salt, std::uint32_t iterations,
                               std::size_t length);

}  // namespace bativa::core
