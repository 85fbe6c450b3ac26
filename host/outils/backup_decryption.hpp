#pragma once
// Decrypting a backup file (OpenSSL on Linux, the system's CNG on Windows): the key is PBKDF2-HMAC-SHA-256 of the
// passphrase with the file's salt and iteration count, the cipher AES-256-GCM with a
// 128-bit tag and no additional data.
#include <optional>
#include <string>
#include <string_view>

#include "backup/backup_file.hpp"

namespace bativa::outils {

// The payload text, or nothing when the key derivation, the tag check or anything
// else fails.
std::optional<std::string> decrypt_backup(const core::BackupEnvelope& envelope, std::string_view passphrase);

// Overwrites a secret (the passphrase) with zeros in a way the compiler keeps.
void wipe_secret(std::string& secret);

}  // namespace bativa::outils
