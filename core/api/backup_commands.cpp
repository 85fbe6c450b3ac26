// Commands of the backup file, the synchronisation package and the conflict dialog.
// Byte strings cross as Base64 texts: a backup's encrypted bytes run to megabytes.
#include <string>
#include <string_view>
#include <vector>

#include "api/command_groups.hpp"
#include "api/store_arguments.hpp"
#include "backup/backup_file.hpp"
#include "backup/backup_reminder.hpp"
#include "backup/conflict_resolution.hpp"
#include "backup/sync_package.hpp"
#include "store/iso_time.hpp"
#include "store/journal_chain.hpp"
#include "util/base64.hpp"

namespace bativa::core {
namespace {

std::string bytes_text(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

std::optional<Bytes> base64_argument(const Json& arguments, const char* key) {
    const auto decoded = base64_decode_lenient(text_argument(arguments, key));
    if (!decoded) return std::nullopt;
    return Bytes(decoded->begin(), decoded->end());
}

// {tables: {table: rows}, structure, journal: entries, maintenant_ms} → {charge: payload
// text, nom_fichier}.
CommandAnswer backup_payload_command(const Json& arguments) {
    const std::int64_t now = epoch_ms_argument(arguments, "maintenant_ms");
    return CommandAnswer::success(Json{
        {"charge", backup_payload_text(json_argument(arguments, "tables"), json_argument(arguments, "structure"),
                                       json_argument(arguments, "journal"), now)},
        {"nom_fichier", backup_file_name(now)},
    });
}

// {sel, iv, donnees: Base64} → the envelope file's bytes in Base64.
CommandAnswer backup_envelope_command(const Json& arguments) {
    const auto salt = base64_argument(arguments, "sel");
    const auto iv = base64_argument(arguments, "iv");
    const auto data = base64_argument(arguments, "donnees");
    if (!salt || !iv || !data) return CommandAnswer::failure("Échec de la sauvegarde.");
    return CommandAnswer::success(base64_encode(backup_envelope_text(*salt, *iv, *data)));
}

// {texte: the file} → {sel, iv, donnees: Base64, iterations}, or the one restore refusal.
CommandAnswer read_envelope_command(const Json& arguments) {
    const auto found = arguments.find("texte");
    if (found == arguments.end() || !found->is_string()) return CommandAnswer::failure(std::string(kBackupInvalid));
    const auto envelope = read_backup_envelope(found->get_ref<const std::string&>());
    if (!envelope) return CommandAnswer::failure(std::string(kBackupInvalid));
    return CommandAnswer::success(Json{
        {"sel", base64_encode(bytes_text(envelope->salt))},
        {"iv", base64_encode(bytes_text(envelope->iv))},
        {"donnees", base64_encode(bytes_text(envelope->data))},
        {"iterations", envelope->iterations},
    });
}

// {charge: decrypted payload text, utilisateur} → {tables: [{table, lignes}], structure
// (object or null), exporte_le, journal (the restore entry), journal_fichier (null for an
// older file without journal, else {entrees, intacte, index}: its entries and whether its
// chain verifies, with the first bad index), message}, or the one restore refusal.
CommandAnswer plan_restore_command(const Json& arguments) {
    auto plan = plan_restore(text_argument(arguments, "charge"), text_argument(arguments, "utilisateur"));
    if (!plan) return CommandAnswer::failure(std::string(kBackupInvalid));
    Json tables = Json::array();
    for (RestoreTable& table : plan->tables)
        tables.push_back({{"table", table.table}, {"lignes", std::move(table.rows)}});
    Json file_journal = nullptr;
    if (plan->file_journal) {
        const JournalVerification verification = verify_journal(*plan->file_journal);
        file_journal = Json{{"entrees", std::move(*plan->file_journal)},
                            {"intacte", verification.intact},
                            {"index", verification.broken_at}};
    }
    return CommandAnswer::success(Json{
        {"tables", std::move(tables)},
        {"structure", plan->structure ? *plan->structure : Json(nullptr)},
        {"exporte_le", plan->exported_at},
        {"journal", journal_fields_json(plan->journal)},
        {"journal_fichier", std::move(file_journal)},
        {"message", plan->message},
    });
}

// {derniere: ISO time of the last backup ("" when none), maintenant_ms, fiches: whether
// the device holds records} → the dashboard's reminder, "" when none is due.
CommandAnswer backup_reminder_command(const Json& arguments) {
    const Json& has_records = json_argument(arguments, "fiches");
    return CommandAnswer::success(backup_reminder(text_argument(arguments, "derniere"),
                                                  epoch_ms_argument(arguments, "maintenant_ms"),
                                                  has_records.is_boolean() && has_records.get<bool>()));
}

// {fichier: the file's journal entries, appareil: the device's} → {remplace, entrees,
// du_fichier, de_l_appareil, index, message}: the journal a restore leaves (see
// restored_journal).
CommandAnswer restored_journal_command(const Json& arguments) {
    RestoredJournal restored =
        restored_journal(json_argument(arguments, "fichier"), json_argument(arguments, "appareil"));
    return CommandAnswer::success(Json{
        {"remplace", restored.replaced},
        {"entrees", std::move(restored.entries)},
        {"du_fichier", restored.from_file},
        {"de_l_appareil", restored.from_device},
        {"index", restored.broken_at},
        {"message", restored.message},
    });
}

// {tables: {table: rows}, tombstones, appareil, maintenant_ms} → {contenu: package text,
// nom_fichier}.
CommandAnswer sync_package_command(const Json& arguments) {
    const std::int64_t now = epoch_ms_argument(arguments, "maintenant_ms");
    return CommandAnswer::success(Json{
        {"contenu", sync_package_text(json_argument(arguments, "tables"), json_argument(arguments, "tombstones"),
                                      text_argument(arguments, "appareil"), now)},
        {"nom_fichier", sync_package_file_name(now)},
    });
}

// {texte} → {tombstones, tables: [{table, lignes}]}, or "Fichier de synchronisation invalide.".
CommandAnswer read_package_command(const Json& arguments) {
    const auto package = read_sync_package(text_argument(arguments, "texte"));
    if (!package) return CommandAnswer::failure(std::string(kPackageInvalid));
    Json tables = Json::array();
    for (const PackageTable& table : package->tables) tables.push_back({{"table", table.table}, {"lignes", table.rows}});
    return CommandAnswer::success(Json{{"tombstones", package->tombstones}, {"tables", std::move(tables)}});
}

// {table, locales, recues} → {ecritures, ajouts, remplacements, conflits}.
CommandAnswer merge_package_command(const Json& arguments) {
    TableMerge merge = merge_package_table(text_argument(arguments, "table"), json_argument(arguments, "locales"),
                                           json_argument(arguments, "recues"));
    return CommandAnswer::success(Json{
        {"ecritures", std::move(merge.writes)},
        {"ajouts", merge.added},
        {"remplacements", merge.replaced},
        {"conflits", std::move(merge.conflicts)},
    });
}

// {table, id, local, distant, devise} → {module, fiche, version_locale, version_distante,
// lignes: [{cle, libelle, local, distant, different}]}.
CommandAnswer compare_conflict_command(const Json& arguments) {
    const ConflictComparison comparison =
        compare_conflict(text_argument(arguments, "table"), text_argument(arguments, "id"),
                         json_argument(arguments, "local"), json_argument(arguments, "distant"),
                         text_argument(arguments, "devise"));
    Json rows = Json::array();
    for (const ComparisonRow& row : comparison.rows)
        rows.push_back({{"cle", row.key}, {"libelle", row.label}, {"local", row.local}, {"distant", row.distant},
                        {"different", row.differs}});
    return CommandAnswer::success(Json{
        {"module", comparison.module},
        {"fiche", comparison.short_id},
        {"version_locale", comparison.local_version},
        {"version_distante", comparison.distant_version},
        {"lignes", std::move(rows)},
    });
}

// {table, id, local, distant, choix: "local" | "distant", maintenant_ms, op_uuid,
// utilisateur} → {fiche, journal, message}.
CommandAnswer resolve_conflict_command(const Json& arguments) {
    const std::string choice = text_argument(arguments, "choix");
    if (choice != "local" && choice != "distant") return CommandAnswer::failure("Choix de version invalide.");
    const std::string op_uuid = text_argument(arguments, "op_uuid");
    if (op_uuid.empty()) return CommandAnswer::failure("Identifiant d'enregistrement manquant.");
    ConflictResolution resolution = resolve_conflict(
        text_argument(arguments, "table"), text_argument(arguments, "id"), json_argument(arguments, "local"),
        json_argument(arguments, "distant"), choice == "local" ? ConflictChoice::KeepLocal : ConflictChoice::TakeDistant,
        format_iso_utc_ms(epoch_ms_argument(arguments, "maintenant_ms")), op_uuid,
        text_argument(arguments, "utilisateur"));
    return CommandAnswer::success(Json{
        {"fiche", std::move(resolution.record)},
        {"journal", journal_fields_json(resolution.journal)},
        {"message", resolution.message},
    });
}

}  // namespace

void add_backup_commands(std::vector<CommandEntry>& entries) {
    entries.insert(entries.end(), {
        {"charge_sauvegarde", backup_payload_command},
        {"enveloppe_sauvegarde", backup_envelope_command},
        {"lire_enveloppe_sauvegarde", read_envelope_command},
        {"planifier_restauration", plan_restore_command},
        {"journal_restaure", restored_journal_command},
        {"rappel_sauvegarde", backup_reminder_command},
        {"paquet_sync", sync_package_command},
        {"lire_paquet_sync", read_package_command},
        {"fusionner_table_paquet", merge_package_command},
        {"comparer_conflit", compare_conflict_command},
        {"resoudre_conflit", resolve_conflict_command},
    });
}

}  // namespace bativa::core
