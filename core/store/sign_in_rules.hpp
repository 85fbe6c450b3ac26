#pragma once
// The pure rules of the host device's PIN sign-in: the PIN input, the account
// choice, the session at start-up and the unlock checks with their messages.
// Accounts are the rows of `comptes` as a JSON array of objects.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "util/json.hpp"

namespace bativa::core {

// Lock reasons and the sign-in screen's line when there is none.
inline constexpr std::string_view kLockReasonStartup =
    "Saisissez votre code PIN à 6 chiffres pour accéder à vos données locales.";
inline constexpr std::string_view kLockReasonManual = "Session verrouillée manuellement.";
inline constexpr std::string_view kLockReasonNone = "Session verrouillée — Déverrouillage local par PIN";

// True when the text is exactly six ASCII digits.
bool is_pin(std::string_view text);

// What the masked PIN input keeps of a typed text: its ASCII digits, at most six.
std::string keep_pin_digits(std::string_view typed);

enum class PinCheck { Idle, Running };

// The status under the PIN input for 0..6 digits typed: "Saisissez vos 6 chiffres",
// "N / 6 chiffres saisis", "PIN complet — prêt à déverrouiller"; while the hash is
// computed "Vérification sécurisée…".
std::string pin_status_text(std::size_t digits, PinCheck check);

// True when the account's `actif` is the boolean true.
bool is_active_account(const Json& account);

struct SignInChoices {
    bool choice_list = false;          // more than one active account: a choice list, else a text input
    std::vector<std::size_t> active;   // positions of the active accounts, in table order
    std::optional<std::size_t> start;  // the first active account, else the first account
};
SignInChoices sign_in_choices(const Json& accounts);

// A choice of the account list: `nom_complet` + " (" + `identifiant` + ")".
std::string sign_in_choice_label(const Json& account);

// At start-up: the position of the account named by the session entry when it is
// an active account, else nothing (the device stays locked).
std::optional<std::size_t> session_account(const Json& accounts, std::string_view session_uid);

// Unlock checks before the PIN hash, in order: empty identifiant (after trimming),
// PIN not six digits, no account with that identifiant ignoring case (revoked ones
// included), account revoked. Either the French refusal or the account's position.
struct UnlockTarget {
    std::optional<std::string_view> error;
    std::size_t account = 0;
};
UnlockTarget find_unlock_account(const Json& accounts, std::string_view typed_identifiant,
                                 std::string_view typed_pin);

// The last check, once Hash(PIN, the account's `sel_hex`) is computed: nothing when
// it equals the account's `pin_hash_hex`, else "Code PIN incorrect. Veuillez
// réessayer.". An empty computed hash (the salt could not be read) never matches.
std::optional<std::string_view> check_unlock_pin(const Json& account, std::string_view computed_hash);

// Checks of a change of one's own PIN before any hash, in order: the current PIN six
// digits, the new PIN six digits, its confirmation equal, the new PIN different from
// the current one. Nothing when all pass, else the French refusal. The current PIN is
// then checked against the account with check_unlock_pin.
std::optional<std::string_view> pin_change_refusal(std::string_view current_pin, std::string_view new_pin,
                                                   std::string_view confirmation);

}  // namespace bativa::core
