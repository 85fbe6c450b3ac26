/*
 * Checks and merges for collaborator accounts. The creation check trims and lower-cases the typed
 * values before testing them against the stored account list. The credential checks return the
 * first French refusal that applies. The device label is picked from a lower-cased browser string.
 * accounts_after_first_access pairs stored and pulled accounts by id and carries over only the
 * first-access credentials. Malformed JSON is skipped rather than refused: a non-array list or a
 * non-object entry is passed over.
 */
#include "collab/collaborator_account.hpp"

#include <unordered_map>

#include "store/identifiant_case.hpp"
#include "store/sign_in_rules.hpp"
#include "util/utf8.hpp"
#include "util/value.hpp"

namespace bativa::core {
namespace {

// Shared by all three credential checks. Length goes through utf16_length, so "éèàçôû" counts six
// characters although it is twelve UTF-8 bytes.
constexpr std::size_t kPasswordMinimum = 6;

// A missing key reads as empty text instead of failing the lookup.
std::string text_of(const Json& object, const char* key) {
    const auto found = object.find(key);
    return found == object.end() ? std::string() : value_text(*found);
}

// Only a real JSON boolean counts. A missing key, the text "true" or the number 1 make this false
// for both expected values, so such an account is neither pending nor done.
bool flag_is(const Json& object, const char* key, bool expected) {
    const auto found = object.find(key);
    return found != object.end() && found->is_boolean() && found->get<bool>() == expected;
}

}  // namespace

CollaboratorCheck check_new_collaborator(const CollaboratorInput& input, const Json& accounts) {
    CollaboratorCheck check;
    // The trimmed values are filled in before any check, so even a refused check returns them; a
    // blank identifiant comes back as "".
    check.nom_complet = trim_js(input.nom_complet);
    check.identifiant = identifiant_lower(trim_js(input.identifiant));
    check.telephone_whatsapp = trim_js(input.telephone_whatsapp);
    // Every field check runs before the duplicate search, so a missing field is reported first.
    // The password is measured untrimmed, unlike the other fields.
    if (check.nom_complet.empty() || check.identifiant.empty() ||
        utf16_length(input.mot_de_passe) < kPasswordMinimum || !is_pin(input.pin)) {
        check.refusal = "Saisissez le nom complet, l'identifiant, un mot de passe initial (6 caractères min.) et un "
                        "PIN initial à 6 chiffres.";
        return check;
    }
    if (accounts.is_array()) {
        for (const Json& account : accounts) {
            // Non-object entries are skipped; the stored identifiant is compared through
            // same_identifiant as stored, so "Chef" stored blocks " chef" typed.
            if (account.is_object() && same_identifiant(text_of(account, "identifiant"), check.identifiant)) {
                check.refusal = "Cet identifiant existe déjà sur cet appareil.";
                return check;
            }
        }
    }
    return check;
}

std::optional<std::string> initial_credentials_refusal(std::string_view password, std::string_view pin) {
    // Both must hold for no refusal; either failing gives the same single message.
    if (utf16_length(password) >= kPasswordMinimum && is_pin(pin)) return std::nullopt;
    return "Saisissez un nouveau mot de passe initial (6 caractères min.) et un nouveau PIN initial à 6 chiffres.";
}

std::optional<std::string_view> first_access_refusal(const FirstAccessInput& input) {
    if (utf16_length(input.new_password) < kPasswordMinimum)
        return "Votre nouveau mot de passe personnel doit contenir au moins 6 caractères.";
    if (input.new_password != input.new_password_confirmation)
        return "La confirmation du nouveau mot de passe ne correspond pas.";
    // The password must differ from the initial one only when the account has one. The PIN check
    // two lines down always compares with the initial PIN.
    if (input.has_password && input.new_password == input.password)
        return "Choisissez un mot de passe différent du mot de passe initial.";
    if (!is_pin(input.new_pin)) return "Votre nouveau PIN personnel doit comporter exactement 6 chiffres.";
    if (input.new_pin != input.new_pin_confirmation) return "La confirmation du nouveau PIN ne correspond pas.";
    if (input.new_pin == input.pin) return "Choisissez un PIN personnel différent du PIN initial.";
    return std::nullopt;
}

std::string_view collaborator_device_label(std::string_view user_agent) {
    std::string lower(user_agent);
    for (char& c : lower) {
        // Only ASCII letters are lowered; other bytes, including UTF-8 sequences, are left as they
        // are.
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    const auto has = [&lower](std::string_view part) { return lower.find(part) != std::string::npos; };
    // Order decides ties: Android is tested before Windows, so an agent naming both is Android.
    // iPhone/iPad come before "mac", because their agents contain "like Mac OS X".
    if (has("android")) return "Téléphone / Tablette Android";
    if (has("iphone") || has("ipad") || has("ios")) return "iPhone / iPad";
    if (has("windows")) return "Ordinateur Windows";
    if (has("mac")) return "Ordinateur Mac";
    return "Navigateur collaborateur";
}

Json accounts_after_first_access(const Json& stored, const Json& pulled) {
    std::unordered_map<std::string, const Json*> by_id;
    if (pulled.is_array())
        for (const Json& account : pulled)
            if (account.is_object()) by_id.emplace(text_of(account, "id"), &account);
    Json changed = Json::array();
    if (!stored.is_array()) return changed;
    for (const Json& account : stored) {
        // Only stored accounts still awaiting their first access are candidates; the owner's
        // account, with no such flag, never is.
        if (!account.is_object() || !flag_is(account, "premier_acces", true)) continue;
        const auto found = by_id.find(text_of(account, "id"));
        // The pulled copy must exist and say false as a boolean. A pulled account still true, or
        // absent, leaves the stored one untouched.
        if (found == by_id.end() || !flag_is(*found->second, "premier_acces", false)) continue;
        // Starts from the stored copy, so role, actif, phone and every other field stay the
        // host's.
        Json updated = account;
        for (const char* key : {"sel_hex", "pin_hash_hex", "mot_de_passe_hash_hex"}) {
            const auto value = found->second->find(key);
            // A key missing from the pulled account keeps the stored value instead of being
            // erased.
            if (value != found->second->end()) updated[key] = *value;
        }
        updated["premier_acces"] = false;
        changed.push_back(std::move(updated));
    }
    return changed;
}

}  // namespace bativa::core
