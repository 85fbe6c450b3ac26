// Commands of the local store: record stamping, tombstone lists, journal entries and
// their verification, timestamps and UUIDs. The page runs them synchronously inside
// its IndexedDB transactions; the clock and random bytes come from the page.
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "api/command_groups.hpp"
#include "api/store_arguments.hpp"
#include "catalogue/catalogue.hpp"
#include "crypto/uuid.hpp"
#include "store/iso_time.hpp"
#include "store/journal_chain.hpp"
#include "store/record_envelope.hpp"
#include "store/tombstone_list.hpp"

namespace bativa::core {
namespace {

std::string_view outcome_name(SaveOutcome outcome) {
    switch (outcome) {
        case SaveOutcome::Created: return "creation";
        case SaveOutcome::Modified: return "modification";
        case SaveOutcome::AlreadyApplied: break;
    }
    return "deja_applique";
}

// {valeurs, nouvel_id, nouvel_op_uuid} → {id, op_uuid} of the save.
CommandAnswer save_identity_command(const Json& arguments) {
    const SaveIdentity identity = save_identity(json_argument(arguments, "valeurs"),
                                                text_argument(arguments, "nouvel_id"),
                                                text_argument(arguments, "nouvel_op_uuid"));
    return CommandAnswer::success(Json{{"id", identity.id}, {"op_uuid", identity.op_uuid}});
}

// {table, id, op_uuid, stocke, valeurs, maintenant_ms, utilisateur, formation} →
// {resultat: "creation" | "modification" | "deja_applique", fiche, journal: fields or null}.
CommandAnswer plan_save_command(const Json& arguments) {
    const SaveInputs inputs{
        text_argument(arguments, "table"),
        {text_argument(arguments, "id"), text_argument(arguments, "op_uuid")},
        format_iso_utc_ms(epoch_ms_argument(arguments, "maintenant_ms")),
        text_argument(arguments, "utilisateur"),
        flag_argument(arguments, "formation") ? Training::Yes : Training::No,
    };
    if (inputs.identity.id.empty() || inputs.identity.op_uuid.empty())
        return CommandAnswer::failure("Identifiant d'enregistrement manquant.");
    SavePlan plan = plan_save(json_argument(arguments, "stocke"), json_argument(arguments, "valeurs"), inputs);
    return CommandAnswer::success(Json{
        {"resultat", outcome_name(plan.outcome)},
        {"fiche", std::move(plan.record)},
        {"journal", plan.journal ? journal_fields_json(*plan.journal) : Json(nullptr)},
    });
}

// {valeur} → the stored meta value as a tombstone list (anything but a list: []).
CommandAnswer read_tombstones_command(const Json& arguments) {
    return CommandAnswer::success(read_tombstones(json_argument(arguments, "valeur")));
}

// {tombstones, entrants} → the merged list, at most 2000 entries.
CommandAnswer merge_tombstones_command(const Json& arguments) {
    return CommandAnswer::success(
        merge_tombstones(json_argument(arguments, "tombstones"), json_argument(arguments, "entrants")));
}

// {tombstones, table, id} → the list without that record's tombstones, or null when
// it had none (nothing to write back).
CommandAnswer tombstones_without_command(const Json& arguments) {
    std::optional<Json> kept = tombstones_without(json_argument(arguments, "tombstones"),
                                                  text_argument(arguments, "table"), text_argument(arguments, "id"));
    return CommandAnswer::success(kept ? std::move(*kept) : Json(nullptr));
}

// {tombstones, table, ids: texts, maintenant_ms, utilisateur} → {tombstones, journal},
// or null for an empty id list (nothing is written).
CommandAnswer plan_bulk_delete_command(const Json& arguments) {
    const std::optional<std::vector<std::string>> ids = text_list_argument(arguments, "ids");
    if (!ids) return CommandAnswer::failure("Liste d'identifiants invalide.");
    std::optional<BulkDeletePlan> plan = plan_bulk_delete(
        json_argument(arguments, "tombstones"), text_argument(arguments, "table"), *ids,
        format_iso_utc_ms(epoch_ms_argument(arguments, "maintenant_ms")), text_argument(arguments, "utilisateur"));
    if (!plan) return CommandAnswer::success(nullptr);
    return CommandAnswer::success(
        Json{{"tombstones", std::move(plan->tombstones)}, {"journal", journal_fields_json(plan->journal)}});
}

// {tombstones, entrants} → {suppressions: [{table, id}], tombstones: merged list or
// null for an empty `entrants`}. Only the catalogue's module tables are deleted from.
CommandAnswer plan_apply_tombstones_command(const Json& arguments) {
    std::vector<std::string> tables;
    for (const ModuleDefinition& module : catalogue()) tables.push_back(module.table);
    ApplyTombstonesPlan plan = plan_apply_tombstones(json_argument(arguments, "tombstones"),
                                                     json_argument(arguments, "entrants"), tables);
    Json deletions = Json::array();
    for (const RecordRef& ref : plan.deletions) deletions.push_back(Json{{"table", ref.table}, {"id", ref.id}});
    return CommandAnswer::success(Json{
        {"suppressions", std::move(deletions)},
        {"tombstones", plan.tombstones ? std::move(*plan.tombstones) : Json(nullptr)},
    });
}

// {nombre, utilisateur} → the SYNC_TOMBSTONES journal fields, or null for 0 records deleted.
CommandAnswer apply_tombstones_journal_command(const Json& arguments) {
    const double count = number_argument(arguments, "nombre");
    const std::size_t deleted = std::isfinite(count) && count > 0 ? static_cast<std::size_t>(count) : 0;
    const auto fields = apply_tombstones_journal(deleted, text_argument(arguments, "utilisateur"));
    return CommandAnswer::success(fields ? journal_fields_json(*fields) : Json(nullptr));
}

// {derniere: last entry in chain order or null, utilisateur, action, cible, details,
// maintenant_ms, id} → the entry to store.
CommandAnswer journal_entry_command(const Json& arguments) {
    const JournalFields fields{text_argument(arguments, "utilisateur"), text_argument(arguments, "action"),
                               text_argument(arguments, "cible"), text_argument(arguments, "details")};
    const std::string id = text_argument(arguments, "id");
    if (id.empty()) return CommandAnswer::failure("Identifiant d'entrée de journal manquant.");
    return CommandAnswer::success(journal_entry(json_argument(arguments, "derniere"), fields,
                                                epoch_ms_argument(arguments, "maintenant_ms"), id));
}

// {entrees: all entries, any order} → {intacte, nombre, index (null when intact), message}.
CommandAnswer verify_journal_command(const Json& arguments) {
    const JournalVerification verification = verify_journal(json_argument(arguments, "entrees"));
    return CommandAnswer::success(Json{
        {"intacte", verification.intact},
        {"nombre", verification.count},
        {"index", verification.intact ? Json(nullptr) : Json(verification.broken_at)},
        {"message", journal_verification_message(verification)},
    });
}

// {ms} → "YYYY-MM-DDTHH:MM:SS.mmmZ".
CommandAnswer iso_time_command(const Json& arguments) {
    return CommandAnswer::success(format_iso_utc_ms(epoch_ms_argument(arguments, "ms")));
}

// {octets: 16 random bytes} → a version-4 UUID text.
CommandAnswer uuid_command(const Json& arguments) {
    const auto bytes = random_bytes_argument(arguments, "octets");
    if (!bytes) return CommandAnswer::failure("Octets aléatoires invalides.");
    return CommandAnswer::success(uuid_v4_text(*bytes));
}

}  // namespace

void add_store_commands(std::vector<CommandEntry>& entries) {
    entries.insert(entries.end(), {
        {"identite_enregistrement", save_identity_command},
        {"planifier_enregistrement", plan_save_command},
        {"lire_tombstones", read_tombstones_command},
        {"fusionner_tombstones", merge_tombstones_command},
        {"retirer_tombstone", tombstones_without_command},
        {"planifier_suppression_groupee", plan_bulk_delete_command},
        {"planifier_application_tombstones", plan_apply_tombstones_command},
        {"journal_application_tombstones", apply_tombstones_journal_command},
        {"entree_journal", journal_entry_command},
        {"verifier_journal", verify_journal_command},
        {"heure_iso", iso_time_command},
        {"uuid_v4", uuid_command},
    });
}

}  // namespace bativa::core
