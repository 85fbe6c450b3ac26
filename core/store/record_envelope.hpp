#pragma once
// The record envelope and the pure part of Save record: from the stored record (or
// none) and the incoming values, the record to write and what else the save writes.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "store/journal_chain.hpp"
#include "util/json.hpp"

namespace bativa::core {

// The system keys every business record carries besides its module's fields.
inline constexpr std::array<std::string_view, 7> kEnvelopeKeys = {
    "id", "op_uuid", "cree_le", "modifie_le", "version_enregistrement", "est_exemple", "est_formation"};

// True for the seven envelope keys.
bool is_envelope_key(std::string_view key);

enum class Training { No, Yes };

// The record id and the write id of a save, fixed before the stored record is read:
// the incoming `id` / `op_uuid` when it is a non-empty text, else the new UUID given.
struct SaveIdentity {
    std::string id;
    std::string op_uuid;
};
SaveIdentity save_identity(const Json& values, std::string_view new_id, std::string_view new_op_uuid);

struct SaveInputs {
    std::string table;  // module table
    SaveIdentity identity;
    std::string now_iso;  // the save's one reading of the clock, ISO 8601 UTC with milliseconds
    std::string user;     // journal `utilisateur`
    Training training = Training::No;
};

enum class SaveOutcome {
    Created,         // no stored record: version 1
    Modified,        // stored version + 1
    AlreadyApplied,  // the stored record already carries this `op_uuid`: nothing is written
};

struct SavePlan {
    SaveOutcome outcome = SaveOutcome::Created;
    Json record;  // the record to write and return; for AlreadyApplied the stored one, unwritten
    // Set for a save outside training mode that writes: remove the record's tombstone
    // and append this journal entry (CREATION or MODIFICATION, table + ":" + id, "version=" + n).
    std::optional<JournalFields> journal;
};

// Save record over `stored` (the stored record, or null when there is none; a value
// that is not an object counts as none) with `values` (an object; anything else
// brings no values). The new record is the stored values overlaid by every incoming
// value, then `id`, `op_uuid`, `version_enregistrement` (stored version, or 0, + 1;
// the incoming one is ignored), `cree_le` (stored one, or now), `modifie_le` (now)
// and `est_formation` (the training flag). `est_exemple` is whatever the values or
// the stored record say: the form and imports send false.
SavePlan plan_save(const Json& stored, const Json& values, const SaveInputs& inputs);

}  // namespace bativa::core
