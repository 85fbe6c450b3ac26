#pragma once
// The encrypted backup file: its payload (the module tables, the organisation identity
// and the activity journal, serialised as compact JSON before encryption) and its envelope (a JSON
// object indented by two spaces whose salt, IV and encrypted bytes are lists of
// integers 0 to 255). The encryption itself is done by the caller (WebCrypto in the
// page, OpenSSL in bativa-outils).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/journal_chain.hpp"
#include "util/json.hpp"

namespace bativa::core {

inline constexpr std::uint32_t kBackupIterations = 600000;
inline constexpr std::size_t kBackupIvBytes = 12;
inline constexpr std::size_t kBackupTagBytes = 16;

// The one refusal of a restore, whatever went wrong (file, passphrase, tag, JSON).
inline constexpr std::string_view kBackupInvalid = "Phrase secrète incorrecte ou fichier de sauvegarde invalide.";

using Bytes = std::vector<std::uint8_t>;

struct BackupEnvelope {
    Bytes salt;
    Bytes iv;                 // 12 bytes
    Bytes data;               // ciphertext followed by the 16-byte tag
    std::uint32_t iterations = kBackupIterations;
};

// The payload as compact JSON: `application`, `exporte_le` (ISO of `now_ms`),
// `structure`, then one key per module table in catalogue order holding the list
// `tables[table]` (an empty list when `tables` has no list for it), then `journal`: the
// activity journal's entries (an empty list when `journal` is not one).
std::string backup_payload_text(const Json& tables, const Json& structure, const Json& journal,
                                std::int64_t now_ms);

// "btv-sauvegarde-" + milliseconds + ".kolvar.json".
std::string backup_file_name(std::int64_t now_ms);

// The envelope text: version 1, "AES-256-GCM", "PBKDF2-SHA-256", 600000 iterations,
// `sel`, `iv` and `donnees` as lists, indented by two spaces, no final line break.
std::string backup_envelope_text(const Bytes& salt, const Bytes& iv, const Bytes& data);

// Reads an envelope text: an object whose `sel`, `iv` (12) and `donnees` (at least the
// 16 tag bytes) are lists of integers 0..255; `iterations` is used when it is a whole
// number from 1 to 2^32 − 1, else 600000. `version`, `algorithme` and `kdf` are not
// examined. Nothing for any other text. Reads the lists without building a JSON tree.
std::optional<BackupEnvelope> read_backup_envelope(std::string_view text);

// What a restore writes, read from the decrypted payload.
struct RestoreTable {
    std::string table;
    Json rows;  // the list, rows as they are
};
struct RestorePlan {
    std::vector<RestoreTable> tables;  // catalogue order; only keys that hold a list
    std::optional<Json> structure;     // when the payload's `structure` is an object
    std::string exported_at;           // `exporte_le` as a text, "" when absent
    std::optional<Json> file_journal;  // the file's journal entries; absent from older files
    std::size_t rows = 0;
    JournalFields journal;             // RESTAURATION_SAUVEGARDE, "base_locale", "tables=…;lignes=…"
    std::string message;               // "Sauvegarde restaurée : T module(s), R fiche(s)."
};

// The plan of a payload text; nothing when the text is not a JSON object.
std::optional<RestorePlan> plan_restore(std::string_view payload_text, std::string_view user);

}  // namespace bativa::core
