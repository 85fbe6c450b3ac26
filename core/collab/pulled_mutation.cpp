/*
 * Turns one mutation pulled from the Wi-Fi server's queue into a PulledMutation: a save, a delete,
 * or a skip carrying a MUTATION_WIFI_IGNOREE journal entry. Fields are read with text_member,
 * which accepts only JSON strings, so a numeric id counts as missing. The table must be a
 * catalogue module table before the type is even read. The same skip entry, with a different
 * reason, serves mutations given up after repeated failures.
 */
#include "collab/pulled_mutation.hpp"

#include "catalogue/catalogue.hpp"

namespace bativa::core {
namespace {

// A text member, or "" when it is absent or not a text.
std::string text_member(const Json& object, const char* key) {
    if (!object.is_object()) return {};
    const auto found = object.find(key);
    return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// A missing or empty utilisateur is journalled as collab_wifi.
std::string sender_of(const Json& mutation) {
    std::string user = text_member(mutation, "utilisateur");
    return user.empty() ? "collab_wifi" : user;
}

// "table" or "table:id" for the journal's target.
std::string target_of(const Json& mutation) {
    // A missing table is written as (aucune table). The id comes from the mutation itself, else
    // from record.id, and is added after a colon only when found.
    std::string table = text_member(mutation, "table");
    if (table.empty()) table = "(aucune table)";
    std::string id = text_member(mutation, "id");
    if (id.empty()) {
        // When the mutation is not an object, find is not called and end stands for an absent
        // record.
        const auto record = mutation.is_object() ? mutation.find("record") : mutation.end();
        if (record != mutation.end()) id = text_member(*record, "id");
    }
    return id.empty() ? table : table + ":" + id;
}

JournalFields skip_entry(const Json& mutation, std::string_view reason) {
    std::string details(reason);
    const std::string op_uuid = text_member(mutation, "op_uuid");
    // A given op_uuid is appended to the reason so the skipped operation can be traced.
    if (!op_uuid.empty()) details += " (op " + op_uuid + ")";
    return JournalFields{sender_of(mutation), "MUTATION_WIFI_IGNOREE", target_of(mutation), details};
}

PulledMutation skip(const Json& mutation, std::string_view reason) {
    PulledMutation pulled;
    // A skip keeps the default Skip action and sets the user, but no table.
    pulled.user = sender_of(mutation);
    pulled.skipped = skip_entry(mutation, reason);
    return pulled;
}

}  // namespace

PulledMutation read_pulled_mutation(const Json& mutation) {
    if (!mutation.is_object()) return skip(mutation, "modification illisible");
    const std::string table = text_member(mutation, "table");
    // Only tables known to module_by_table pass. An unknown or missing table is skipped before the
    // type is looked at.
    if (module_by_table(table) == nullptr) return skip(mutation, "table non autorisée");
    const std::string type = text_member(mutation, "type");
    PulledMutation pulled;
    pulled.table = table;
    pulled.user = sender_of(mutation);
    if (type == "upsert") {
        const auto record = mutation.find("record");
        // The record must be an object with a non-empty text id. It is then kept whole, as sent.
        if (record == mutation.end() || !record->is_object() || text_member(*record, "id").empty())
            return skip(mutation, "enregistrement manquant");
        pulled.action = PulledAction::Save;
        pulled.record = *record;
        return pulled;
    }
    if (type == "delete") {
        // A delete uses only the top-level id. record.id is ignored here.
        pulled.id = text_member(mutation, "id");
        if (pulled.id.empty()) return skip(mutation, "identifiant à supprimer manquant");
        pulled.action = PulledAction::Delete;
        return pulled;
    }
    return skip(mutation, "type de modification inconnu");
}

JournalFields abandoned_mutation_journal(const Json& mutation, std::string_view failure) {
    // The failure text becomes part of the reason, and any op_uuid is appended as for other skips.
    return skip_entry(mutation, "échec répété : " + std::string(failure));
}

}  // namespace bativa::core
