/*
 * Table-driven tests of the collaborator account rules. Each feeds inputs to one function and
 * checks the exact French refusal or the returned values. kAccounts is the existing list the
 * creation check searches. The first-access test builds a stored and a pulled list that disagree
 * on purpose in several ways, so that exactly one account may come back changed.
 */
#include "collab/collaborator_account.hpp"

#include <gtest/gtest.h>

#include <utility>

namespace bativa::core {
namespace {

// "Chef" is stored capitalised so that a lower-case " chef" typed later shows that identifiants
// clash ignoring case.
const Json kAccounts = Json::parse(R"([
  {"id": "o", "identifiant": "Chef", "role": "proprietaire", "actif": true},
  {"id": "p", "identifiant": "paul", "role": "operateur", "actif": true, "premier_acces": true}
])");

TEST(CollaboratorAccount, CreationChecksEveryFieldThenTheIdentifiantIgnoringCase) {
    const std::string missing =
        "Saisissez le nom complet, l'identifiant, un mot de passe initial (6 caractères min.) et un PIN initial à 6 "
        "chiffres.";
    const std::string taken = "Cet identifiant existe déjà sur cet appareil.";
    // Each row gives the input, the refusal expected (none for acceptance) and the identifiant the
    // check returns, which is set even when refused.
    const struct {
        CollaboratorInput input;
        std::optional<std::string> refusal;
        const char* identifiant;
    } cases[] = {
        {{"Jean Kaya", "  Jean.K ", "secret", "123456", " +242 06 1 "}, std::nullopt, "jean.k"},
        {{"Éric", "ÉRIC", "éèàçù!", "000000", ""}, std::nullopt, "éric"},
        {{"  ", "jean", "secret", "123456", ""}, missing, "jean"},
        {{"Jean", " ", "secret", "123456", ""}, missing, ""},
        {{"Jean", "jean", "court", "123456", ""}, missing, "jean"},
        {{"Jean", "jean", "secret", "12345", ""}, missing, "jean"},
        {{"Jean", "jean", "secret", "12345a", ""}, missing, "jean"},
        {{"Paul", "PAUL", "secret", "123456", ""}, taken, "paul"},
        {{"Chef bis", " chef", "secret", "123456", ""}, taken, "chef"},
        // A missing field is reported before a duplicate.
        {{"Paul", "paul", "", "123456", ""}, missing, "paul"},
    };
    // Refused rows still compare the identifiant: " " yields "", "PAUL" yields "paul", and "ÉRIC"
    // yields "éric", so lower-casing reaches accented letters too.
    for (const auto& c : cases) {
        const CollaboratorCheck check = check_new_collaborator(c.input, kAccounts);
        EXPECT_EQ(check.refusal, c.refusal) << c.input.identifiant;
        EXPECT_EQ(check.identifiant, c.identifiant) << c.input.identifiant;
    }
    // Passing {} gives no accounts to clash with, so only trimming is observed: the name and phone
    // lose their outer spaces.
    const CollaboratorCheck ok = check_new_collaborator({" Jean Kaya ", "jean", "secret", "123456", " +242 06 1 "}, {});
    EXPECT_EQ(ok.nom_complet, "Jean Kaya");
    EXPECT_EQ(ok.telephone_whatsapp, "+242 06 1");
}

TEST(CollaboratorAccount, NewInitialCredentialsNeedSixCharactersAndSixDigits) {
    EXPECT_EQ(initial_credentials_refusal("secret", "654321"), std::nullopt);
    // A short password, a five-digit PIN and an empty PIN each give a refusal.
    for (const auto& [password, pin] : {std::pair{"court", "654321"}, {"secret", "65432"}, {"secret", ""}})
        EXPECT_TRUE(initial_credentials_refusal(password, pin)) << password << " " << pin;
}

TEST(CollaboratorAccount, AFirstAccessBringsOnlyTheCredentials) {
    // Stored versus pulled: the owner has no premier_acces flag, so its different hashes are
    // ignored. Paul is true here and false there, so he takes s1/h1/m1 but stays lecteur, inactive
    // and "+242". Jean is already false here, Koffi is still true there, and "inconnu" has no
    // stored match, so all three are skipped.
    const Json stored = Json::parse(R"([
      {"id": "o", "identifiant": "chef", "role": "proprietaire", "actif": true, "sel_hex": "s-owner-new",
       "pin_hash_hex": "h-owner-new"},
      {"id": "p", "identifiant": "paul", "role": "lecteur", "actif": false, "premier_acces": true,
       "sel_hex": "s0", "pin_hash_hex": "h0", "mot_de_passe_hash_hex": "m0", "telephone_whatsapp": "+242"},
      {"id": "j", "identifiant": "jean", "role": "operateur", "actif": true, "premier_acces": false,
       "sel_hex": "sj", "pin_hash_hex": "hj", "mot_de_passe_hash_hex": "mj"},
      {"id": "k", "identifiant": "koffi", "role": "operateur", "actif": true, "premier_acces": true,
       "sel_hex": "sk", "pin_hash_hex": "hk", "mot_de_passe_hash_hex": "mk"}
    ])");
    // The server's copy: the owner's PIN before a change made here, Paul revoked here
    // and turned lecteur but still active there, Jean personalised long ago, Koffi not yet.
    const Json pulled = Json::parse(R"([
      {"id": "o", "identifiant": "chef", "role": "proprietaire", "actif": true, "sel_hex": "s-owner-old",
       "pin_hash_hex": "h-owner-old"},
      {"id": "p", "identifiant": "paul", "role": "operateur", "actif": true, "premier_acces": false,
       "sel_hex": "s1", "pin_hash_hex": "h1", "mot_de_passe_hash_hex": "m1", "telephone_whatsapp": "x"},
      {"id": "j", "identifiant": "jean", "role": "gestionnaire", "actif": true, "premier_acces": false,
       "sel_hex": "old", "pin_hash_hex": "old", "mot_de_passe_hash_hex": "old"},
      {"id": "k", "identifiant": "koffi", "actif": true, "premier_acces": true, "sel_hex": "sk"},
      {"id": "inconnu", "identifiant": "intrus", "role": "proprietaire", "actif": true, "premier_acces": false}
    ])");
    const Json changed = accounts_after_first_access(stored, pulled);
    // Only Paul comes back, with premier_acces now false and every non-credential field from the
    // stored side.
    EXPECT_EQ(changed, Json::parse(R"([
      {"id": "p", "identifiant": "paul", "role": "lecteur", "actif": false, "premier_acces": false,
       "sel_hex": "s1", "pin_hash_hex": "h1", "mot_de_passe_hash_hex": "m1", "telephone_whatsapp": "+242"}
    ])"));
    // A pulled value that is not an array finds no match; a stored value that is not an array
    // returns an empty array at once.
    EXPECT_EQ(accounts_after_first_access(stored, Json(nullptr)), Json::array());
    EXPECT_EQ(accounts_after_first_access(Json("x"), pulled), Json::array());
}

TEST(CollaboratorAccount, FirstAccessChecksTheNewCredentialsInOrder) {
    struct Case {
        bool has_password;
        const char* new_password;
        const char* password_confirmation;
        const char* new_pin;
        const char* pin_confirmation;
        const char* refusal;
    };
    // The initial password is "initial1" and the initial PIN "246810".
    const Case cases[] = {
        {true, "court", "court", "x", "y", "Votre nouveau mot de passe personnel doit contenir au moins 6 caractères."},
        {true, "éèàçôû", "éèàçôx", "", "", "La confirmation du nouveau mot de passe ne correspond pas."},
        {true, "initial1", "initial1", "", "", "Choisissez un mot de passe différent du mot de passe initial."},
        {false, "initial1", "initial1", "12345", "12345",
         "Votre nouveau PIN personnel doit comporter exactement 6 chiffres."},
        {true, "personnel", "personnel", "12345a", "12345a",
         "Votre nouveau PIN personnel doit comporter exactement 6 chiffres."},
        {true, "personnel", "personnel", "135790", "135791", "La confirmation du nouveau PIN ne correspond pas."},
        {true, "personnel", "personnel", "246810", "246810", "Choisissez un PIN personnel différent du PIN initial."},
        {true, "personnel", "personnel", "135790", "135790", nullptr},
        {false, "éèàçôû", "éèàçôû", "135790", "135790", nullptr},  // six characters, twelve bytes
    };
    // Every case types the initial password "initial1" and PIN "246810". A has_password of false
    // lets "initial1" be reused as the new password and still reach the PIN checks.
    for (const Case& c : cases) {
        const auto refusal = first_access_refusal(
            {c.has_password, "initial1", "246810", c.new_password, c.password_confirmation, c.new_pin,
             c.pin_confirmation});
        SCOPED_TRACE(c.new_password);
        if (c.refusal == nullptr) {
            // The streamed text is evaluated only when the expectation fails, so *refusal is read
            // only when a refusal exists.
            EXPECT_FALSE(refusal) << *refusal;
        } else {
            // ASSERT keeps the dereference below from meeting an empty optional. On failure it
            // ends the whole test, so later rows are not run.
            ASSERT_TRUE(refusal);
            EXPECT_EQ(*refusal, c.refusal);
        }
    }
}

TEST(CollaboratorAccount, DeviceLabelFollowsTheBrowserInItsOrder) {
    // The second agent names both Android and Windows and must read as Android. The iPhone and
    // iPad agents contain "like Mac OS X" yet must not read as Mac.
    const std::pair<const char*, const char*> cases[] = {
        {"Mozilla/5.0 (Linux; ANDROID 13; SM-A145F) Chrome/120", "Téléphone / Tablette Android"},
        {"Mozilla/5.0 (Linux; Android 10; Windows-like) Safari", "Téléphone / Tablette Android"},
        {"Mozilla/5.0 (iPhone; CPU iPhone OS 17_0 like Mac OS X)", "iPhone / iPad"},
        {"Mozilla/5.0 (iPad; CPU OS 16_6 like Mac OS X)", "iPhone / iPad"},
        {"Mozilla/5.0 (Windows NT 10.0; Win64; x64) Chrome/120", "Ordinateur Windows"},
        {"Mozilla/5.0 (Macintosh; Intel Mac OS X 14_0)", "Ordinateur Mac"},
        {"Mozilla/5.0 (X11; Linux x86_64) Chrome/120", "Navigateur collaborateur"},
        {"", "Navigateur collaborateur"},
    };
    for (const auto& [agent, label] : cases) EXPECT_EQ(collaborator_device_label(agent), label) << agent;
}

}  // namespace
}  // namespace bativa::core
