// Commands of the Wi-Fi collaboration on the host device: invitations (code, link,
// message, list, check by hand), collaborator accounts, the changes pulled from the
// Wi-Fi server and the snapshot pushed to it. Clock and random values come from the
// page.
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "api/command_groups.hpp"
#include "api/store_arguments.hpp"
#include "catalogue/catalogue.hpp"
#include "collab/collaborator_account.hpp"
#include "collab/edit_merge.hpp"
#include "collab/invitation.hpp"
#include "collab/invitation_list.hpp"
#include "collab/pulled_mutation.hpp"
#include "collab/snapshot.hpp"

namespace bativa::core {
namespace {

// 1 to 16 whole numbers 0..2^32−1 under `key`; nothing otherwise.
std::optional<std::vector<std::uint32_t>> random_values_argument(const Json& arguments, const char* key) {
    const Json& list = json_argument(arguments, key);
    if (!list.is_array() || list.empty() || list.size() > 16) return std::nullopt;
    std::vector<std::uint32_t> values;
    for (const Json& item : list) {
        if (!item.is_number_integer()) return std::nullopt;
        const std::int64_t value = item.get<std::int64_t>();
        if (value < 0 || value > 0xFFFFFFFFLL) return std::nullopt;
        values.push_back(static_cast<std::uint32_t>(value));
    }
    return values;
}

// {compte, base, aleas: 1..16 values 0..2^32−1, maintenant_ms, liste} → the invitation.
CommandAnswer new_invitation_command(const Json& arguments) {
    const auto values = random_values_argument(arguments, "aleas");
    if (!values) return CommandAnswer::failure("Valeurs aléatoires invalides.");
    const std::string base = text_argument(arguments, "base");
    return CommandAnswer::success(make_invitation({json_argument(arguments, "compte"), base, *values,
                                                   epoch_ms_argument(arguments, "maintenant_ms"),
                                                   json_argument(arguments, "liste")}));
}

// {base, code} → the joining link.
CommandAnswer joining_link_command(const Json& arguments) {
    return CommandAnswer::success(joining_link(text_argument(arguments, "base"), text_argument(arguments, "code")));
}

// {invitation, nom_wifi, proprietaire, decalage_minutes: local time − UTC at the expiry} → the message.
CommandAnswer invitation_message_command(const Json& arguments) {
    const double offset = number_argument(arguments, "decalage_minutes");
    const int minutes = std::isfinite(offset) ? static_cast<int>(std::fmax(-1440.0, std::fmin(1440.0, offset))) : 0;
    const std::string wifi = text_argument(arguments, "nom_wifi");
    const std::string owner = text_argument(arguments, "proprietaire");
    return CommandAnswer::success(invitation_message(json_argument(arguments, "invitation"), {wifi, owner, minutes}));
}

// {liste, invitation} → the list with the invitation first, at most 30.
CommandAnswer add_invitation_command(const Json& arguments) {
    return CommandAnswer::success(
        with_invitation_first(json_argument(arguments, "liste"), json_argument(arguments, "invitation")));
}

// {locales, recues} → the local list with the server's further statuses taken in.
CommandAnswer merge_invitations_command(const Json& arguments) {
    return CommandAnswer::success(
        merge_invitation_lists(json_argument(arguments, "locales"), json_argument(arguments, "recues")));
}

std::string_view outcome_name(CodeCheckOutcome outcome) {
    switch (outcome) {
        case CodeCheckOutcome::NotSixDigits: return "format";
        case CodeCheckOutcome::Unknown: return "introuvable";
        case CodeCheckOutcome::Cancelled: return "annulee";
        case CodeCheckOutcome::Used: return "consommee";
        case CodeCheckOutcome::Expired: return "expiree";
        case CodeCheckOutcome::Valid: break;
    }
    return "valide";
}

// {saisie, liste, maintenant_ms} → {resultat, message, liste: the list to store or
// null, journal: INVITATION_VALIDEE or null}.
CommandAnswer check_code_command(const Json& arguments) {
    const CodeCheck check = check_invitation_code(text_argument(arguments, "saisie"), json_argument(arguments, "liste"),
                                                  epoch_ms_argument(arguments, "maintenant_ms"));
    return CommandAnswer::success(Json{
        {"resultat", outcome_name(check.outcome)},
        {"message", check.message},
        {"liste", check.list},
        {"journal", check.journal ? journal_fields_json(*check.journal) : Json(nullptr)},
    });
}

// {nom_complet, identifiant, mot_de_passe, pin, telephone_whatsapp, comptes} →
// {erreur: the refusal or null, nom_complet, identifiant, telephone_whatsapp}.
CommandAnswer check_collaborator_command(const Json& arguments) {
    const std::string name = text_argument(arguments, "nom_complet");
    const std::string identifiant = text_argument(arguments, "identifiant");
    const std::string password = text_argument(arguments, "mot_de_passe");
    const std::string pin = text_argument(arguments, "pin");
    const std::string telephone = text_argument(arguments, "telephone_whatsapp");
    const CollaboratorCheck check =
        check_new_collaborator({name, identifiant, password, pin, telephone}, json_argument(arguments, "comptes"));
    return CommandAnswer::success(Json{
        {"erreur", check.refusal ? Json(*check.refusal) : Json(nullptr)},
        {"nom_complet", check.nom_complet},
        {"identifiant", check.identifiant},
        {"telephone_whatsapp", check.telephone_whatsapp},
    });
}

// {mot_de_passe, pin} → null when they may become a collaborator's new initial credentials.
CommandAnswer check_initial_credentials_command(const Json& arguments) {
    const auto refusal =
        initial_credentials_refusal(text_argument(arguments, "mot_de_passe"), text_argument(arguments, "pin"));
    return CommandAnswer::success(refusal ? Json(*refusal) : Json(nullptr));
}

// {a_mot_de_passe, mot_de_passe, pin, nouveau_mot_de_passe, confirmation_mot_de_passe,
// nouveau_pin, confirmation_pin} → null when a first access may go on to the hashes,
// else the first refusal.
CommandAnswer first_access_check_command(const Json& arguments) {
    const std::string password = text_argument(arguments, "mot_de_passe");
    const std::string pin = text_argument(arguments, "pin");
    const std::string new_password = text_argument(arguments, "nouveau_mot_de_passe");
    const std::string password_confirmation = text_argument(arguments, "confirmation_mot_de_passe");
    const std::string new_pin = text_argument(arguments, "nouveau_pin");
    const std::string pin_confirmation = text_argument(arguments, "confirmation_pin");
    const auto refusal = first_access_refusal({
        flag_argument(arguments, "a_mot_de_passe"), password, pin, new_password, password_confirmation, new_pin, pin_confirmation,
    });
    return CommandAnswer::success(refusal ? Json(std::string(*refusal)) : Json(nullptr));
}

// {navigateur: the browser's identification string} → the device label sent to the server.
CommandAnswer device_label_command(const Json& arguments) {
    return CommandAnswer::success(std::string(collaborator_device_label(text_argument(arguments, "navigateur"))));
}

// {stockes, recus} → the stored accounts to write back after a first access on the server.
CommandAnswer first_access_command(const Json& arguments) {
    return CommandAnswer::success(
        accounts_after_first_access(json_argument(arguments, "stockes"), json_argument(arguments, "recus")));
}

// {mutation} → {action: "enregistrer", table, fiche, utilisateur} | {action: "supprimer",
// table, id, utilisateur} | {action: "ignorer", journal}.
CommandAnswer pulled_mutation_command(const Json& arguments) {
    const PulledMutation pulled = read_pulled_mutation(json_argument(arguments, "mutation"));
    switch (pulled.action) {
        case PulledAction::Save:
            return CommandAnswer::success(Json{
                {"action", "enregistrer"}, {"table", pulled.table}, {"fiche", pulled.record}, {"utilisateur", pulled.user}});
        case PulledAction::Delete:
            return CommandAnswer::success(Json{
                {"action", "supprimer"}, {"table", pulled.table}, {"id", pulled.id}, {"utilisateur", pulled.user}});
        case PulledAction::Skip: break;
    }
    return CommandAnswer::success(Json{{"action", "ignorer"}, {"journal", journal_fields_json(pulled.skipped)}});
}

// The module of `table`, or null for a table that is no module's.
const ModuleDefinition* module_argument(const Json& arguments) {
    return module_by_table(text_argument(arguments, "table"));
}

CommandAnswer unknown_table(const Json& arguments) {
    return CommandAnswer::failure("Table inconnue : " + text_argument(arguments, "table"));
}

// {table, base, valeurs} → {field: its value in `base`} for each field the edit changed.
CommandAnswer changed_fields_command(const Json& arguments) {
    const ModuleDefinition* module = module_argument(arguments);
    if (module == nullptr) return unknown_table(arguments);
    return CommandAnswer::success(
        changed_fields(*module, json_argument(arguments, "base"), json_argument(arguments, "valeurs")));
}

// {table, actuel, valeurs, base: changed fields → base values} →
// {resultat: "fusion" | "conflit", fiche, pris: keys, conflits: keys}.
CommandAnswer merge_edit_command(const Json& arguments) {
    const ModuleDefinition* module = module_argument(arguments);
    if (module == nullptr) return unknown_table(arguments);
    EditMerge merge = merge_edit(*module, json_argument(arguments, "actuel"), json_argument(arguments, "valeurs"),
                                 json_argument(arguments, "base"));
    return CommandAnswer::success(Json{
        {"resultat", merge.outcome == EditMergeOutcome::Merged ? "fusion" : "conflit"},
        {"fiche", std::move(merge.record)},
        {"pris", merge.taken},
        {"conflits", merge.clashes},
    });
}

// {table, actuel, vu} → true when the record moved since the delete saw it.
CommandAnswer changed_since_command(const Json& arguments) {
    const ModuleDefinition* module = module_argument(arguments);
    if (module == nullptr) return unknown_table(arguments);
    return CommandAnswer::success(
        changed_since(*module, json_argument(arguments, "actuel"), json_argument(arguments, "vu")));
}

// {table, fiche} → the record's `id` and module fields only.
CommandAnswer module_fields_command(const Json& arguments) {
    const ModuleDefinition* module = module_argument(arguments);
    if (module == nullptr) return unknown_table(arguments);
    return CommandAnswer::success(module_fields_only(*module, json_argument(arguments, "fiche")));
}

// {mutation, erreur} → the journal entry of a change given up after repeated failures.
CommandAnswer abandoned_mutation_command(const Json& arguments) {
    return CommandAnswer::success(journal_fields_json(
        abandoned_mutation_journal(json_argument(arguments, "mutation"), text_argument(arguments, "erreur"))));
}

// {tables, comptes, invitations_stockees, invitations_memoire, tombstones, structure} →
// the snapshot as JSON text.
CommandAnswer snapshot_command(const Json& arguments) {
    return CommandAnswer::success(build_snapshot({
        json_argument(arguments, "tables"),
        json_argument(arguments, "comptes"),
        json_argument(arguments, "invitations_stockees"),
        json_argument(arguments, "invitations_memoire"),
        json_argument(arguments, "tombstones"),
        json_argument(arguments, "structure"),
    }));
}

}  // namespace

void add_collab_commands(std::vector<CommandEntry>& entries) {
    entries.insert(entries.end(), {
        {"nouvelle_invitation", new_invitation_command},
        {"lien_invitation", joining_link_command},
        {"message_invitation", invitation_message_command},
        {"ajouter_invitation", add_invitation_command},
        {"fusionner_invitations", merge_invitations_command},
        {"controler_code_invitation", check_code_command},
        {"controle_collaborateur", check_collaborator_command},
        {"controle_acces_initiaux", check_initial_credentials_command},
        {"controle_premier_acces", first_access_check_command},
        {"libelle_appareil_collaborateur", device_label_command},
        {"comptes_apres_premier_acces", first_access_command},
        {"lire_mutation_tiree", pulled_mutation_command},
        {"journal_mutation_abandonnee", abandoned_mutation_command},
        {"instantane_wifi", snapshot_command},
        {"champs_modifies", changed_fields_command},
        {"fusionner_modification", merge_edit_command},
        {"modifiee_depuis", changed_since_command},
        {"champs_du_module", module_fields_command},
    });
}

}  // namespace bativa::core
