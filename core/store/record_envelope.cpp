/*
 * Computes, without any storage access, what saving a business record writes. save_identity fixes
 * the record id and write id first; plan_save then compares that write id with the stored
 * record's. A repeated write returns the stored record untouched and unjournalled. Otherwise the
 * incoming values are laid over the stored fields and the envelope keys are stamped. Outside
 * training mode, the journal fields for the save are added.
 */
#include "store/record_envelope.hpp"

#include <algorithm>
#include <cmath>

#include "util/value.hpp"

namespace bativa::core {
namespace {

// The text under `key` when it is a non-empty text.
std::optional<std::string> non_empty_text(const Json& object, const char* key) {
    // A missing key, a non-text value or an empty text all count as absent, so an "" id or op_uuid
    // draws the new one.
    if (!object.is_object()) return std::nullopt;
    const auto found = object.find(key);
    if (found == object.end() || !found->is_string() || found->get_ref<const std::string&>().empty())
        return std::nullopt;
    return found->get<std::string>();
}

// The stored version as a whole number ≥ 0: a number, or a text holding one; else 0.
std::int64_t stored_version(const Json& stored) {
    const auto found = stored.find("version_enregistrement");
    if (found == stored.end()) return 0;
    const std::optional<double> number = js_number(*found);
    // NaN, infinite or negative versions count as 0, so the next save writes version 1.
    if (!number || !std::isfinite(*number) || *number < 0) return 0;
    // Fractions are dropped: a stored 3.7 gives 3, and the save writes 4. The cap of 9.0e15 lies
    // below 2^53, so the double is exact and the cast stays in range.
    return static_cast<std::int64_t>(std::min(std::floor(*number), 9.0e15));
}

}  // namespace

bool is_envelope_key(std::string_view key) {
    // Exact, case-sensitive match against the seven keys: "ID" is not a key.
    return std::find(kEnvelopeKeys.begin(), kEnvelopeKeys.end(), key) != kEnvelopeKeys.end();
}

SaveIdentity save_identity(const Json& values, std::string_view new_id, std::string_view new_op_uuid) {
    // The incoming id and op_uuid win only when they are non-empty texts; otherwise the given new
    // UUIDs are used.
    return {non_empty_text(values, "id").value_or(std::string(new_id)),
            non_empty_text(values, "op_uuid").value_or(std::string(new_op_uuid))};
}

SavePlan plan_save(const Json& stored, const Json& values, const SaveInputs& inputs) {
    const bool exists = stored.is_object();
    // A stored record without a usable op_uuid gives nullopt, which never equals the write id.
    // Only a true repeat of the same write is skipped, returning the stored record with no
    // journal.
    if (exists && non_empty_text(stored, "op_uuid") == inputs.identity.op_uuid)
        return {SaveOutcome::AlreadyApplied, stored, std::nullopt};

    // Starting from the stored record keeps every field the incoming values leave out, so a
    // partial edit loses nothing.
    Json record = exists ? stored : Json::object();
    if (values.is_object()) {
        // Incoming envelope keys are copied too, but all of them except est_exemple are
        // overwritten just below.
        for (const auto& [key, value] : values.items()) record[key] = value;
    }
    // The version comes only from the stored record: a stored "3" gives 4, and an incoming
    // version_enregistrement is ignored.
    const std::int64_t version = (exists ? stored_version(stored) : 0) + 1;
    record["id"] = inputs.identity.id;
    record["op_uuid"] = inputs.identity.op_uuid;
    record["version_enregistrement"] = version;
    // The stored cree_le is kept only when it is a non-empty text; a stored "" is replaced by now.
    record["cree_le"] = (exists ? non_empty_text(stored, "cree_le") : std::nullopt).value_or(inputs.now_iso);
    record["modifie_le"] = inputs.now_iso;
    // Set on every save, so a normal save clears a flag a training save set.
    record["est_formation"] = inputs.training == Training::Yes;

    SavePlan plan{exists ? SaveOutcome::Modified : SaveOutcome::Created, std::move(record), std::nullopt};
    // Training saves plan no journal entry, which also means no tombstone change.
    if (inputs.training == Training::No) {
        plan.journal =
            JournalFields{inputs.user, exists ? "MODIFICATION" : "CREATION",
                          inputs.table + ":" + inputs.identity.id, "version=" + std::to_string(version)};
    }
    return plan;
}

}  // namespace bativa::core
