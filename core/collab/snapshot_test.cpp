/*
 * Checks build_snapshot by parsing its output: which tables and records are sent, the fallbacks
 * for inputs of the wrong kind, and how each invitation gets its expiry in milliseconds.
 */
#include "collab/snapshot.hpp"

#include <gtest/gtest.h>

namespace bativa::core {
namespace {

// The input mixes cases: a false, a missing and a string "true" `est_formation` all keep their
// record, and only c2, with boolean true, is dropped. A table that is not a list and a table
// outside the catalogue are checked too.
TEST(Snapshot, CarriesTheModuleTablesWithoutTrainingRecords) {
    const Json tables = Json::parse(R"({
      "outillage_caisse": [{"id": "o1"}],
      "chantiers_maconnerie": [{"id": "c1", "est_formation": false}, {"id": "c2", "est_formation": true},
                               {"id": "c3", "est_exemple": true}, {"id": "c4", "est_formation": "true"}],
      "devis_encaissements": "pas une liste",
      "comptes": [{"id": "intrus"}]
    })");
    // A null Json stands for every other input, so each falls back to its empty kind.
    const Json none;
    const Json snapshot = Json::parse(build_snapshot({tables, none, none, none, none, none}));
    std::vector<std::string> names;
    for (const auto& [name, records] : snapshot["tables"].items()) names.push_back(name);
    // Key order follows the catalogue, not the input's order or alphabetical order, and `comptes`
    // is absent.
    EXPECT_EQ(names, (std::vector<std::string>{"chantiers_maconnerie", "devis_encaissements", "materiaux_chantier",
                                               "equipe_manoeuvres", "outillage_caisse"}));
    EXPECT_EQ(snapshot["tables"]["chantiers_maconnerie"],
              Json::parse(R"([{"id": "c1", "est_formation": false}, {"id": "c3", "est_exemple": true},
                              {"id": "c4", "est_formation": "true"}])"));
    // A table stored as text is sent as an empty list.
    EXPECT_EQ(snapshot["tables"]["devis_encaissements"], Json::array());
    EXPECT_EQ(snapshot["tables"]["outillage_caisse"], Json::parse(R"([{"id": "o1"}])"));
    EXPECT_EQ(snapshot["app_nom"], "KOLVAR Bativa");
    EXPECT_EQ(snapshot["app_version"], "1.0.1");
    EXPECT_EQ(snapshot["identifiant_paquet"], "com.kolvar.bativa");
    EXPECT_EQ(snapshot["comptes"], Json::array());
    EXPECT_EQ(snapshot["invitations"], Json::array());
    EXPECT_EQ(snapshot["tombstones"], Json::array());
    EXPECT_EQ(snapshot["structure"], Json::object());
}

// Invitation 1 gains the time of its text and 2 keeps its integer 7. 3 keeps its string "8"
// because "demain" does not parse. 4, with neither field, is unchanged.
TEST(Snapshot, TakesTheStoredInvitationsElseThoseInMemoryEachWithItsExpiryInMilliseconds) {
    const Json stored = Json::parse(R"([
      {"code": "1", "expire_le": "2026-11-05T09:29:03.512Z"},
      {"code": "2", "expire_le": "2026-11-05T09:29:03.512Z", "expire_le_ms": 7},
      {"code": "3", "expire_le": "demain", "expire_le_ms": "8"},
      {"code": "4"}
    ])");
    const Json memory = Json::parse(R"([{"code": "9", "expire_le_ms": 1}])");
    const Json accounts = Json::parse(R"([{"id": "o", "pin_hash_hex": "ab"}])");
    const Json tombstones = Json::parse(R"([{"table": "t", "id": "x"}])");
    const Json structure = Json::parse(R"({"nomOrganisme": "Bâtir Plus", "paysCode": "GA"})");
    const Json none;
    const Json snapshot = Json::parse(build_snapshot({none, accounts, stored, memory, tombstones, structure}));
    EXPECT_EQ(snapshot["invitations"], Json::parse(R"([
      {"code": "1", "expire_le": "2026-11-05T09:29:03.512Z", "expire_le_ms": 1793870943512},
      {"code": "2", "expire_le": "2026-11-05T09:29:03.512Z", "expire_le_ms": 7},
      {"code": "3", "expire_le": "demain", "expire_le_ms": "8"},
      {"code": "4"}
    ])"));
    // Accounts, tombstones and structure of the right kind pass through unchanged.
    EXPECT_EQ(snapshot["comptes"], accounts);
    EXPECT_EQ(snapshot["tombstones"], tombstones);
    EXPECT_EQ(snapshot["structure"], structure);

    // A stored value that is text is not a list, so the memory list is sent, with its integer
    // expiry kept as is.
    const Json from_memory = Json::parse(build_snapshot({none, none, Json("x"), memory, none, none}));
    EXPECT_EQ(from_memory["invitations"], memory);
}

}  // namespace
}  // namespace bativa::core
