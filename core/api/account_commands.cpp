// Commands of accounts and sign-in: salts, the credential hash driven in chunks (a
// Web Worker keeps the state between calls), roles, the PIN input and the account
// choice, the unlock checks, the session at start-up and the idle watch.
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "api/command_groups.hpp"
#include "api/store_arguments.hpp"
#include "crypto/credential_hash.hpp"
#include "crypto/pbkdf2_state_json.hpp"
#include "store/idle_lock.hpp"
#include "store/role_permissions.hpp"
#include "store/sign_in_rules.hpp"

namespace bativa::core {
namespace {

constexpr const char* kBadSalt = "Sel invalide.";

Json optional_text(const std::optional<std::string_view>& text) {
    return text ? Json(std::string(*text)) : Json(nullptr);
}

// {octets: 16 random bytes} → `sel_hex`, 32 lower-case hexadecimal characters.
CommandAnswer new_salt_command(const Json& arguments) {
    const auto bytes = random_bytes_argument(arguments, "octets");
    if (!bytes) return CommandAnswer::failure("Octets aléatoires invalides.");
    return CommandAnswer::success(new_salt_hex(*bytes));
}

// {role} → {peutEcrire, peutSupprimer, peutGererEquipe, peutGererParametres, peutVoirAudit}.
CommandAnswer permissions_command(const Json& arguments) {
    const Permissions p = permissions_for_role(text_argument(arguments, "role"));
    return CommandAnswer::success(Json{{"peutEcrire", p.peutEcrire},
                                       {"peutSupprimer", p.peutSupprimer},
                                       {"peutGererEquipe", p.peutGererEquipe},
                                       {"peutGererParametres", p.peutGererParametres},
                                       {"peutVoirAudit", p.peutVoirAudit}});
}

// {role} → "Propriétaire", "Gestionnaire", "Opérateur" or "Lecteur".
CommandAnswer role_label_command(const Json& arguments) {
    return CommandAnswer::success(std::string(role_label(text_argument(arguments, "role"))));
}

// {secret, sel_hex} → the state of a credential hash started (no iteration run yet).
CommandAnswer hash_start_command(const Json& arguments) {
    const auto state = credential_hash_start(text_argument(arguments, "secret"), text_argument(arguments, "sel_hex"));
    if (!state) return CommandAnswer::failure(kBadSalt);
    return CommandAnswer::success(pbkdf2_state_json(*state));
}

// {etat, iterations: 1..1 000 000 per call} → {termine: false, etat} while iterations
// remain, then {termine: true, hash: 64 hexadecimal characters}.
CommandAnswer hash_step_command(const Json& arguments) {
    std::optional<Pbkdf2State> state = pbkdf2_state_from_json(json_argument(arguments, "etat"));
    if (!state) return CommandAnswer::failure("État de calcul invalide.");
    const double asked = number_argument(arguments, "iterations", kPbkdf2ChunkIterations);
    const double bounded = std::isfinite(asked) ? std::clamp(std::trunc(asked), 1.0, 1000000.0) : 1.0;
    if (!pbkdf2_run(*state, static_cast<std::uint32_t>(bounded)))
        return CommandAnswer::success(Json{{"termine", false}, {"etat", pbkdf2_state_json(*state)}});
    return CommandAnswer::success(Json{{"termine", true}, {"hash", credential_hash_finish(*state)}});
}

// {saisie} → what the masked PIN input keeps of it: its ASCII digits, at most six.
CommandAnswer pin_digits_command(const Json& arguments) {
    return CommandAnswer::success(keep_pin_digits(text_argument(arguments, "saisie")));
}

// {chiffres: digits typed, verification: true while the hash runs} → the status under the PIN input.
CommandAnswer pin_status_command(const Json& arguments) {
    const double digits = number_argument(arguments, "chiffres");
    const std::size_t count = std::isfinite(digits) ? static_cast<std::size_t>(std::clamp(digits, 0.0, 6.0)) : 0;
    return CommandAnswer::success(
        pin_status_text(count, flag_argument(arguments, "verification") ? PinCheck::Running : PinCheck::Idle));
}

// {comptes} → {liste: a choice list (else a text input), actifs: [{index, libelle}] of
// the active accounts in table order, depart: the account the screen starts on or null}.
CommandAnswer sign_in_choices_command(const Json& arguments) {
    const Json& accounts = json_argument(arguments, "comptes");
    const SignInChoices choices = sign_in_choices(accounts);
    Json active = Json::array();
    for (const std::size_t i : choices.active)
        active.push_back(Json{{"index", i}, {"libelle", sign_in_choice_label(accounts[i])}});
    return CommandAnswer::success(Json{{"liste", choices.choice_list},
                                       {"actifs", std::move(active)},
                                       {"depart", choices.start ? Json(*choices.start) : Json(nullptr)}});
}

// {comptes, identifiant, pin} → {erreur: the first refusal or null, index: the account's
// position in `comptes` when there is none, else null}. Checks run before the PIN
// hash, in their order.
CommandAnswer unlock_target_command(const Json& arguments) {
    const UnlockTarget target = find_unlock_account(json_argument(arguments, "comptes"),
                                                    text_argument(arguments, "identifiant"),
                                                    text_argument(arguments, "pin"));
    return CommandAnswer::success(Json{{"erreur", optional_text(target.error)},
                                       {"index", target.error ? Json(nullptr) : Json(target.account)}});
}

// {compte, hash} → null when the computed hash is the account's PIN hash, else the refusal.
CommandAnswer check_pin_command(const Json& arguments) {
    return CommandAnswer::success(
        optional_text(check_unlock_pin(json_argument(arguments, "compte"), text_argument(arguments, "hash"))));
}

// {pin_actuel, nouveau_pin, confirmation} → null when a change of one's own PIN may go
// on to the hash of the current PIN, else the first refusal.
CommandAnswer pin_change_command(const Json& arguments) {
    return CommandAnswer::success(optional_text(pin_change_refusal(text_argument(arguments, "pin_actuel"),
                                                                   text_argument(arguments, "nouveau_pin"),
                                                                   text_argument(arguments, "confirmation"))));
}

// {comptes, session} → the position of the active account named by the session entry, or null.
CommandAnswer session_account_command(const Json& arguments) {
    const auto position = session_account(json_argument(arguments, "comptes"), text_argument(arguments, "session"));
    return CommandAnswer::success(position ? Json(*position) : Json(nullptr));
}

DeviceKind device_argument(const Json& arguments) {
    return text_argument(arguments, "appareil") == "collaborateur" ? DeviceKind::Collaborator : DeviceKind::Host;
}

// {appareil: "hote" | "collaborateur", derniere_activite_ms, maintenant_ms} → the lock
// message when the inactivity limit is reached, else null.
CommandAnswer idle_check_command(const Json& arguments) {
    return CommandAnswer::success(optional_text(idle_check(device_argument(arguments),
                                                           epoch_ms_argument(arguments, "derniere_activite_ms"),
                                                           epoch_ms_argument(arguments, "maintenant_ms"))));
}

// {appareil, masque_le_ms, maintenant_ms} → the lock message when the window stayed
// hidden for the limit or more, else null.
CommandAnswer visible_again_command(const Json& arguments) {
    return CommandAnswer::success(optional_text(visible_again_check(device_argument(arguments),
                                                                    epoch_ms_argument(arguments, "masque_le_ms"),
                                                                    epoch_ms_argument(arguments, "maintenant_ms"))));
}

}  // namespace

void add_account_commands(std::vector<CommandEntry>& entries) {
    entries.insert(entries.end(), {
        {"nouveau_sel", new_salt_command},
        {"permissions_role", permissions_command},
        {"libelle_role", role_label_command},
        {"hash_identifiant_debut", hash_start_command},
        {"hash_identifiant_etape", hash_step_command},
        {"chiffres_pin", pin_digits_command},
        {"etat_pin", pin_status_command},
        {"choix_connexion", sign_in_choices_command},
        {"compte_deverrouillage", unlock_target_command},
        {"controle_pin", check_pin_command},
        {"controle_changement_pin", pin_change_command},
        {"compte_de_session", session_account_command},
        {"controle_inactivite", idle_check_command},
        {"controle_retour_visible", visible_again_command},
    });
}

}  // namespace bativa::core
