// Backup decryption on Windows with the system's cryptography (CNG): PBKDF2-SHA-256 for
// the key, AES-256-GCM with the tag read from the end of `donnees`.
#include <windows.h>
// After windows.h, which it needs.
#include <bcrypt.h>

#include <array>

#include "backup_decryption.hpp"

namespace bativa::outils {
namespace {

// An algorithm provider closed when it goes out of scope.
struct Provider {
    // Stays null when opening fails, so callers test it before use and the destructor closes only
    // a provider that was opened.
    BCRYPT_ALG_HANDLE handle = nullptr;
    Provider(const wchar_t* algorithm, ULONG flags) {
        if (!BCRYPT_SUCCESS(BCryptOpenAlgorithmProvider(&handle, algorithm, nullptr, flags))) handle = nullptr;
    }
    ~Provider() {
        if (handle != nullptr) BCryptCloseAlgorithmProvider(handle, 0);
    }
    Provider(const Provider&) = delete;
    Provider& operator=(const Provider&) = delete;
};

bool derive_key(std::string_view passphrase, const core::BackupEnvelope& envelope, std::array<UCHAR, 32>& key) {
    // The HMAC flag makes the SHA-256 provider usable as the keyed hash that BCryptDeriveKeyPBKDF2
    // needs.
    Provider hmac(BCRYPT_SHA256_ALGORITHM, BCRYPT_ALG_HANDLE_HMAC_FLAG);
    return hmac.handle != nullptr &&
           BCRYPT_SUCCESS(BCryptDeriveKeyPBKDF2(
               hmac.handle, reinterpret_cast<PUCHAR>(const_cast<char*>(passphrase.data())),
               static_cast<ULONG>(passphrase.size()), const_cast<PUCHAR>(envelope.salt.data()),
               static_cast<ULONG>(envelope.salt.size()), envelope.iterations, key.data(),
               static_cast<ULONG>(key.size()), 0));
}

}  // namespace

// Returns the payload, or nothing when the data cannot hold the tag, the key cannot be derived or
// set up, or the tag check fails.
std::optional<std::string> decrypt_backup(const core::BackupEnvelope& envelope, std::string_view passphrase) {
    if (envelope.data.size() < core::kBackupTagBytes) return std::nullopt;
    std::array<UCHAR, 32> key{};
    // Declared before the key handle so the provider outlives the key object, which is destroyed
    // explicitly before the return.
    Provider aes(BCRYPT_AES_ALGORITHM, 0);
    BCRYPT_KEY_HANDLE key_handle = nullptr;
    // Short-circuits: GCM becomes the provider's chaining mode before the key object is made from
    // the derived bytes. If any step fails, ready is false and key_handle may stay null.
    const bool ready =
        derive_key(passphrase, envelope, key) && aes.handle != nullptr &&
        BCRYPT_SUCCESS(BCryptSetProperty(aes.handle, BCRYPT_CHAINING_MODE,
                                         reinterpret_cast<PUCHAR>(const_cast<wchar_t*>(BCRYPT_CHAIN_MODE_GCM)),
                                         sizeof BCRYPT_CHAIN_MODE_GCM, 0)) &&
        BCRYPT_SUCCESS(BCryptGenerateSymmetricKey(aes.handle, &key_handle, nullptr, 0, key.data(),
                                                  static_cast<ULONG>(key.size()), 0));
    // The raw key bytes are zeroed on every path once the key object exists or setup has failed.
    SecureZeroMemory(key.data(), key.size());

    const std::size_t cipher_size = envelope.data.size() - core::kBackupTagBytes;
    std::array<UCHAR, core::kBackupTagBytes> tag{};
    std::copy(envelope.data.end() - core::kBackupTagBytes, envelope.data.end(), tag.begin());
    // GCM output is as long as its input, so the buffer is exactly the ciphertext length.
    std::string plain(cipher_size, '\0');
    ULONG written = 0;
    bool ok = false;
    if (ready) {
        BCRYPT_AUTHENTICATED_CIPHER_MODE_INFO mode;
        // Zeroes the structure and sets its size and version fields before the nonce and tag are
        // filled in.
        BCRYPT_INIT_AUTH_MODE_INFO(mode);
        mode.pbNonce = const_cast<PUCHAR>(envelope.iv.data());
        mode.cbNonce = static_cast<ULONG>(envelope.iv.size());
        mode.pbTag = tag.data();
        mode.cbTag = static_cast<ULONG>(tag.size());
        // Fails when the tag does not match: wrong passphrase or altered file.
        ok = BCRYPT_SUCCESS(BCryptDecrypt(key_handle, const_cast<PUCHAR>(envelope.data.data()),
                                          static_cast<ULONG>(cipher_size), &mode, nullptr, 0,
                                          reinterpret_cast<PUCHAR>(plain.data()), static_cast<ULONG>(plain.size()),
                                          &written, 0));
    }
    // Runs whether or not decryption succeeded, and only for a key object that was created.
    if (key_handle != nullptr) BCryptDestroyKey(key_handle);
    if (!ok) {
        SecureZeroMemory(plain.data(), plain.size());
        return std::nullopt;
    }
    // written is the byte count that BCryptDecrypt reports.
    plain.resize(written);
    return plain;
}

void wipe_secret(std::string& secret) { SecureZeroMemory(secret.data(), secret.size()); }

}  // namespace bativa::outils
