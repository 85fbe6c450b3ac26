/*
 * Builds the field-by-field comparison a conflict dialog shows between a local and a distant copy
 * of a record, and writes the chosen copy as a new version. compare_conflict takes labels from the
 * catalogue module for the table, formats that module's amount fields with the currency word, and
 * marks differences with same_json_value. resolve_conflict copies the chosen side, restamps its
 * version, op_uuid and modifie_le, and returns the journal fields and the user message. Both read
 * versions through record_version, so a missing or invalid version counts as 1.
 */
#include "backup/conflict_resolution.hpp"

#include <algorithm>
#include <optional>

#include "backup/sync_package.hpp"
#include "catalogue/catalogue.hpp"
#include "fields/amount_field.hpp"
#include "fields/money_format.hpp"
#include "store/record_envelope.hpp"
#include "util/utf8.hpp"
#include "util/value.hpp"

namespace bativa::core {
namespace {

// Text shown when a key is absent or null on one side, or when that side is not an object.
constexpr std::string_view kMissing = "—";

// Cuts by code points rather than bytes, so a multi-byte character such as "é" is never split in
// two.
std::string first_characters(std::string_view text, std::size_t count) {
    const std::u32string code_points = decode_utf8(text);
    return encode_utf8(std::u32string_view(code_points).substr(0, count));
}

// `currency` is set for an amount field: a value that is not blank is shown in money format.
std::string shown_value(const Json& record, const std::string& key, std::optional<std::string_view> currency) {
    if (!record.is_object()) return std::string(kMissing);
    const auto found = record.find(key);
    if (found == record.end() || found->is_null()) return std::string(kMissing);
    // Lists and objects are shown as compact JSON, with invalid UTF-8 replaced instead of
    // throwing.
    if (found->is_array() || found->is_object()) return found->dump(-1, ' ', false, Json::error_handler_t::replace);
    // Only amount fields get a currency. Blank amounts skip money formatting and go through
    // value_text.
    if (currency && !is_empty_value(*found)) return money_format(*found, *currency);
    return value_text(*found);
}

// A key present on one side only counts as a difference, even when its value is null. A key absent
// from both sides does not.
bool values_differ(const Json& local, const Json& distant, const std::string& key) {
    const auto a = local.is_object() ? local.find(key) : local.end();
    const auto b = distant.is_object() ? distant.find(key) : distant.end();
    const bool has_a = local.is_object() && a != local.end();
    const bool has_b = distant.is_object() && b != distant.end();
    if (has_a != has_b) return true;
    if (!has_a) return false;
    return !same_json_value(*a, *b);
}

}  // namespace

ConflictComparison compare_conflict(std::string_view table, std::string_view id, const Json& local,
                                    const Json& distant, std::string_view currency) {
    // Computed once, because each amount row below borrows a view of this string.
    const std::string word = currency_word(currency);
    ConflictComparison comparison;
    const ModuleDefinition* module = module_by_table(table);
    comparison.module = module ? module->nom : std::string(table);
    comparison.short_id = first_characters(id, 12);
    comparison.local_version = record_version(local);
    comparison.distant_version = record_version(distant);
    std::vector<std::string> keys;
    // Keeps keys in first-seen order without envelope keys. The linear scan trades speed for that
    // order on small records.
    auto add_keys = [&keys](const Json& record) {
        if (!record.is_object()) return;
        for (const auto& [key, value] : record.items()) {
            if (is_envelope_key(key)) continue;
            bool seen = false;
            for (const std::string& known : keys) seen = seen || known == key;
            if (!seen) keys.push_back(key);
        }
    };
    // Local keys come first, so the distant-only keys, such as reste in the test, end up last.
    add_keys(local);
    add_keys(distant);
    for (const std::string& key : keys) {
        const FieldDefinition* field = module ? find_field(*module, key) : nullptr;
        const std::string label = field ? field->libelle : key;
        std::optional<std::string_view> amount;
        // Only keys the module defines as amount fields get money format. Unknown keys show their
        // raw text.
        if (field && is_amount_field(*field)) amount = word;
        comparison.rows.push_back({key, label, shown_value(local, key, amount), shown_value(distant, key, amount),
                                   values_differ(local, distant, key)});
    }
    return comparison;
}

ConflictResolution resolve_conflict(std::string_view table, std::string_view id, const Json& local,
                                    const Json& distant, ConflictChoice choice, std::string_view now_iso,
                                    std::string_view op_uuid, std::string_view user) {
    const bool keep_local = choice == ConflictChoice::KeepLocal;
    // Missing versions count as 1, so two bare records give version 2, and local 4 against distant
    // 4 gives 5.
    const std::int64_t version = std::max(record_version(local), record_version(distant)) + 1;
    Json record = keep_local ? local : distant;
    // A non-object choice becomes an empty object, so the stamps below can still be set.
    if (!record.is_object()) record = Json::object();
    // Every other key, such as id or cree_le, stays as it was on the chosen side.
    record["version_enregistrement"] = version;
    record["op_uuid"] = op_uuid;
    record["modifie_le"] = now_iso;
    const std::string version_text = std::to_string(version);
    return ConflictResolution{
        std::move(record),
        {std::string(user), keep_local ? "CONFLIT_RESOLU_LOCAL" : "CONFLIT_RESOLU_DISTANT",
         std::string(table) + ":" + std::string(id), "version=" + version_text},
        "Conflit résolu sur " + first_characters(id, 10) + " (" +
            (keep_local ? "version locale conservée" : "version distante appliquée") + ").",
    };
}

}  // namespace bativa::core
