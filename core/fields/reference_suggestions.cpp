/*
 * Builds a reference field's suggestions from the records of the referenced module. Each record's
 * display key is paired with a description made from its plain-text list columns. Records whose
 * key is empty or already seen are skipped.
 */
#include "fields/reference_suggestions.hpp"

#include <set>

#include "catalogue/catalogue.hpp"
#include "fields/display_key.hpp"
#include "util/value.hpp"

namespace bativa::core {

std::string record_description(const ModuleDefinition& module, const Json& record) {
    if (!record.is_object()) return {};
    const std::string key = display_key(record, &module);
    std::string description;
    for (const std::string& column : module.colonnes) {
        const FieldDefinition* field = find_field(module, column);
        // Only list columns that are Texte fields with no automatic rule count. Unknown columns
        // and every other type are skipped.
        if (!field || field->type != FieldType::Texte || field->auto_rule != AutoRule::None) continue;
        const auto found = record.find(column);
        if (found == record.end()) continue;
        const std::string text = trim_js(value_text(*found));
        // A value equal to the key is left out, so the key is not repeated in its own description.
        if (text.empty() || text == key) continue;
        if (!description.empty()) description += " · ";
        description += text;
    }
    return description;
}

std::vector<ReferenceSuggestion> reference_suggestions(const ModuleDefinition& module, const Json& records) {
    std::vector<ReferenceSuggestion> suggestions;
    if (!records.is_array()) return suggestions;
    std::set<std::string> seen;
    for (const Json& record : records) {
        std::string key = display_key(record, &module);
        // set::insert reports false for a key already seen, so only the first record with that key
        // is kept.
        if (key.empty() || !seen.insert(key).second) continue;
        suggestions.push_back({std::move(key), record_description(module, record)});
    }
    return suggestions;
}

}  // namespace bativa::core
