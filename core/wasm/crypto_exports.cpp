// The hash Worker's own small module: SHA-256, HMAC-SHA-256 and the chunked PBKDF2 of
// the core, as plain C exports over the module's memory (no bindings, no exceptions).
// The caller copies its bytes into blocks from crypto_alloc and reads the answers back.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>
#include <utility>

#include "crypto/credential_hash.hpp"
#include "crypto/hmac_sha256.hpp"
#include "crypto/pbkdf2.hpp"
#include "crypto/sha256.hpp"

using namespace bativa::core;

namespace {

std::string_view bytes_at(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

void copy_digest(const Sha256Digest& digest, std::uint8_t* out) { std::memcpy(out, digest.data(), digest.size()); }

}  // namespace

extern "C" {

// A block of `size` bytes of the module's memory (null when none is left), and its release.
void* crypto_alloc(std::size_t size) { return std::malloc(size == 0 ? 1 : size); }
void crypto_free(void* block) { std::free(block); }

// 32 bytes at `out`: the digest of `size` bytes at `data`.
void crypto_sha256(const std::uint8_t* data, std::size_t size, std::uint8_t* out) {
    copy_digest(sha256(bytes_at(data, size)), out);
}

// 32 bytes at `out`: the HMAC of the message under the key.
void crypto_hmac_sha256(const std::uint8_t* key, std::size_t key_size, const std::uint8_t* message,
                        std::size_t message_size, std::uint8_t* out) {
    copy_digest(hmac_sha256(bytes_at(key, key_size), bytes_at(message, message_size)), out);
}

// Starts a derivation (ranges as pbkdf2_start).
Pbkdf2State* crypto_pbkdf2_begin(const std::uint8_t* password, std::size_t password_size, const std::uint8_t* salt,
                                 std::size_t salt_size, std::uint32_t iterations, std::size_t length) {
    return new Pbkdf2State(
        pbkdf2_start(bytes_at(password, password_size), bytes_at(salt, salt_size), iterations, length));
}

// Starts the credential hash of the secret with the `sel_hex` text; null for a bad
// `sel_hex` (not 32 hexadecimal characters).
Pbkdf2State* crypto_credential_begin(const std::uint8_t* secret, std::size_t secret_size, const std::uint8_t* sel_hex,
                                     std::size_t sel_hex_size) {
    std::optional<Pbkdf2State> state =
        credential_hash_start(bytes_at(secret, secret_size), bytes_at(sel_hex, sel_hex_size));
    if (!state) return nullptr;
    return new Pbkdf2State(std::move(*state));
}

// Runs at most `iterations` more iterations; 1 once the derived key is complete.
int crypto_pbkdf2_step(Pbkdf2State* state, std::uint32_t iterations) { return pbkdf2_run(*state, iterations) ? 1 : 0; }

// Writes the derived key (its `length` bytes) at `out` and releases the state.
void crypto_pbkdf2_end(Pbkdf2State* state, std::uint8_t* out) {
    const std::string derived = pbkdf2_finish(*state);
    std::memcpy(out, derived.data(), derived.size());
    delete state;
}

}  // extern "C"
