/*
 * Implements the sign-in and PIN rules. These cover PIN format and typing feedback, and which
 * accounts can be chosen or resumed from a session. They also look up the account to unlock,
 * compare its stored PIN hash, and check a PIN change. Accounts are JSON objects read leniently: a
 * missing or wrongly typed field reads as "" or as inactive. Unlocking runs in two steps:
 * find_unlock_account first picks the account, then check_unlock_pin compares a hash computed
 * elsewhere with that account's stored one.
 */
#include "store/sign_in_rules.hpp"

#include "store/identifiant_case.hpp"
#include "util/value.hpp"

namespace bativa::core {
namespace {

bool is_ascii_digit(char c) { return c >= '0' && c <= '9'; }

// The text under `key`, or "" when it is missing or not a text.
std::string text_field(const Json& account, const char* key) {
    if (!account.is_object()) return {};
    const auto found = account.find(key);
    if (found == account.end() || !found->is_string()) return {};
    return found->get<std::string>();
}

}  // namespace

bool is_pin(std::string_view text) {
    // Exactly six ASCII digits: "12345" and "12345a" are both refused.
    if (text.size() != 6) return false;
    for (const char c : text) {
        if (!is_ascii_digit(c)) return false;
    }
    return true;
}

std::string keep_pin_digits(std::string_view typed) {
    std::string digits;
    for (const char c : typed) {
        // Non-digits are skipped and anything after the sixth digit is ignored: "12-34 56789"
        // keeps "123456".
        if (digits.size() == 6) break;
        if (is_ascii_digit(c)) digits += c;
    }
    return digits;
}

std::string pin_status_text(std::size_t digits, PinCheck check) {
    // A running check takes precedence over the digit count.
    if (check == PinCheck::Running) return "Vérification sécurisée…";
    if (digits == 0) return "Saisissez vos 6 chiffres";
    if (digits >= 6) return "PIN complet — prêt à déverrouiller";
    return std::to_string(digits) + " / 6 chiffres saisis";
}

bool is_active_account(const Json& account) {
    if (!account.is_object()) return false;
    const auto found = account.find("actif");
    // Only a boolean true counts: "true" as text or the number 1 leaves the account inactive.
    return found != account.end() && found->is_boolean() && found->get<bool>();
}

SignInChoices sign_in_choices(const Json& accounts) {
    SignInChoices choices;
    if (!accounts.is_array()) return choices;
    for (std::size_t i = 0; i < accounts.size(); ++i) {
        if (is_active_account(accounts[i])) choices.active.push_back(i);
    }
    // A choice list is offered only when more than one account is active.
    choices.choice_list = choices.active.size() > 1;
    if (!choices.active.empty())
        choices.start = choices.active.front();
    else if (!accounts.empty())
        choices.start = 0;
    return choices;
}

std::string sign_in_choice_label(const Json& account) {
    // Missing fields read as "", so an account without either gives " ()".
    return text_field(account, "nom_complet") + " (" + text_field(account, "identifiant") + ")";
}

std::optional<std::size_t> session_account(const Json& accounts, std::string_view session_uid) {
    // An empty uid never matches, even an account whose id is missing and so reads as "".
    if (!accounts.is_array() || session_uid.empty()) return std::nullopt;
    for (std::size_t i = 0; i < accounts.size(); ++i) {
        if (text_field(accounts[i], "id") == session_uid && is_active_account(accounts[i])) return i;
    }
    return std::nullopt;
}

UnlockTarget find_unlock_account(const Json& accounts, std::string_view typed_identifiant,
                                 std::string_view typed_pin) {
    // Both sides are lowercased, so matching ignores case, and the typed identifiant is trimmed
    // first.
    const std::string identifiant = identifiant_lower(trim_js(typed_identifiant));
    if (identifiant.empty()) return {"Sélectionnez ou saisissez votre identifiant.", 0};
    // The identifiant is checked before the PIN. The index is meaningful only when a matching
    // account is named; these refusals carry 0.
    if (!is_pin(typed_pin)) return {"Saisissez votre code PIN personnel à 6 chiffres.", 0};
    if (accounts.is_array()) {
        for (std::size_t i = 0; i < accounts.size(); ++i) {
            // The first matching account decides: if it is revoked, the refusal is returned
            // without looking further.
            if (identifiant_lower(text_field(accounts[i], "identifiant")) != identifiant) continue;
            if (!is_active_account(accounts[i])) return {"Ce compte a été révoqué par le Propriétaire.", i};
            return {std::nullopt, i};
        }
    }
    return {"Identifiant introuvable sur cet appareil.", 0};
}

std::optional<std::string_view> check_unlock_pin(const Json& account, std::string_view computed_hash) {
    // An empty computed hash never unlocks, even for an account whose missing pin_hash_hex reads
    // as "".
    if (!computed_hash.empty() && text_field(account, "pin_hash_hex") == computed_hash) return std::nullopt;
    return "Code PIN incorrect. Veuillez réessayer.";
}

std::optional<std::string_view> pin_change_refusal(std::string_view current_pin, std::string_view new_pin,
                                                   std::string_view confirmation) {
    // Checked in this order, so only the first failing rule is reported: the current PIN's format,
    // the new PIN's format, the confirmation, and then that the new PIN differs.
    if (!is_pin(current_pin)) return "Saisissez votre code PIN actuel à 6 chiffres.";
    if (!is_pin(new_pin)) return "Votre nouveau PIN personnel doit comporter exactement 6 chiffres.";
    if (confirmation != new_pin) return "La confirmation du nouveau PIN ne correspond pas.";
    if (new_pin == current_pin) return "Choisissez un PIN personnel différent du PIN actuel.";
    return std::nullopt;
}

}  // namespace bativa::core
