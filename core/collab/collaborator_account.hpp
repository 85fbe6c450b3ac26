#pragma once
// Collaborator accounts made by the owner: the checks of the creation card and of a
// reset of forgotten credentials, and the credentials a first access on the Wi-Fi
// server brings back to the host.
#include <optional>
#include <string>
#include <string_view>

#include "util/json.hpp"

namespace bativa::core {

struct CollaboratorInput {
    std::string_view nom_complet;
    std::string_view identifiant;
    std::string_view mot_de_passe;
    std::string_view pin;
    std::string_view telephone_whatsapp;
};

// Either the refusal, or the values to store: the name and number trimmed, the
// identifiant trimmed and lower-cased.
struct CollaboratorCheck {
    std::optional<std::string> refusal;
    std::string nom_complet;
    std::string identifiant;
    std::string telephone_whatsapp;
};

// A name and an identifiant that are not empty once trimmed, a password of at least 6
// characters (as JavaScript counts them) and a six-digit PIN; then an identifiant that
// no account of `accounts` has, ignoring case.
CollaboratorCheck check_new_collaborator(const CollaboratorInput& input, const Json& accounts);

// New initial credentials for a collaborator who forgot theirs: a password of at least
// 6 characters and a six-digit PIN. Nothing when both are right, else the refusal.
std::optional<std::string> initial_credentials_refusal(std::string_view password, std::string_view pin);

// A collaborator's first access on a collaborator device: the new password and PIN
// that replace the initial ones given by the owner.
struct FirstAccessInput {
    bool has_password = false;          // the account has an initial password
    std::string_view password;          // the initial password typed
    std::string_view pin;               // the initial PIN typed
    std::string_view new_password;
    std::string_view new_password_confirmation;
    std::string_view new_pin;
    std::string_view new_pin_confirmation;
};

// Checks of the new credentials, in order: new password of at least 6 characters
// (as JavaScript counts them), equal to its confirmation, different from the initial
// one when the account has one; new PIN of six digits, equal to its confirmation,
// different from the initial PIN. Nothing when all pass, else the refusal.
std::optional<std::string_view> first_access_refusal(const FirstAccessInput& input);

// What a collaborator device calls itself on the server, from the browser's
// identification string (ignoring case): Android, then iPhone/iPad/iOS, then Windows,
// then Mac, else "Navigateur collaborateur".
std::string_view collaborator_device_label(std::string_view user_agent);

// The stored accounts that a pulled account list changes: an account whose first
// access was done on the server (`premier_acces` true here, false there, same `id`)
// takes the pulled `sel_hex`, `pin_hash_hex`, `mot_de_passe_hash_hex` and
// `premier_acces`; every other field stays the host's (a revocation or a role change
// is never undone), and every other account is left alone. Returns only the changed
// accounts, in stored order.
Json accounts_after_first_access(const Json& stored, const Json& pulled);

}  // namespace bativa::core
