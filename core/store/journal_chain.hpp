#pragma once
// The activity journal's hash chain: building an entry chained to the last one and
// checking a whole journal. Entries are JSON objects with the text fields `id`,
// `horodatage`, `utilisateur`, `action`, `cible`, `details`, `hash_precedent`,
// `hash_courant`. Chain order: by `horodatage`, then by `id` (byte order).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "util/json.hpp"

namespace bativa::core {

// The previous digest of the first entry: 64 "0" characters.
inline constexpr std::string_view kJournalGenesisHash =
    "0000000000000000000000000000000000000000000000000000000000000000";

// What an operation records; the journal adds the time, the id and the digests.
struct JournalFields {
    std::string utilisateur;
    std::string action;
    std::string cible;
    std::string details;
};

// The exact text hashed into `hash_courant`: the six parts joined by "|".
std::string journal_hash_text(std::string_view hash_precedent, std::string_view horodatage,
                              std::string_view utilisateur, std::string_view action, std::string_view cible,
                              std::string_view details);

// SHA-256 of journal_hash_text as 64 lower-case hexadecimal characters.
std::string journal_hash(std::string_view hash_precedent, std::string_view horodatage,
                         std::string_view utilisateur, std::string_view action, std::string_view cible,
                         std::string_view details);

// The entry to append after `last_entry` (the last entry in chain order, or null for
// an empty journal), stamped `now_ms` (Unix milliseconds) and given `new_id`. Its
// `horodatage` is always later than the last entry's: when the clock has not moved
// past it, the last entry's time plus 1 ms, so that the new entry sorts last.
Json journal_entry(const Json& last_entry, const JournalFields& fields, std::int64_t now_ms,
                   std::string_view new_id);

struct JournalVerification {
    bool intact = true;
    std::size_t count = 0;      // entries examined in all
    std::size_t broken_at = 0;  // 0-based position of the first bad entry in chain order, when not intact
};

// Walks `entries` (a JSON array in any order) in chain order: an entry is bad when
// its `hash_precedent` is not the previous entry's `hash_courant` (64 "0" for the
// first) or its `hash_courant` is not the digest of its own text. A value that is
// not an array counts as an empty journal.
JournalVerification verify_journal(const Json& entries);

// "Chaîne SHA-256 intacte (N entrées)." or "Anomalie détectée à l'index I.".
std::string journal_verification_message(const JournalVerification& verification);

// The journal of a device after a backup is restored onto it.
struct RestoredJournal {
    bool replaced = false;         // the file's chain verified: `entries` is the new journal
    std::size_t from_file = 0;     // the file's entries, first and unchanged
    std::size_t from_device = 0;   // the device's own entries, appended after them
    std::size_t broken_at = 0;     // when the file's chain does not verify: its first bad entry
    Json entries = Json::array();  // the new journal, in chain order (empty when not replaced)
    std::string message;           // what the restore message adds, beginning with a space
};

// When the file's journal (`file_entries`) verifies, it becomes the device's journal as it
// is, and the device's own entries (those of `device_entries` whose `id` the file does not
// hold) follow it in chain order, chained again: each keeps its `id`, time, author, action,
// target and details, and gets new digests. An entry whose time is not later than the one
// before it takes that time plus 1 ms, so that the chain order holds, and keeps its own
// time at the end of its details (";horodatage_origine=" + the time). When the file's
// chain does not verify, nothing is replaced: the device keeps its journal and the
// message names the broken index.
RestoredJournal restored_journal(const Json& file_entries, const Json& device_entries);

}  // namespace bativa::core
