#pragma once
// The credential hash of accounts: PBKDF2-HMAC-SHA-256 of the PIN or password
// (its UTF-8 bytes exactly as typed) with the account's 16-byte salt, 600 000
// iterations, 32 bytes written as 64 lower-case hexadecimal characters.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "crypto/pbkdf2.hpp"

namespace bativa::core {

inline constexpr std::uint32_t kCredentialIterations = 600000;
inline constexpr std::size_t kCredentialHashBytes = 32;
inline constexpr std::size_t kSaltBytes = 16;

// 16 random bytes → the `sel_hex` text, 32 lower-case hexadecimal characters.
std::string new_salt_hex(const std::array<std::uint8_t, 16>& random);

// Hash(secret, sel_hex) → 64 lower-case hexadecimal characters. The salt is the 16
// bytes that `sel_hex` writes (32 hexadecimal characters, either case); nothing
// when `sel_hex` is not that. Takes 600 000 iterations in one call.
std::optional<std::string> credential_hash(std::string_view secret, std::string_view sel_hex);

// The same hash driven in chunks: start (nothing for a bad `sel_hex`), then
// pbkdf2_run(state, n) until it answers true, then credential_hash_finish.
std::optional<Pbkdf2State> credential_hash_start(std::string_view secret, std::string_view sel_hex);

// The 64 hexadecimal characters of a started hash; runs what remains first.
std::string credential_hash_finish(Pbkdf2State& state);

}  // namespace bativa::core
