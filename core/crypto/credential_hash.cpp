/*
 * Binds the generic PBKDF2 code to the fixed credential parameters, turning the hex salt into
 * bytes first and the derived bytes back into hex; the one-shot form is start followed by finish.
 */
#include "crypto/credential_hash.hpp"

#include "crypto/hex.hpp"

namespace bativa::core {

std::string new_salt_hex(const std::array<std::uint8_t, 16>& random) { return hex_encode(random); }

std::optional<Pbkdf2State> credential_hash_start(std::string_view secret, std::string_view sel_hex) {
    // The length check comes first because hex_decode alone accepts any even length; 32 characters
    // give the 16 salt bytes.
    if (sel_hex.size() != 2 * kSaltBytes) return std::nullopt;
    const std::optional<std::string> salt = hex_decode(sel_hex);
    if (!salt) return std::nullopt;
    return pbkdf2_start(secret, *salt, kCredentialIterations, kCredentialHashBytes);
}

// Finish runs any iterations left, so it serves both a fresh state and a half-run one.
std::string credential_hash_finish(Pbkdf2State& state) { return hex_encode(pbkdf2_finish(state)); }

std::optional<std::string> credential_hash(std::string_view secret, std::string_view sel_hex) {
    std::optional<Pbkdf2State> state = credential_hash_start(secret, sel_hex);
    if (!state) return std::nullopt;
    return credential_hash_finish(*state);
}

}  // namespace bativa::core
