/*
 * Tests the sign-in rules against one fixed table of three accounts: an owner whose identifiant
 * has a non-ASCII letter, an active manager and a revoked collaborator. The unlock and PIN-change
 * tests are tables of cases whose errors show which check fires first when several would fail. The
 * remaining tests cover the account choice, the session at start-up and the PIN input. Positions
 * asserted below are indexes into this array.
 */
#include "store/sign_in_rules.hpp"

#include <gtest/gtest.h>

namespace bativa::core {
namespace {

// The owner, an active manager and a revoked collaborator.
const Json kAccounts = Json::parse(R"([
    {"id": "u-owner", "identifiant": "Maçon", "nom_complet": "Yao Koffi", "role": "proprietaire",
     "sel_hex": "00112233445566778899aabbccddeeff", "pin_hash_hex": "aaaa", "actif": true},
    {"id": "u-paul", "identifiant": "paul", "nom_complet": "Paul Aka", "role": "gestionnaire",
     "sel_hex": "00112233445566778899aabbccddeeff", "pin_hash_hex": "bbbb", "actif": true},
    {"id": "u-awa", "identifiant": "awa", "nom_complet": "Awa Diallo", "role": "lecteur",
     "sel_hex": "00112233445566778899aabbccddeeff", "pin_hash_hex": "cccc", "actif": false}])");

TEST(SignIn, UnlockChecksRunInOrder) {
    struct Case {
        const char* identifiant;
        const char* pin;
        const char* error;  // nullptr: the account is found
        std::size_t account;
    };
    // The first case has a bad PIN too, yet the identifiant refusal wins, so that check runs
    // first. "AWA" exists but is revoked, so it gets the revoked refusal rather than "not found".
    // "  PAUL " is trimmed and matched without case to position 1. "MAÇON" finding "Maçon" shows
    // the case folding also covers the non-ASCII Ç.
    const Case cases[] = {
        {"", "12", "Sélectionnez ou saisissez votre identifiant.", 0},
        {" \t ", "123456", "Sélectionnez ou saisissez votre identifiant.", 0},
        {"paul", "12345", "Saisissez votre code PIN personnel à 6 chiffres.", 0},
        {"paul", "12a456", "Saisissez votre code PIN personnel à 6 chiffres.", 0},
        {"paul", "1234567", "Saisissez votre code PIN personnel à 6 chiffres.", 0},
        {"inconnu", "123456", "Identifiant introuvable sur cet appareil.", 0},
        {"AWA", "123456", "Ce compte a été révoqué par le Propriétaire.", 2},
        {"  PAUL ", "123456", nullptr, 1},
        {"MAÇON", "000000", nullptr, 0},
    };
    for (const auto& c : cases) {
        const UnlockTarget target = find_unlock_account(kAccounts, c.identifiant, c.pin);
        // ASSERT stops the loop when presence differs, so the dereference at the next line never
        // reads an empty optional.
        ASSERT_EQ(target.error.has_value(), c.error != nullptr) << c.identifiant;
        if (c.error) {
            EXPECT_EQ(*target.error, c.error) << c.identifiant;
        } else {
            EXPECT_EQ(target.account, c.account) << c.identifiant;
        }
    }
    // An empty account table gives the not-found refusal, not a crash.
    EXPECT_EQ(find_unlock_account(Json::array(), "paul", "123456").error,
              "Identifiant introuvable sur cet appareil.");
}

TEST(SignIn, PinHashMustEqualTheStoredOne) {
    // An empty optional means accepted. Position 1 stores "bbbb", so another account's hash "aaaa"
    // is refused.
    EXPECT_FALSE(check_unlock_pin(kAccounts[1], "bbbb"));
    EXPECT_EQ(check_unlock_pin(kAccounts[1], "aaaa"), "Code PIN incorrect. Veuillez réessayer.");
    // A hash that could not be computed never matches, even a missing stored hash.
    EXPECT_EQ(check_unlock_pin(Json::parse(R"({"identifiant": "x"})"), ""),
              "Code PIN incorrect. Veuillez réessayer.");
}

TEST(SignIn, PinChangeChecksRunInOrder) {
    struct Case {
        const char* current;
        const char* next;
        const char* confirmation;
        const char* error;  // nullptr: accepted
    };
    // Each row fails only the check it names or a later one. An empty current PIN is refused first
    // even though every field is empty. An empty confirmation is a mismatch. The "same as current"
    // refusal only comes after the confirmation matches.
    const Case cases[] = {
        {"", "", "", "Saisissez votre code PIN actuel à 6 chiffres."},
        {"12345", "654321", "654321", "Saisissez votre code PIN actuel à 6 chiffres."},
        {"123456", "65432", "65432", "Votre nouveau PIN personnel doit comporter exactement 6 chiffres."},
        {"123456", "65432a", "65432a", "Votre nouveau PIN personnel doit comporter exactement 6 chiffres."},
        {"123456", "654321", "654312", "La confirmation du nouveau PIN ne correspond pas."},
        {"123456", "654321", "", "La confirmation du nouveau PIN ne correspond pas."},
        {"123456", "123456", "123456", "Choisissez un PIN personnel différent du PIN actuel."},
        {"123456", "000000", "000000", nullptr},
    };
    for (const auto& c : cases) {
        const auto refusal = pin_change_refusal(c.current, c.next, c.confirmation);
        ASSERT_EQ(refusal.has_value(), c.error != nullptr) << c.current << " " << c.next << " " << c.confirmation;
        if (c.error) {
            EXPECT_EQ(*refusal, c.error);
        }
    }
}

TEST(SignIn, AccountChoiceFollowsTheActiveAccounts) {
    // Positions 0 and 1 are active, so a choice list is shown and it starts on the owner at 0.
    const SignInChoices all = sign_in_choices(kAccounts);
    EXPECT_TRUE(all.choice_list);
    EXPECT_EQ(all.active, (std::vector<std::size_t>{0, 1}));
    EXPECT_EQ(all.start, 0u);
    EXPECT_EQ(sign_in_choice_label(kAccounts[1]), "Paul Aka (paul)");

    // One revoked, one active: a text input on the active account.
    const Json two = Json::array({kAccounts[2], kAccounts[1]});
    // The revoked row comes first, so start is position 1, the active account, not the first row.
    // With a single active account a text input is used.
    const SignInChoices one = sign_in_choices(two);
    EXPECT_FALSE(one.choice_list);
    EXPECT_EQ(one.start, 1u);

    EXPECT_EQ(sign_in_choices(Json::array({kAccounts[2]})).start, 0u);  // none active: the first account
    // An empty table has no start at all.
    EXPECT_FALSE(sign_in_choices(Json::array()).start);
}

TEST(SignIn, SessionNamesAnActiveAccount) {
    // The session entry is matched against `id` ("u-paul"), not against `identifiant`.
    EXPECT_EQ(session_account(kAccounts, "u-paul"), 1u);
    EXPECT_FALSE(session_account(kAccounts, "u-awa"));  // revoked
    EXPECT_FALSE(session_account(kAccounts, "u-gone"));
    EXPECT_FALSE(session_account(kAccounts, ""));
    // Only a JSON boolean counts as active; the text "true" does not.
    EXPECT_FALSE(is_active_account(Json::parse(R"({"actif": "true"})")));
}

TEST(SignIn, PinInputKeepsSixDigitsAndShowsItsStatus) {
    // Non-digits are dropped from "12a3 4-5678", leaving 12345678, and only the first six are
    // kept.
    EXPECT_EQ(keep_pin_digits("12a3 4-5678"), "123456");
    EXPECT_EQ(keep_pin_digits("٣٤"), "");  // only ASCII digits
    EXPECT_TRUE(is_pin("012345"));
    EXPECT_FALSE(is_pin("01234"));
    EXPECT_EQ(pin_status_text(0, PinCheck::Idle), "Saisissez vos 6 chiffres");
    EXPECT_EQ(pin_status_text(4, PinCheck::Idle), "4 / 6 chiffres saisis");
    EXPECT_EQ(pin_status_text(6, PinCheck::Idle), "PIN complet — prêt à déverrouiller");
    // While the hash runs, its text replaces the "complete" text even at six digits.
    EXPECT_EQ(pin_status_text(6, PinCheck::Running), "Vérification sécurisée…");
}

}  // namespace
}  // namespace bativa::core
