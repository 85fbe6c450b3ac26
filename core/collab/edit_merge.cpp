/*
 * Field-by-field comparison and merge of record edits, built on same_field_value so that empty
 * values and numbers written as text compare by meaning. changed_fields records the base values of
 * an edit, and merge_edit replays that map over the current record. changed_since checks a delete
 * against what it saw, and module_fields_only cuts a device's record down to id and module fields.
 * Computed fields are left out of every comparison and are recomputed after a merge.
 */
#include "collab/edit_merge.hpp"

#include <optional>

#include "catalogue/catalogue.hpp"
#include "util/value.hpp"

namespace bativa::core {
namespace {

// A shared null lets value_at return a reference even for a missing key. Its static lifetime
// outlives every caller.
const Json kNull = nullptr;

// The value under `key`, or null when the record has none (or is not an object).
const Json& value_at(const Json& record, const std::string& key) {
    if (!record.is_object()) return kNull;
    const auto found = record.find(key);
    return found == record.end() ? kNull : *found;
}

// The number a text holds exactly, read the page's way; nothing for blank texts.
std::optional<double> number_in_text(const Json& value) {
    // Blank or non-string values give nothing, so "" and "  " never read as a number. " 7 " does
    // reach js_number, and the tests expect it to read as 7.
    if (!value.is_string() || is_empty_value(value)) return std::nullopt;
    return js_number(value);
}

// Only Calcule fields are left out; every other field type takes part in edits and comparisons.
bool is_editable(const FieldDefinition& field) { return field.type != FieldType::Calcule; }

}  // namespace

bool same_field_value(const Json& a, const Json& b) {
    const bool a_empty = is_empty_value(a);
    const bool b_empty = is_empty_value(b);
    // When either side is empty, they match only if both are: 0 against "" differs, because 0 is
    // not empty.
    if (a_empty || b_empty) return a_empty && b_empty;
    if (a.is_number() && b.is_number()) return a.get<double>() == b.get<double>();
    if (a.is_number() && b.is_string()) {
        const auto number = number_in_text(b);
        return number && *number == a.get<double>();
    }
    // Swapping the arguments reuses the number-against-text branch, so the comparison gives the
    // same answer in both orders.
    if (a.is_string() && b.is_number()) return same_field_value(b, a);
    return a == b;
}

Json changed_fields(const ModuleDefinition& module, const Json& base, const Json& edited) {
    Json changed = Json::object();
    for (const FieldDefinition& field : module.champs) {
        if (!is_editable(field)) continue;
        const Json& before = value_at(base, field.cle);
        // Maps each changed field to its base value, null when absent in base. A changed computed
        // field such as a total never appears.
        if (!same_field_value(before, value_at(edited, field.cle))) changed[field.cle] = before;
    }
    return changed;
}

EditMerge merge_edit(const ModuleDefinition& module, const Json& current, const Json& edited, const Json& base) {
    EditMerge merge;
    // The envelope keys (id, version, op_uuid) come from `current`; a non-object `current` starts
    // from an empty object.
    merge.record = current.is_object() ? current : Json::object();
    if (!base.is_object()) return merge;
    for (const FieldDefinition& field : module.champs) {
        if (!is_editable(field)) continue;
        const auto named = base.find(field.cle);
        if (named == base.end()) continue;
        const Json& now = value_at(current, field.cle);
        const Json& wanted = value_at(edited, field.cle);
        // The wanted value is written before the field is classified, so on a conflict the record
        // still carries the edit's full side.
        merge.record[field.cle] = wanted;
        // Now equals base: taken. Now equals wanted: both sides agree, so neither list. Otherwise
        // a clash, e.g. base "Acompte", now "Soldé", wanted "En attente".
        if (same_field_value(now, *named)) {
            merge.taken.push_back(field.cle);
        } else if (!same_field_value(now, wanted)) {
            merge.clashes.push_back(field.cle);
        }
    }
    // Recomputes after all fields are laid so totals follow the merged inputs: a current price of
    // 20000 with an edited quantity of 12 gives a total of 240000.
    recompute(module, merge.record);
    if (!merge.clashes.empty()) merge.outcome = EditMergeOutcome::Conflict;
    return merge;
}

bool changed_since(const ModuleDefinition& module, const Json& current, const Json& seen) {
    for (const FieldDefinition& field : module.champs) {
        if (!is_editable(field)) continue;
        if (!same_field_value(value_at(current, field.cle), value_at(seen, field.cle))) return true;
    }
    return false;
}

Json module_fields_only(const ModuleDefinition& module, const Json& record) {
    Json kept = Json::object();
    if (!record.is_object()) return kept;
    // The id is kept although it is not a module field.
    if (const auto id = record.find("id"); id != record.end()) kept["id"] = *id;
    for (const FieldDefinition& field : module.champs) {
        const auto found = record.find(field.cle);
        if (found != record.end()) kept[field.cle] = *found;
    }
    return kept;
}

}  // namespace bativa::core
