/*
 * Names a record in three stages: a fixed list of naming keys, then code-like keys, then the id.
 * filled_value does the emptiness test and the trimming for the first two stages.
 */
#include "fields/display_key.hpp"

#include <optional>
#include <string_view>

#include "util/value.hpp"

namespace bativa::core {
namespace {

// The order settles ties: a record with both nom_complet and designation is named by nom_complet.
constexpr std::string_view kNamingKeys[] = {
    "numero_evenement", "numero_contrat", "immatriculation", "nom_complet",       "designation", "libelle",
    "numero_dossier",   "code_client",    "code_produit",    "reference_article", "numero",
};

bool is_code_like_key(std::string_view key) {
    return key.starts_with("numero") || key.starts_with("reference") || key.starts_with("code");
}

// The trimmed text of record[key] when it is not empty.
std::optional<std::string> filled_value(const Json& record, std::string_view key) {
    const auto it = record.find(key);
    if (it == record.end() || is_empty_value(*it)) return std::nullopt;
    return trim_js(value_text(*it));
}

}  // namespace

std::string display_key(const Json& record, const ModuleDefinition* module) {
    // Arrays, strings and other non-objects have no keys to search, so they get an empty name.
    if (!record.is_object()) return "";
    for (const std::string_view key : kNamingKeys) {
        if (auto value = filled_value(record, key)) return *value;
    }
    // With a module, only its declared fields are tried, in form order; record keys the module
    // does not declare are ignored.
    if (module) {
        for (const FieldDefinition& field : module->champs) {
            if (!is_code_like_key(field.cle)) continue;
            if (auto value = filled_value(record, field.cle)) return *value;
        }
    } else {
        for (const auto& [key, value] : record.items()) {
            if (is_code_like_key(key) && !is_empty_value(value)) return trim_js(value_text(value));
        }
    }
    const auto id = record.find("id");
    // The id is the last fallback, and it is not trimmed.
    return id == record.end() ? "" : value_text(*id);
}

}  // namespace bativa::core
