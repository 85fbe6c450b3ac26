#pragma once
// Edits made from a copy that may have moved since: which fields an edit changed (with
// the values they had when it began), how the edit meets the record as it stands now
// (merged field by field, or raised as a conflict), whether a delete still names what
// it saw, and the part of a device's record that the store takes.
//
// Version numbers are not unique across devices (the Wi-Fi server and the host stamp
// their own), so every decision here is made on the values.
#include <string>
#include <vector>

#include "catalogue/module_definition.hpp"
#include "util/json.hpp"

namespace bativa::core {

// True when two record values mean the same: absent (null), null and blank texts are
// one empty value; two numbers compare as numbers, and a number equals a text that
// reads as that number ("150000" and 150000); anything else compares as JSON.
bool same_field_value(const Json& a, const Json& b);

// The fields an edit changed, each with the value it had when the edit began: every
// field of `module` that is not computed and whose value in `edited` differs from its
// value in `base` (same_field_value), mapped to its value in `base` (null when absent).
// `base` and `edited` are record objects; anything else counts as an empty record.
Json changed_fields(const ModuleDefinition& module, const Json& base, const Json& edited);

enum class EditMergeOutcome {
    Merged,    // every changed field could be taken: `record` is the record to store
    Conflict,  // a field changed on both sides to different values: nothing is written
};

struct EditMerge {
    EditMergeOutcome outcome = EditMergeOutcome::Merged;
    // `current` with every changed field of the edit laid over it and the computed fields
    // recomputed (envelope keys as in `current`). Merged: the record to store. Conflict:
    // the edit's side of the conflict, beside `current`.
    Json record;
    std::vector<std::string> taken;    // fields whose current value still equalled the base
    std::vector<std::string> clashes;  // fields changed on both sides to different values
};

// Applies an edit to `current` (the record as it stands now, an object): `base` names
// the changed fields with their values when the edit began (changed_fields), `edited`
// holds their new values. A field whose current value still equals its base takes the
// new value; one whose current value already equals the new value is left; any other
// is a clash, and one clash makes the whole edit a conflict. Keys of `base` that are
// not fields of the module, or are computed fields, are ignored.
EditMerge merge_edit(const ModuleDefinition& module, const Json& current, const Json& edited, const Json& base);

// True when `current` no longer holds what a delete saw in `seen`: some field of the
// module that is not computed has another value (same_field_value).
bool changed_since(const ModuleDefinition& module, const Json& current, const Json& seen);

// A device's record as the store takes it: `id` and the module's own fields, nothing
// else (the envelope, sample and training flags and unknown keys are the store's to set).
Json module_fields_only(const ModuleDefinition& module, const Json& record);

}  // namespace bativa::core
