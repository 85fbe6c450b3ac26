/*
 * Decrypts a backup envelope with OpenSSL. The passphrase, salt and iteration count give a 32-byte
 * key by PBKDF2-HMAC-SHA-256. The data, less its trailing tag, are decrypted as AES-256-GCM, and
 * the tag is checked in the final step. The key is wiped on every path, and any partly decrypted
 * text is wiped on failure, so no unauthenticated bytes are returned. wipe_secret gives callers
 * the same wiping for the passphrase.
 */
#include "backup_decryption.hpp"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <array>
#include <memory>

namespace bativa::outils {

std::optional<std::string> decrypt_backup(const core::BackupEnvelope& envelope, std::string_view passphrase) {
    // Data shorter than the tag cannot hold one, and the size subtraction below would wrap around.
    if (envelope.data.size() < core::kBackupTagBytes) return std::nullopt;
    std::array<unsigned char, 32> key{};
    const bool derived = PKCS5_PBKDF2_HMAC(passphrase.data(), static_cast<int>(passphrase.size()),
                                           envelope.salt.data(), static_cast<int>(envelope.salt.size()),
                                           static_cast<int>(envelope.iterations), EVP_sha256(),
                                           static_cast<int>(key.size()), key.data()) == 1;
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(EVP_CIPHER_CTX_new(),
                                                                           &EVP_CIPHER_CTX_free);
    const std::size_t cipher_size = envelope.data.size() - core::kBackupTagBytes;
    // Leaves room past the ciphertext length for whatever the final step writes at out + written.
    // The string is cut to the written count before it is returned.
    std::string plain(cipher_size + 16, '\0');
    int written = 0;
    int final_written = 0;
    auto* out = reinterpret_cast<unsigned char*>(plain.data());
    // The tag is read from the end of `donnees`; the final step fails when it does not match.
    std::array<unsigned char, core::kBackupTagBytes> tag{};
    std::copy(envelope.data.end() - core::kBackupTagBytes, envelope.data.end(), tag.begin());
    // The chain short-circuits in a required order: the IV length before the key and IV, and the
    // tag after the update but before DecryptFinal. DecryptFinal is where a mismatch turns the
    // result false.
    const bool ok =
        derived && context &&
        EVP_DecryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
        EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_IVLEN, static_cast<int>(envelope.iv.size()), nullptr) ==
            1 &&
        EVP_DecryptInit_ex(context.get(), nullptr, nullptr, key.data(), envelope.iv.data()) == 1 &&
        EVP_DecryptUpdate(context.get(), out, &written, envelope.data.data(), static_cast<int>(cipher_size)) == 1 &&
        EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_TAG, static_cast<int>(tag.size()), tag.data()) == 1 &&
        EVP_DecryptFinal_ex(context.get(), out + written, &final_written) == 1;
    OPENSSL_cleanse(key.data(), key.size());
    if (!ok) {
        OPENSSL_cleanse(plain.data(), plain.size());
        return std::nullopt;
    }
    plain.resize(static_cast<std::size_t>(written + final_written));
    return plain;
}

void wipe_secret(std::string& secret) { OPENSSL_cleanse(secret.data(), secret.size()); }

}  // namespace bativa::outils
