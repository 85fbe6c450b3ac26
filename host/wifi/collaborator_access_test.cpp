// The identification routes, joining by invitation, sign-in and first access,
// sign-out and the session check, through the route table without sockets.
#include "wifi/collaborator_access.hpp"

#include <gtest/gtest.h>

#include "wifi/wifi_test_support.hpp"

namespace bativa::wifi {
namespace {

using testing::ApiAnswer;
using testing::hash_of;

// Each test gets a new fixture with its own context, accounts, invitations and test clock; call
// and sign_in go through the route table.
class AccessRoutes : public testing::RouteFixture {};

// The fixture's state answers revision 2 and its structure name.
TEST_F(AccessRoutes, Info) {
    ApiAnswer answer = call("GET", "/api/wifi/info");
    EXPECT_EQ(answer.status, 200);
    EXPECT_EQ(answer.body, Json::parse(R"({"mode_principal":true,"app_nom":"KOLVAR Bativa","app_version":"1.0.1",
        "structure_nom":"Maçonnerie Diallo","revision":2})"));
    // A nomOrganisme that is a number is not text, so the default name is answered.
    push(Json{{"structure", {{"nomOrganisme", 12}}}});
    EXPECT_EQ(call("GET", "/api/wifi/info").body["structure_nom"], "Mon Entreprise");

    // A context built on a new test environment answers other app values, the default structure
    // name and revision 1.
    testing::TestEnvironment fresh_env;
    ServerContext fresh(assets.lookup(), fresh_env.environment);
    const auto fresh_answer = testing::answer_of(route_request(testing::make_request("GET", "/api/wifi/info"), fresh));
    EXPECT_EQ(fresh_answer.body, Json::parse(R"({"mode_principal":true,"app_nom":"KOLVAR","app_version":"1.2.0",
        "structure_nom":"Mon Entreprise","revision":1})"));
}

TEST_F(AccessRoutes, Salt) {
    struct Case {
        std::string query;
        int status;
        Json body;
    };
    const std::string salt(32, 'a');
    // Names are trimmed and lower-cased before the search, so the spaced, upper-case and
    // percent-encoded forms find their accounts, and the x=1 parameter before identifiant is
    // ignored. An empty query looks for the empty name and finds nothing; parti exists but is
    // inactive. The four found accounts share a salt of 32 'a' characters.
    const Case cases[] = {
        {"identifiant=awa", 200, {{"ok", true}, {"sel_hex", salt}, {"a_mot_de_passe", true}, {"premier_acces", false}}},
        {"identifiant=+PATRON+", 200,
         {{"ok", true}, {"sel_hex", salt}, {"a_mot_de_passe", false}, {"premier_acces", false}}},
        {"x=1&identifiant=%C3%A9LODIE", 200,
         {{"ok", true}, {"sel_hex", salt}, {"a_mot_de_passe", true}, {"premier_acces", true}}},
        {"identifiant=%C3%B6mer", 200,
         {{"ok", true}, {"sel_hex", salt}, {"a_mot_de_passe", false}, {"premier_acces", false}}},
        {"identifiant=inconnu", 404,
         {{"ok", false}, {"erreur", "Identifiant collaborateur introuvable sur l'appareil maître."}}},
        {"", 404, {{"ok", false}, {"erreur", "Identifiant collaborateur introuvable sur l'appareil maître."}}},
        {"identifiant=parti", 403, {{"ok", false}, {"erreur", "Ce compte a été révoqué par le Propriétaire."}}},
    };
    // Each unknown name counts as a failed lookup for the test address, and none reaches the
    // limit, since no case answers 429.
    for (const Case& c : cases) {
        const ApiAnswer answer = call("GET", "/api/wifi/salt", nullptr, "", c.query);
        EXPECT_EQ(answer.status, c.status) << c.query;
        EXPECT_EQ(answer.body, c.body) << c.query;
    }
}

TEST_F(AccessRoutes, JoinByInvitation) {
    struct Case {
        std::string code;
        int status;
        std::string message;     // refusals
        std::string identifiant; // successes
        std::string status_after;
    };
    // Cases run in order on one state, so each sees the statuses left by those before it. The two
    // refusals that come after the invitation is found, 555555 and 666666, leave it active.
    const Case cases[] = {
        {"123456", 200, "", "Élodie", "reservee"},
        {" 123456 ", 200, "", "Élodie", "reservee"},
        {"777777", 200, "", "awa", "reservee"},  // expire_le_ms 0 never expires; reservee can be joined again
        {"888888", 200, "", "awa", "reservee"},  // found by identifiant, case ignored
        {"999999", 404, "Code d'invitation introuvable sur l'appareil maître.", "", ""},
        {"", 404, "Code d'invitation introuvable sur l'appareil maître.", "", ""},
        {"222222", 400, "Cette invitation a déjà été utilisée.", "", "consommee"},
        {"333333", 400, "Cette invitation a été annulée.", "", "annulee"},
        {"444444", 400, "Cette invitation de 15 minutes a expiré. Demandez-en une nouvelle au propriétaire.", "",
         "expiree"},
        {"555555", 404, "Compte collaborateur associé introuvable.", "", "active"},
        {"666666", 403, "Ce compte collaborateur a été révoqué.", "", "active"},
    };
    for (const Case& c : cases) {
        const ApiAnswer answer = call("POST", "/api/wifi/rejoindre", Json{{"code", c.code}});
        EXPECT_EQ(answer.status, c.status) << c.code;
        if (c.status != 200) {
            EXPECT_EQ(answer.body, (Json{{"ok", false}, {"erreur", c.message}})) << c.code;
        } else {
            EXPECT_EQ(answer.body["identifiant"], c.identifiant) << c.code;
        }
        // A status is checked only for cases that name one; codes are compared after trimming, as
        // the route does.
        if (c.status_after.empty()) continue;
        for (const Json& invitation : data().invitations) {
            if (invitation["code"] == trim_text(c.code)) {
                EXPECT_EQ(invitation["statut"], c.status_after) << c.code;
            }
        }
    }
    // 123456 was reserved by the first case and still joins, with the full account reply.
    const ApiAnswer elodie = call("POST", "/api/wifi/rejoindre", Json{{"code", "123456"}});
    EXPECT_EQ(elodie.body, (Json{{"ok", true},
                                 {"identifiant", "Élodie"},
                                 {"nom_complet", "Nom operateur"},
                                 {"role", "operateur"},
                                 {"premier_acces", true},
                                 {"a_mot_de_passe", true},
                                 {"sel_hex", std::string(32, 'a')}}));
    // The reservations and the expiry in the table set invitations_changed.
    EXPECT_TRUE(data().invitations_changed);
}

TEST_F(AccessRoutes, JoinRefusesUsedCodeAfterSignInAndMalformedBody) {
    EXPECT_EQ(call("POST", "/api/wifi/rejoindre", Json{{"code", "777777"}}).status, 200);
    // Signing in with the code, even with spaces around it, marks the reserved invitation
    // consommee.
    EXPECT_FALSE(sign_in("awa", {{"code_invite", " 777777 "}}).empty());
    const ApiAnswer again = call("POST", "/api/wifi/rejoindre", Json{{"code", "777777"}});
    EXPECT_EQ(again.status, 400);
    EXPECT_EQ(again.body["erreur"], "Cette invitation a déjà été utilisée.");

    // The body lacks its closing brace, so body_object yields an empty object and the code is the
    // empty text.
    const auto raw = testing::answer_of(
        route_request(testing::make_request("POST", "/api/wifi/rejoindre", "{\"code\":\"123456\""), context));
    EXPECT_EQ(raw.status, 404);  // a body that does not parse is an empty object
}

TEST_F(AccessRoutes, SignInRefusals) {
    struct Case {
        const char* what;
        Json body;
        int status;
        std::string message;
    };
    const std::string first_access_message =
        "Premier accès : vous devez définir votre nouveau mot de passe personnel (6+ caractères) et votre "
        "nouveau PIN à 6 chiffres.";
    // A number under pin_hash_hex reads as the empty default and is refused like a missing PIN.
    // gestion stores a password, so an absent one compares as empty and fails. The first-access
    // case has the right PIN and password but an empty new password hash, so it fails only at the
    // first-access check.
    const Case cases[] = {
        {"unknown name", {{"identifiant", "inconnu"}, {"pin_hash_hex", hash_of('1')}}, 401,
         "Identifiant introuvable sur l'appareil maître."},
        {"empty body", Json::object(), 401, "Identifiant introuvable sur l'appareil maître."},
        {"inactive", {{"identifiant", "parti"}, {"pin_hash_hex", hash_of('1')}}, 403,
         "Ce compte collaborateur a été révoqué par le Propriétaire."},
        {"no PIN", {{"identifiant", "patron"}}, 401, "Code PIN incorrect."},
        {"empty PIN", {{"identifiant", "patron"}, {"pin_hash_hex", ""}}, 401, "Code PIN incorrect."},
        {"wrong PIN", {{"identifiant", "patron"}, {"pin_hash_hex", hash_of('9')}}, 401, "Code PIN incorrect."},
        {"short PIN", {{"identifiant", "patron"}, {"pin_hash_hex", "1111"}}, 401, "Code PIN incorrect."},
        {"PIN not a text", {{"identifiant", "patron"}, {"pin_hash_hex", 1111}}, 401, "Code PIN incorrect."},
        {"wrong password",
         {{"identifiant", "gestion"}, {"pin_hash_hex", hash_of('1')}, {"mot_de_passe_hash_hex", hash_of('9')}}, 401,
         "Mot de passe incorrect."},
        {"missing password", {{"identifiant", "gestion"}, {"pin_hash_hex", hash_of('1')}}, 401,
         "Mot de passe incorrect."},
        {"first access without new values",
         {{"identifiant", "élodie"}, {"pin_hash_hex", hash_of('1')}, {"mot_de_passe_hash_hex", hash_of('3')},
          {"nouveau_sel_hex", "ab"}, {"nouveau_pin_hash_hex", "cd"}, {"nouveau_mdp_hash_hex", ""}},
         400, first_access_message},
    };
    // No refusal may change accounts, create a session or set comptes_changed.
    const Json comptes_before = data().comptes;
    for (const Case& c : cases) {
        const ApiAnswer answer = call("POST", "/api/wifi/login", c.body);
        EXPECT_EQ(answer.status, c.status) << c.what;
        EXPECT_EQ(answer.body, (Json{{"ok", false}, {"erreur", c.message}})) << c.what;
    }
    EXPECT_EQ(data().comptes, comptes_before);
    EXPECT_TRUE(data().sessions.empty());
    EXPECT_FALSE(data().comptes_changed);
}

TEST_F(AccessRoutes, SignInCreatesSession) {
    // patron has no password, so the password hash sent is not checked; the name is trimmed and
    // lower-cased.
    const ApiAnswer answer = call("POST", "/api/wifi/login",
                                  Json{{"identifiant", "  PATRON "},
                                       {"pin_hash_hex", hash_of('1')},
                                       {"mot_de_passe_hash_hex", "ignored"},
                                       {"device_label", "Téléphone d'Awa"}});
    ASSERT_EQ(answer.status, 200);
    const std::string token = answer.body["token"];
    // 32 random bytes give 64 lower-case hexadecimal characters.
    EXPECT_EQ(token.size(), 64u);
    EXPECT_EQ(token.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(answer.body["ok"], true);
    EXPECT_EQ(answer.body["revision"], 2);
    EXPECT_EQ(answer.body["structure"], (Json{{"nomOrganisme", "Maçonnerie Diallo"}}));
    EXPECT_EQ(answer.body["compte"]["id"], "c-prop");
    for (const char* hidden : {"sel_hex", "pin_hash_hex", "mot_de_passe_hash_hex"}) {
        EXPECT_FALSE(answer.body["compte"].contains(hidden)) << hidden;
    }
    ASSERT_EQ(data().sessions.size(), 1u);
    // The session stores the account's own identifiant rather than the typed text, expires
    // 86,400,000 ms after the start time, and keeps its token in full.
    EXPECT_EQ(data().sessions[0], (Json{{"token", token},
                                        {"compte_id", "c-prop"},
                                        {"identifiant", "patron"},
                                        {"nom_complet", "Nom proprietaire"},
                                        {"role", "proprietaire"},
                                        {"device_label", "Téléphone d'Awa"},
                                        {"cree_le_ms", testing::kStartMs},
                                        {"derniere_activite_ms", testing::kStartMs},
                                        {"expire_le_ms", testing::kStartMs + 86400000},
                                        {"revoquee", false}}));

    // Another sign-in gets another token; an account without a role acts as a reader.
    const std::string other = sign_in("ömer");
    EXPECT_NE(other, token);
    // ömer has no role, so effective_role stores lecteur.
    EXPECT_EQ(data().sessions.back()["role"], "lecteur");
}

TEST_F(AccessRoutes, SignInWithoutRandomSourceChangesNothing) {
    // A random source that always fails makes token creation fail after all credential checks
    // passed.
    env.environment->random_bytes = [](std::span<std::uint8_t>) { return false; };
    const Json body = {{"identifiant", "élodie"}, {"pin_hash_hex", hash_of('1')}, {"mot_de_passe_hash_hex", hash_of('3')},
                       {"nouveau_sel_hex", "s"}, {"nouveau_pin_hash_hex", "p"}, {"nouveau_mdp_hash_hex", "m"},
                       {"code_invite", "123456"}};
    const Json comptes_before = data().comptes;
    const ApiAnswer answer = call("POST", "/api/wifi/login", body);
    EXPECT_EQ(answer.status, 500);
    EXPECT_EQ(answer.body, (Json{{"ok", false}, {"erreur", "Générateur aléatoire du système indisponible."}}));
    // élodie's first-access values and invitation 123456 stay unchanged because the token is made
    // before any change.
    EXPECT_EQ(data().comptes, comptes_before);
    EXPECT_EQ(data().invitations[0]["statut"], "active");
    EXPECT_TRUE(data().sessions.empty());
}

TEST_F(AccessRoutes, DeviceLabel) {
    std::string hundred;
    for (int i = 0; i < 100; ++i) hundred += "é";
    std::string eighty;
    for (int i = 0; i < 80; ++i) eighty += "é";
    struct Case {
        Json label;  // null: absent
        std::string stored;
    };
    // 100 characters are cut to 80, counted in characters and not bytes; an empty label is stored
    // empty, and an absent or numeric label gets the default.
    const Case cases[] = {{hundred, eighty}, {"", ""}, {nullptr, "Appareil collaborateur"}, {42, "Appareil collaborateur"}};
    for (const Case& c : cases) {
        Json extra = Json::object();
        if (!c.label.is_null()) extra["device_label"] = c.label;
        ASSERT_FALSE(sign_in("patron", extra).empty());
        EXPECT_EQ(data().sessions.back()["device_label"], c.stored) << c.label;
    }
}

TEST_F(AccessRoutes, FirstAccessReplacesCredentials) {
    const Json body = {{"identifiant", "ÉLODIE"},          {"pin_hash_hex", hash_of('1')},
                       {"mot_de_passe_hash_hex", hash_of('3')}, {"nouveau_sel_hex", std::string(32, 'b')},
                       {"nouveau_pin_hash_hex", hash_of('4')},  {"nouveau_mdp_hash_hex", hash_of('5')},
                       {"code_invite", "123456"}};
    // élodie is on first access, so she signs in with her current PIN and password plus a new salt
    // and hashes, consuming invitation 123456.
    const ApiAnswer answer = call("POST", "/api/wifi/login", body);
    ASSERT_EQ(answer.status, 200);
    EXPECT_EQ(answer.body["compte"]["premier_acces"], false);
    // Index 5 is élodie's account in the fixture list.
    const Json& account = data().comptes[5];
    EXPECT_EQ(account["sel_hex"], std::string(32, 'b'));
    EXPECT_EQ(account["pin_hash_hex"], hash_of('4'));
    EXPECT_EQ(account["mot_de_passe_hash_hex"], hash_of('5'));
    EXPECT_TRUE(data().comptes_changed);
    EXPECT_EQ(data().invitations[0]["statut"], "consommee");
    EXPECT_TRUE(data().invitations_changed);

    // The old credentials no longer sign in; the new ones do, without a first access.
    EXPECT_EQ(call("POST", "/api/wifi/login", body).body["erreur"], "Code PIN incorrect.");
    // The new PIN and password sign in and, with premier_acces now false, no new values are asked
    // for.
    EXPECT_EQ(call("POST", "/api/wifi/login",
                   Json{{"identifiant", "élodie"}, {"pin_hash_hex", hash_of('4')}, {"mot_de_passe_hash_hex", hash_of('5')}})
                  .status,
              200);

    // A snapshot pushed before the pull keeps the new hashes.
    push(testing::test_snapshot());
    EXPECT_EQ(data().comptes[5]["pin_hash_hex"], hash_of('4'));
}

TEST_F(AccessRoutes, SessionCheckRefusals) {
    const std::string token = sign_in("awa");
    struct Case {
        std::string token;
        std::string message;
    };
    // A missing token, an unknown one and a 63-character prefix of a real token are refused alike;
    // only the whole token passes.
    const Case cases[] = {
        {"", "Jeton de session manquant."},
        {std::string(64, '0'), "Session inconnue ou expirée."},
        {token.substr(0, 63), "Session inconnue ou expirée."},
    };
    for (const Case& c : cases) {
        const ApiAnswer answer = call("GET", "/api/wifi/snapshot", nullptr, c.token);
        EXPECT_EQ(answer.status, 401);
        EXPECT_EQ(answer.body, (Json{{"ok", false}, {"erreur", c.message}}));
    }
    EXPECT_EQ(call("GET", "/api/wifi/snapshot", nullptr, token).status, 200);
}

TEST_F(AccessRoutes, SessionIdleLimit) {
    const std::string token = sign_in("awa");
    // Idle for exactly 300,000 ms still passes, since only more than the limit fails, and this
    // check refreshes the activity time.
    env.advance(300000);
    EXPECT_EQ(call("GET", "/api/wifi/snapshot", nullptr, token).status, 200);  // 300,000 ms idle: still valid
    // Measured from the refreshed time, 300,001 ms is over the limit, and the session is marked
    // revoked.
    env.advance(300001);
    const ApiAnswer idle = call("GET", "/api/wifi/snapshot", nullptr, token);
    EXPECT_EQ(idle.status, 401);
    EXPECT_EQ(idle.body["erreur"], "Session expirée après 5 minutes d'inactivité.");
    EXPECT_EQ(data().sessions[0]["revoquee"], true);
    // Once marked, the session reports revocation first, whatever caused it.
    env.advance(1);
    EXPECT_EQ(call("GET", "/api/wifi/snapshot", nullptr, token).body["erreur"],
              "Session révoquée par le Propriétaire.");
}

TEST_F(AccessRoutes, ClockSetBackNeverLengthensASession) {
    struct Case {
        std::uint64_t back_ms;
        int status;
    };
    // Moving the clock back by up to 300,000 ms reads as no idle time; moving it back further
    // reads as the maximum, so the session fails. Example: back 300,001 puts the last activity
    // 300,001 ms ahead of now.
    const Case cases[] = {{1, 200}, {300000, 200}, {300001, 401}, {86400000, 401}};
    for (const Case& c : cases) {
        const std::string token = sign_in("awa");
        // The clock is set directly behind the sign-in instant of this case.
        env.clock->store(env.now() - c.back_ms);
        EXPECT_EQ(active_sessions(data().sessions, env.now()).size(), c.status == 200 ? 1u : 0u) << c.back_ms;
        const ApiAnswer answer = call("GET", "/api/wifi/snapshot", nullptr, token);
        EXPECT_EQ(answer.status, c.status) << c.back_ms;
        if (c.status != 200) {
            EXPECT_EQ(answer.body["erreur"], "Session expirée après 5 minutes d'inactivité.") << c.back_ms;
        }
        // Each case signs out its session and restores the start time, so the next case begins
        // from the same clock.
        call("POST", "/api/wifi/logout", nullptr, token);
        env.clock->store(testing::kStartMs);
    }
}

TEST_F(AccessRoutes, SessionLifetimeLimit) {
    const std::string token = sign_in("awa");
    const std::uint64_t expires = data().sessions[0]["expire_le_ms"];
    // Kept busy every four minutes until the exact expiry instant, which still passes.
    while (env.now() + 240000 < expires) {
        env.advance(240000);
        ASSERT_EQ(call("GET", "/api/wifi/snapshot", nullptr, token).status, 200);
    }
    // The check at exactly expire_le_ms still passes because check_session refuses only after it.
    env.advance(expires - env.now());
    EXPECT_EQ(call("GET", "/api/wifi/snapshot", nullptr, token).status, 200);
    // One millisecond later the session is refused and marked revoked.
    env.advance(1);
    const ApiAnswer expired = call("GET", "/api/wifi/snapshot", nullptr, token);
    EXPECT_EQ(expired.status, 401);
    EXPECT_EQ(expired.body["erreur"], "Session expirée (durée maximale de 24 heures atteinte).");
    EXPECT_EQ(data().sessions[0]["revoquee"], true);
}

TEST_F(AccessRoutes, SessionAccountGoneOrDeactivated) {
    const std::string gone = sign_in("awa");
    const std::string deactivated = sign_in("gestion");
    // Accounts changed without a snapshot (as after a restart that reloaded sessions).
    {
        std::lock_guard lock(context.mutex);
        // Index 2 is awa and index 1 is gestion; the changes are made under the context's lock, as
        // the routes do.
        data().comptes.erase(2);                // awa
        data().comptes[1]["actif"] = false;     // gestion
    }
    const ApiAnswer missing = call("GET", "/api/wifi/snapshot", nullptr, gone);
    EXPECT_EQ(missing.status, 401);
    // A missing account refuses the session without marking it revoked.
    EXPECT_EQ(missing.body["erreur"], "Compte collaborateur introuvable.");
    const ApiAnswer revoked = call("GET", "/api/wifi/snapshot", nullptr, deactivated);
    EXPECT_EQ(revoked.status, 401);
    EXPECT_EQ(revoked.body["erreur"], "Ce compte a été révoqué par le Propriétaire.");
    // The session of the deactivated account, the second one signed in, is marked revoked.
    EXPECT_EQ(data().sessions[1]["revoquee"], true);
}

TEST_F(AccessRoutes, SnapshotWithoutAccountRevokesItsSessions) {
    const std::string phone = sign_in("awa", {{"device_label", "Téléphone"}});
    const std::string tablet = sign_in("awa", {{"device_label", "Tablette"}});
    const std::string owner = sign_in("patron");
    // revoke_token revokes only the session with that token, so the tablet session of the same
    // account stays valid.
    revoke_token(data(), phone);
    EXPECT_EQ(call("GET", "/api/wifi/snapshot", nullptr, phone).body["erreur"], "Session révoquée par le Propriétaire.");
    EXPECT_EQ(call("GET", "/api/wifi/snapshot", nullptr, tablet).status, 200);

    Json snapshot = testing::test_snapshot();
    // Pushing a snapshot with awa inactive revokes awa's remaining session; the check reports
    // revocation, which it tests before the account.
    snapshot["comptes"][2]["actif"] = false;
    push(snapshot);
    EXPECT_EQ(call("GET", "/api/wifi/snapshot", nullptr, tablet).body["erreur"], "Session révoquée par le Propriétaire.");
    EXPECT_EQ(call("GET", "/api/wifi/snapshot", nullptr, owner).status, 200);
    // Removing the first account from the snapshot revokes the owner's session the same way.
    snapshot["comptes"].erase(0);
    push(snapshot);
    EXPECT_EQ(call("GET", "/api/wifi/snapshot", nullptr, owner).body["erreur"], "Session révoquée par le Propriétaire.");
}

TEST_F(AccessRoutes, SignOut) {
    // Signing out with no token still answers ok, and nothing is revoked or written.
    const ApiAnswer anonymous = call("POST", "/api/wifi/logout");
    EXPECT_EQ(anonymous.status, 200);
    EXPECT_EQ(anonymous.body, (Json{{"ok", true}}));
    const std::string token = sign_in("awa");
    EXPECT_EQ(call("POST", "/api/wifi/logout", nullptr, token).body, (Json{{"ok", true}}));
    EXPECT_EQ(data().sessions[0]["revoquee"], true);
    EXPECT_EQ(call("GET", "/api/wifi/snapshot", nullptr, token).body["erreur"], "Session révoquée par le Propriétaire.");
}

TEST_F(AccessRoutes, ActiveSessions) {
    sign_in("awa");
    // awa signs in at the start and patron 1,000 ms later, so their idle times differ by 1,000 ms.
    env.advance(1000);
    sign_in("patron");
    EXPECT_EQ(active_sessions(data().sessions, env.now()).size(), 2u);
    // At now + 299,000, awa has been idle exactly 300,000 ms and both count; at now + 299,001, awa
    // is one over and drops out.
    EXPECT_EQ(active_sessions(data().sessions, env.now() + 300000 - 1000).size(), 2u);
    EXPECT_EQ(active_sessions(data().sessions, env.now() + 300000 - 999).size(), 1u);
    // More than 300,000 ms after patron's sign-in, both sessions are idle.
    EXPECT_EQ(active_sessions(data().sessions, env.now() + 300001).size(), 0u);
    data().sessions[1]["revoquee"] = true;
    // A revoked session is left out whatever its times.
    EXPECT_EQ(active_sessions(data().sessions, env.now()).size(), 1u);
}

}  // namespace
}  // namespace bativa::wifi
