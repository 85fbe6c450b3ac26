// The snapshot route, mutations (roles, versions, conflicts, idempotence, tombstones),
// snapshot application with the replay of queued changes, and the pull.
#include "wifi/shared_data.hpp"

#include "wifi/collaborator_access.hpp"

#include <gtest/gtest.h>

#include "wifi/wifi_test_support.hpp"

namespace bativa::wifi {
namespace {

using testing::ApiAnswer;

// Default register for the helpers; the fixture's snapshot holds record r1 here at version 3.
constexpr const char* kTable = "chantiers_maconnerie";

// Each test starts from the fixture's pushed test snapshot at revision 2, with four sessions
// signed in, the manager's first.
class SharedData : public testing::RouteFixture {
protected:
    void SetUp() override {
        RouteFixture::SetUp();
        manager = sign_in("gestion");
        operator_token = sign_in("awa");
        reader = sign_in("lecteur1");
        no_role = sign_in("ömer");
    }

    // Sends an upsert as the manager. Keys of extra, such as base_version or force, are copied to
    // the top level of the body, and the HTTP status goes to status when one is given.
    Json upsert(const std::string& op, Json record, Json extra = Json::object(), int* status = nullptr,
                const std::string& table = kTable) {
        Json body = {{"type", "upsert"}, {"table", table}, {"op_uuid", op}, {"record", std::move(record)}};
        for (auto& [key, value] : extra.items()) body[key] = value;
        return mutate(manager, body, status);
    }

    Json erase(const std::string& op, const std::string& id, int* status = nullptr) {
        return mutate(manager, Json{{"type", "delete"}, {"table", kTable}, {"op_uuid", op}, {"id", id}}, status);
    }

    // Reads through to_json, so it sees exactly what the store would write out; a missing table
    // gives null.
    Json table(const std::string& name = kTable) { return data().tables.to_json()[name]; }

    // Linear scan of the default table; gives null when the id is absent.
    Json stored(const std::string& id) {
        for (const Json& record : table()) {
            if (record["id"] == id) return record;
        }
        return nullptr;
    }

    std::string manager;
    std::string operator_token;
    std::string reader;
    std::string no_role;  // an account without a role: it acts as a reader
};

constexpr const char* kTableRefused =
    "Table non autorisée : seules les fiches des cinq registres peuvent être modifiées.";

// The route must return exactly six keys, each equal to the matching part of the pushed snapshot,
// with the signed-in account in its public view.
TEST_F(SharedData, SnapshotRoute) {
    const ApiAnswer answer = call("GET", "/api/wifi/snapshot", nullptr, reader);
    ASSERT_EQ(answer.status, 200);
    const Json snapshot = testing::test_snapshot();
    EXPECT_EQ(answer.body["ok"], true);
    EXPECT_EQ(answer.body["revision"], 2);
    EXPECT_EQ(answer.body["structure"], snapshot["structure"]);
    EXPECT_EQ(answer.body["tables"], snapshot["tables"]);
    EXPECT_EQ(answer.body["tombstones"], snapshot["tombstones"]);
    EXPECT_EQ(answer.body["compte"], public_view(snapshot["comptes"][3]));
    EXPECT_EQ(answer.body.size(), 6u);

    // The cached texts follow every change.
    upsert("op-1", {{"id", "r2"}, {"nom", "Mur"}});
    erase("op-2", "r1");
    const Json after = call("GET", "/api/wifi/snapshot", nullptr, reader).body;
    // Two mutations raise the revision from 2 to 4; the table keeps only r2, and the tombstones
    // hold the snapshot's one plus the one for r1.
    EXPECT_EQ(after["revision"], 4);
    EXPECT_EQ(after["tables"], data().tables.to_json());
    EXPECT_EQ(after["tables"][kTable].size(), 1u);
    EXPECT_EQ(after["tombstones"].size(), 2u);
}

// Every case must be refused with the plain error shape, and the checks after the loop prove that
// none of them changed the tables, accounts, queue, applied op_uuids or revision.
TEST_F(SharedData, MutationRefusals) {
    struct Case {
        const char* what;
        std::string* token;
        Json body;
        int status;
        std::string message;
    };
    const Case cases[] = {
        {"reader writes", &reader, {{"type", "upsert"}, {"table", kTable}, {"op_uuid", "a"}, {"record", {{"id", "x"}}}},
         403, "Rôle Lecteur : accès strictement en lecture seule."},
        {"account without a role writes", &no_role,
         {{"type", "upsert"}, {"table", kTable}, {"op_uuid", "a"}, {"record", {{"id", "x"}}}}, 403,
         "Rôle Lecteur : accès strictement en lecture seule."},
        {"operator deletes", &operator_token, {{"type", "delete"}, {"table", kTable}, {"op_uuid", "a"}, {"id", "r1"}},
         403, "Rôle Opérateur : suppression réservée au Gestionnaire ou au Propriétaire."},
        {"no table", &manager, {{"type", "upsert"}, {"op_uuid", "a"}, {"record", {{"id", "x"}}}}, 400,
         "Paramètres de mutation incomplets (table/op_uuid)."},
        {"no op_uuid", &manager, {{"type", "upsert"}, {"table", kTable}, {"record", {{"id", "x"}}}}, 400,
         "Paramètres de mutation incomplets (table/op_uuid)."},
        {"op_uuid not a text", &manager, {{"type", "upsert"}, {"table", kTable}, {"op_uuid", 5}, {"record", {{"id", "x"}}}},
         400, "Paramètres de mutation incomplets (table/op_uuid)."},
        {"unknown type", &manager, {{"type", "patch"}, {"table", kTable}, {"op_uuid", "a"}}, 400,
         "Type de mutation inconnu."},
        {"record not an object", &manager, {{"type", "upsert"}, {"table", kTable}, {"op_uuid", "a"}, {"record", "x"}},
         400, "Enregistrement manquant."},
        {"record without id", &manager, {{"type", "upsert"}, {"table", kTable}, {"op_uuid", "a"}, {"record", {{"nom", "x"}}}},
         400, "Identifiant d'enregistrement manquant."},
        {"record with empty id", &manager, {{"type", "upsert"}, {"table", kTable}, {"op_uuid", "a"}, {"record", {{"id", ""}}}},
         400, "Identifiant d'enregistrement manquant."},
        {"delete without id", &manager, {{"type", "delete"}, {"table", kTable}, {"op_uuid", "a"}}, 400,
         "Identifiant à supprimer manquant."},
        {"no session", nullptr, {{"type", "upsert"}, {"table", kTable}, {"op_uuid", "a"}, {"record", {{"id", "x"}}}}, 401,
         "Jeton de session manquant."},
        {"operator raises an account", &operator_token,
         {{"type", "upsert"}, {"table", "comptes"}, {"op_uuid", "a"}, {"record", {{"id", "c-oper"}, {"role", "proprietaire"}}}},
         400, kTableRefused},
        {"manager deletes the journal", &manager, {{"type", "delete"}, {"table", "journal"}, {"op_uuid", "a"}, {"id", "j1"}},
         400, kTableRefused},
        {"settings", &manager, {{"type", "upsert"}, {"table", "parametres"}, {"op_uuid", "a"}, {"record", {{"id", "x"}}}},
         400, kTableRefused},
        {"meta", &manager, {{"type", "upsert"}, {"table", "meta"}, {"op_uuid", "a"}, {"record", {{"id", "x"}}}}, 400,
         kTableRefused},
        {"register name in capitals", &manager,
         {{"type", "upsert"}, {"table", "CHANTIERS_MACONNERIE"}, {"op_uuid", "a"}, {"record", {{"id", "x"}}}}, 400,
         kTableRefused},
    };
    const Json tables_before = data().tables.to_json();
    const Json comptes_before = data().comptes;
    for (const Case& c : cases) {
        int status = 0;
        // A null token is sent as an empty one, which the session check refuses as missing.
        const Json answer = mutate(c.token != nullptr ? *c.token : std::string(), c.body, &status);
        EXPECT_EQ(status, c.status) << c.what;
        EXPECT_EQ(answer, (Json{{"ok", false}, {"erreur", c.message}})) << c.what;
    }
    EXPECT_EQ(data().tables.to_json(), tables_before);
    EXPECT_EQ(data().comptes, comptes_before);
    EXPECT_TRUE(data().queue.empty());
    EXPECT_TRUE(data().applied_op_uuids.empty());
    EXPECT_EQ(data().revision, 2u);
}

// All three bodies end as an empty object. One is cut short, one nests 100000 arrays, and one is
// otherwise complete but nests its record 600 levels deep, so even its table and op_uuid are lost
// and the route reports them missing.
TEST_F(SharedData, MalformedOrTooDeepBodyIsAnEmptyObject) {
    for (const std::string& body : {std::string("{\"type\":"), std::string(100000, '[') + std::string(100000, ']'),
                                    "{\"type\":\"upsert\",\"table\":\"t\",\"op_uuid\":\"x\",\"record\":{\"id\":\"a\",\"v\":" +
                                        std::string(600, '[') + std::string(600, ']') + "}}"}) {
        // Goes through route_request directly, because a malformed text cannot be built as a Json
        // for the mutate helper.
        const auto answer = testing::answer_of(
            route_request(testing::make_request("POST", "/api/wifi/mutate", body, manager), context));
        EXPECT_EQ(answer.status, 400);
        EXPECT_EQ(answer.body["erreur"], "Paramètres de mutation incomplets (table/op_uuid).");
    }
}

TEST_F(SharedData, UpsertStampsAndQueues) {
    // Moves the clock 1234 ms past the fixture's start, which shows up as 1.234 seconds in both
    // stamps.
    env.advance(1234);
    int status = 0;
    // The client's version 99, est_formation true and cree_le x are all overwritten by the
    // server's stamps.
    const Json answer = upsert("op-new", {{"id", "r2"}, {"nom", "Dalle"}, {"version_enregistrement", 99},
                                          {"est_formation", true}, {"cree_le", "x"}},
                               Json::object(), &status);
    ASSERT_EQ(status, 200);
    const Json expected = {{"id", "r2"},
                           {"nom", "Dalle"},
                           {"version_enregistrement", 1},
                           {"op_uuid", "op-new"},
                           {"cree_le", "2026-01-01T00:00:01.234Z"},
                           {"modifie_le", "2026-01-01T00:00:01.234Z"},
                           {"est_formation", false}};
    // Revision 3 is the fixture's 2 plus this one mutation.
    EXPECT_EQ(answer, (Json{{"ok", true}, {"record", expected}, {"revision", 3}}));
    EXPECT_EQ(table().back(), expected);
    ASSERT_EQ(data().queue.size(), 1u);
    EXPECT_EQ(data().queue[0], (Json{{"op_uuid", "op-new"}, {"type", "upsert"}, {"table", kTable},
                                     {"record", expected}, {"utilisateur", "gestion"}}));
    EXPECT_EQ(data().applied_op_uuids.back(), "op-new");

    // An existing record keeps its creation time; the stored record is the one sent, not a merge.
    const Json updated = upsert("op-upd", {{"id", "r1"}, {"autre", 1}});
    EXPECT_EQ(updated["record"]["cree_le"], "2025-12-01T08:00:00.000Z");
    EXPECT_FALSE(updated["record"].contains("nom"));
    // r1 was at version 3, so with no base_version it becomes 4.
    EXPECT_EQ(updated["record"]["version_enregistrement"], 4);
    EXPECT_EQ(table().front()["id"], "r1");  // replaced in place
}

// The cases are independent because each starts with a pull and a push of the test snapshot, and
// each gets its own op_uuid so that none is answered as a repeat.
TEST_F(SharedData, VersionsAndConflicts) {
    struct Case {
        const char* what;
        std::string id;
        Json extra;
        int status;
        std::uint64_t version;  // stored after a success
    };
    const Case cases[] = {
        {"no base on version 3", "r1", Json::object(), 200, 4},
        {"base 2 on version 3", "r1", {{"base_version", 2}}, 409, 3},
        {"base 2 forced", "r1", {{"base_version", 2}, {"force", true}}, 200, 4},
        {"force not literally true", "r1", {{"base_version", 2}, {"force", "true"}}, 409, 3},
        {"base 3 on version 3", "r1", {{"base_version", 3}}, 200, 4},
        {"base 7 on version 3", "r1", {{"base_version", 7}}, 200, 8},
        {"base -1 counts as none", "r1", {{"base_version", -1}}, 200, 4},
        {"base 2.5 counts as none", "r1", {{"base_version", 2.5}}, 200, 4},
        {"base 7 on a new record", "r9", {{"base_version", 7}}, 200, 1},
        {"largest base stays the largest version", "r1", {{"base_version", UINT64_MAX}}, 200, UINT64_MAX},
    };
    int n = 0;
    for (const Case& c : cases) {
        pull_mutations(data(), env.now());  // the host took the changes…
        push(testing::test_snapshot());     // …and sends r1 back at version 3
        int status = 0;
        const Json answer = upsert("op-" + std::to_string(++n), {{"id", c.id}}, c.extra, &status);
        EXPECT_EQ(status, c.status) << c.what;
        const Json record = stored(c.id);
        // After a 409, r1 must still hold 3, and a record that was never stored reads as 0.
        EXPECT_EQ(record.is_null() ? 0 : record["version_enregistrement"].get<std::uint64_t>(),
                  c.status == 200 ? c.version : (c.id == "r1" ? 3u : 0u))
            << c.what;
        if (c.status != 409) continue;
        // A conflict answer carries the stored record as it came from the snapshot, together with
        // the current revision.
        EXPECT_EQ(answer, (Json{{"ok", false},
                                {"conflict", true},
                                {"erreur", "Conflit de version : cette fiche a été modifiée ailleurs."},
                                {"current", testing::test_snapshot()["tables"][kTable][0]},
                                {"revision", data().revision}}))
            << c.what;
    }
}

// The first try conflicts (base 1 under stored 3), so op-x is neither remembered nor queued; sent
// again with force it applies and gets max(1, 3) + 1 = 4.
TEST_F(SharedData, RefusedOperationCanBeSentAgain) {
    int status = 0;
    upsert("op-x", {{"id", "r1"}}, {{"base_version", 1}}, &status);
    EXPECT_EQ(status, 409);
    EXPECT_TRUE(data().applied_op_uuids.empty());
    EXPECT_TRUE(data().queue.empty());
    const Json forced = upsert("op-x", {{"id", "r1"}}, {{"base_version", 1}, {"force", true}}, &status);
    EXPECT_EQ(status, 200);
    EXPECT_EQ(forced["record"]["version_enregistrement"], 4);
}

TEST_F(SharedData, SameOperationAppliedOnce) {
    const Json first = upsert("op-same", {{"id", "r2"}, {"nom", "A"}});
    const Json second = upsert("op-same", {{"id", "r2"}, {"nom", "B"}});
    // The repeat returns the first call's revision and leaves the record and queue as the first
    // call left them.
    EXPECT_EQ(second, (Json{{"ok", true}, {"idempotent", true}, {"revision", first["revision"]}}));
    EXPECT_EQ(stored("r2")["nom"], "A");
    EXPECT_EQ(data().queue.size(), 1u);
    // Idempotence comes before the type is even looked at.
    EXPECT_EQ(mutate(manager, Json{{"type", "autre"}, {"table", kTable}, {"op_uuid", "op-same"}})["idempotent"], true);
}

TEST_F(SharedData, AppliedListKeepsTheLastThousand) {
    // Ids cycle from r0 to r6, so only the op_uuids matter. After 1001 upserts op-0 has been
    // dropped, so it is applied again and its trim drops op-1, leaving op-2 first, while op-500 is
    // still known.
    for (int i = 0; i < 1001; ++i) upsert("op-" + std::to_string(i), {{"id", "r" + std::to_string(i % 7)}});
    EXPECT_EQ(data().applied_op_uuids.size(), 1000u);
    EXPECT_EQ(data().applied_op_uuids.front(), "op-1");
    EXPECT_EQ(data().applied_op_uuids.back(), "op-1000");
    EXPECT_FALSE(upsert("op-0", {{"id", "again"}}).contains("idempotent"));  // dropped, so applied again
    EXPECT_EQ(data().applied_op_uuids.front(), "op-2");
    EXPECT_EQ(upsert("op-500", {{"id", "again"}})["idempotent"], true);
    // Deletes do not shorten the list; the next upsert does.
    erase("del-a", "x");
    erase("del-b", "y");
    // 1000 plus the two deletes, which append without trimming; the next upsert's trim brings the
    // list back to 1000.
    EXPECT_EQ(data().applied_op_uuids.size(), 1002u);
    upsert("op-last", {{"id", "z"}});
    EXPECT_EQ(data().applied_op_uuids.size(), 1000u);
}

TEST_F(SharedData, DeleteAndTombstones) {
    // 5 ms past the clock start appears as .005 in deleted_at.
    env.advance(5);
    int status = 0;
    const Json answer = erase("op-del", "r1", &status);
    EXPECT_EQ(status, 200);
    // Revision 3 is the fixture's 2 plus the delete.
    EXPECT_EQ(answer, (Json{{"ok", true}, {"revision", 3}}));
    EXPECT_TRUE(stored("r1").is_null());
    const Json expected_tombstone = {{"table", kTable}, {"id", "r1"}, {"deleted_at", "2026-01-01T00:00:00.005Z"},
                                     {"deleted_by", "gestion"}};
    EXPECT_EQ(data().tombstones.value().back(), expected_tombstone);
    EXPECT_EQ(data().queue.back(), (Json{{"op_uuid", "op-del"}, {"type", "delete"}, {"table", kTable}, {"id", "r1"},
                                         {"utilisateur", "gestion"}}));

    // Deleting again leaves one tombstone; upserting removes it.
    erase("op-del-2", "r1");
    // Counts tombstones by id across all tables.
    const auto count = [&](const std::string& id) {
        int n = 0;
        for (const Json& tombstone : data().tombstones.value()) n += tombstone["id"] == id;
        return n;
    };
    EXPECT_EQ(count("r1"), 1);
    upsert("op-back", {{"id", "r1"}});
    EXPECT_EQ(count("r1"), 0);
    // The snapshot's own tombstone for gone is not touched by the upsert of r1.
    EXPECT_EQ(count("gone"), 1);

    // A record that never existed, in a register the snapshot does not carry: still a
    // tombstone and a queued delete, and no table is created.
    mutate(manager, Json{{"type", "delete"}, {"table", "outillage_caisse"}, {"op_uuid", "op-abs"}, {"id", "q"}},
           &status);
    EXPECT_EQ(status, 200);
    EXPECT_FALSE(data().tables.has("outillage_caisse"));
    EXPECT_EQ(data().queue.back()["table"], "outillage_caisse");
    EXPECT_EQ(count("q"), 1);
}

// An upsert creates a table the snapshot lacked. A table value that is an object instead of an
// array is not written to, yet the change is still answered with version 1 and queued for the
// host.
TEST_F(SharedData, UpsertIntoNewTableAndIntoValueThatIsNoArray) {
    int status = 0;
    upsert("op-t", {{"id", "o1"}}, Json::object(), &status, "materiaux_chantier");
    EXPECT_EQ(status, 200);
    EXPECT_EQ(table("materiaux_chantier").size(), 1u);

    const char* odd = "devis_encaissements";
    Json snapshot = testing::test_snapshot();
    snapshot["tables"][odd] = {{"pas", "un tableau"}};
    push(snapshot);
    const Json answer = upsert("op-b", {{"id", "b1"}}, Json::object(), &status, odd);
    EXPECT_EQ(status, 200);
    EXPECT_EQ(answer["record"]["version_enregistrement"], 1);
    EXPECT_EQ(table(odd), (Json{{"pas", "un tableau"}}));  // left as it was
    EXPECT_EQ(data().queue.back()["table"], odd);          // the host still receives the change
    // A delete on that odd table also leaves it unchanged, as the snapshot route then shows.
    erase("op-b2", "b1");
    EXPECT_EQ(call("GET", "/api/wifi/snapshot", nullptr, manager).body["tables"][odd], table(odd));
}

TEST_F(SharedData, SnapshotReplaysQueuedChanges) {
    upsert("op-a", {{"id", "r2"}, {"nom", "Nouveau"}});
    erase("op-b", "r1");
    upsert("op-c", {{"id", "n1"}}, Json::object(), nullptr, "outillage_caisse");
    // The pushed snapshot lacks the queued changes but adds r3; after the push the tables show
    // both, and outillage_caisse exists only through the replayed upsert.
    Json snapshot = testing::test_snapshot();
    snapshot["tables"][kTable].push_back({{"id", "r3"}});
    push(snapshot);
    EXPECT_TRUE(stored("r1").is_null());
    EXPECT_EQ(stored("r2")["nom"], "Nouveau");
    EXPECT_FALSE(stored("r3").is_null());
    EXPECT_EQ(table("outillage_caisse").size(), 1u);
    // Revision 6 is 2, plus three mutations, plus the push.
    EXPECT_EQ(data().revision, 6u);

    // After the pull the host owns the changes: the next snapshot shows only what it stored.
    const Json pulled = pull_mutations(data(), env.now());
    EXPECT_EQ(pulled["mutations"].size(), 3u);
    push(testing::test_snapshot());
    // With the queue now empty, the same snapshot brings r1 back and drops r2 and
    // outillage_caisse.
    EXPECT_FALSE(stored("r1").is_null());
    EXPECT_TRUE(stored("r2").is_null());
    EXPECT_FALSE(data().tables.has("outillage_caisse"));
}

TEST_F(SharedData, SnapshotKeepsWhatItDoesNotCarry) {
    // Every part of this push has the wrong type, so the fixture's values stay; the revision still
    // rises to 3, and the non-object snapshot below raises it to 4.
    push(Json{{"app_nom", 3}, {"tables", "x"}, {"comptes", Json::object()}, {"tombstones", nullptr}});
    EXPECT_EQ(data().app_nom, "KOLVAR Bativa");
    EXPECT_EQ(stored("r1")["nom"], "Villa");
    EXPECT_EQ(data().comptes.size(), 7u);
    EXPECT_EQ(data().tombstones.value().size(), 1u);
    EXPECT_EQ(data().revision, 3u);
    push(Json::array());
    EXPECT_EQ(data().revision, 4u);
    // An empty tables object is accepted and replaces every table with none.
    push(Json{{"identifiant_paquet", "autre.paquet"}, {"invitations", Json::array()}, {"tables", Json::object()}});
    EXPECT_EQ(data().identifiant_paquet, "autre.paquet");
    EXPECT_TRUE(data().invitations.empty());
    EXPECT_EQ(data().tables.to_json(), Json::object());
}

TEST_F(SharedData, ChangedAccountsAndInvitationsWaitForThePull) {
    // The join call leaves the first invitation reserved and marks the invitations as changed, so
    // the next push keeps the server's list.
    call("POST", "/api/wifi/rejoindre", Json{{"code", "123456"}});
    push(testing::test_snapshot());
    EXPECT_EQ(data().invitations[0]["statut"], "reservee");  // the server's list is kept

    Json pulled = pull_mutations(data(), env.now());
    EXPECT_TRUE(pulled["comptes_maj"].is_null());
    ASSERT_TRUE(pulled["invitations_maj"].is_array());
    EXPECT_EQ(pulled["invitations_maj"][0]["statut"], "reservee");
    // Once the pull has cleared the flag, the same snapshot replaces the list and the invitation
    // reads active again.
    push(testing::test_snapshot());
    EXPECT_EQ(data().invitations[0]["statut"], "active");  // replaced again after the pull
}

TEST_F(SharedData, RoleAndActivationFollowEverySnapshot) {
    Json snapshot = testing::test_snapshot();
    snapshot["comptes"][1]["role"] = "operateur";  // gestion, signed in as a manager
    // The downgrade applies from the next mutation: gestion, now an operator, cannot delete but
    // can still upsert, and its session's stored role follows.
    push(snapshot);
    int status = 0;
    EXPECT_EQ(erase("op-1", "r1", &status)["erreur"],
              "Rôle Opérateur : suppression réservée au Gestionnaire ou au Propriétaire.");
    upsert("op-2", {{"id", "r2"}}, Json::object(), &status);
    EXPECT_EQ(status, 200);
    EXPECT_EQ(data().sessions[0]["role"], "operateur");

    // A first access waits for the pull: the server keeps its accounts (with the new
    // credentials) but still takes the host's roles and activations, and forgets the
    // accounts the host deleted.
    sign_in("élodie", {{"mot_de_passe_hash_hex", testing::hash_of('3')}, {"nouveau_sel_hex", "s"},
                       {"nouveau_pin_hash_hex", "p"}, {"nouveau_mdp_hash_hex", "m"}});
    // élodie's first access sets comptes_changed, so the next push only copies access into the
    // server's accounts.
    ASSERT_TRUE(data().comptes_changed);
    snapshot = testing::test_snapshot();
    // gestion becomes a reader, the account at index 2 is deactivated and ÖMER is deleted; the
    // operator's session and the roleless account's session are then revoked.
    snapshot["comptes"][1]["role"] = "lecteur";
    snapshot["comptes"][2]["actif"] = false;
    snapshot["comptes"].erase(6);  // ÖMER
    push(snapshot);
    EXPECT_EQ(upsert("op-3", {{"id", "r3"}})["erreur"], "Rôle Lecteur : accès strictement en lecture seule.");
    EXPECT_EQ(call("GET", "/api/wifi/snapshot", nullptr, operator_token).body["erreur"],
              "Session révoquée par le Propriétaire.");
    EXPECT_EQ(call("GET", "/api/wifi/snapshot", nullptr, no_role).body["erreur"],
              "Session révoquée par le Propriétaire.");
    const Json pulled = pull_mutations(data(), env.now());
    const Json& comptes = pulled["comptes_maj"];
    // Six accounts, the seven less ÖMER, carrying the host's role and actif along with élodie's
    // new credentials.
    ASSERT_EQ(comptes.size(), 6u);
    EXPECT_EQ(comptes[1]["role"], "lecteur");
    EXPECT_EQ(comptes[2]["actif"], false);
    EXPECT_EQ(comptes[5]["pin_hash_hex"], "p");  // the first access is kept
    EXPECT_EQ(comptes[5]["premier_acces"], false);
}

TEST_F(SharedData, Pull) {
    upsert("op-a", {{"id", "r2"}});
    erase("op-b", "r2");
    const Json first = pull_mutations(data(), env.now());
    EXPECT_EQ(first["mutations"].size(), 2u);
    EXPECT_EQ(first["mutations"][0]["op_uuid"], "op-a");
    EXPECT_EQ(first["mutations"][1]["type"], "delete");
    EXPECT_TRUE(first["comptes_maj"].is_null());
    EXPECT_TRUE(first["invitations_maj"].is_null());
    // Four sessions with the manager's first; revision 4 counts the two mutations on top of the
    // fixture's 2, and the answer has exactly five keys.
    EXPECT_EQ(first["sessions"].size(), 4u);
    EXPECT_EQ(first["sessions"][0]["token"], manager);
    EXPECT_EQ(first["revision"], 4);
    EXPECT_EQ(first.size(), 5u);

    // A second pull right after finds nothing left.
    const Json second = pull_mutations(data(), env.now());
    EXPECT_EQ(second["mutations"], Json::array());
    EXPECT_TRUE(second["comptes_maj"].is_null());

    // A first access in between hands the whole account list back once.
    sign_in("élodie", {{"mot_de_passe_hash_hex", testing::hash_of('3')},
                       {"nouveau_sel_hex", "s"}, {"nouveau_pin_hash_hex", "p"}, {"nouveau_mdp_hash_hex", "m"}});
    const Json third = pull_mutations(data(), env.now());
    // The whole account list is handed back once; the flag is then clear, so the next pull gives
    // null.
    EXPECT_EQ(third["comptes_maj"], data().comptes);
    EXPECT_EQ(third["comptes_maj"].size(), 7u);
    EXPECT_TRUE(pull_mutations(data(), env.now())["comptes_maj"].is_null());
}

}  // namespace
}  // namespace bativa::wifi
