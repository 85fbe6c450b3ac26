/*
 * Checks how read_pulled_mutation sorts a mutation pulled from the Wi-Fi server into a save, a
 * delete or a skip, and what it keeps for each. Each skip is expected to carry a journal entry
 * with action MUTATION_WIFI_IGNOREE. Its target is "table:id", or the table alone, or "(aucune
 * table)" when the table is missing. Its details end with "(op …)" only when the mutation has an
 * op_uuid. abandoned_mutation_journal is checked to build the same kind of entry for a change
 * given up after repeated failures.
 */
#include "collab/pulled_mutation.hpp"

#include <gtest/gtest.h>

namespace bativa::core {
namespace {

// The cases show the user falling back to "collab_wifi" when `utilisateur` is missing or empty,
// and tables such as comptes, parametres and journal being refused as not allowed. Each of these
// gets its own reason: an upsert whose record is not an object with a non-empty id, a delete whose
// id is not a string, an unknown type, and a mutation that is not an object.
TEST(PulledMutation, SavesAndDeletesGoOnlyIntoModuleTables) {
    const struct {
        const char* mutation;
        PulledAction action;
        const char* user;
        const char* target;   // Skip: the journal's target and details
        const char* details;
    } cases[] = {
        {R"({"type": "upsert", "table": "chantiers_maconnerie", "op_uuid": "o1", "utilisateur": "paul",
             "record": {"id": "r1", "client_nom": "Mme Ngoma"}})", PulledAction::Save, "paul", "", ""},
        {R"({"type": "delete", "table": "devis_encaissements", "op_uuid": "o2", "id": "r2", "utilisateur": ""})",
         PulledAction::Delete, "collab_wifi", "", ""},
        {R"({"type": "upsert", "table": "comptes", "op_uuid": "o3", "utilisateur": "paul",
             "record": {"id": "x", "role": "proprietaire"}})",
         PulledAction::Skip, "paul", "comptes:x", "table non autorisée (op o3)"},
        {R"({"type": "upsert", "table": "parametres", "record": {"id": "structure"}})",
         PulledAction::Skip, "collab_wifi", "parametres:structure", "table non autorisée"},
        {R"({"type": "delete", "table": "journal", "id": "e1", "utilisateur": "paul"})",
         PulledAction::Skip, "paul", "journal:e1", "table non autorisée"},
        {R"({"type": "upsert", "op_uuid": "o4", "record": {"id": "r"}})",
         PulledAction::Skip, "collab_wifi", "(aucune table):r", "table non autorisée (op o4)"},
        {R"({"type": "upsert", "table": "chantiers_maconnerie", "record": {"id": ""}})",
         PulledAction::Skip, "collab_wifi", "chantiers_maconnerie", "enregistrement manquant"},
        {R"({"type": "upsert", "table": "chantiers_maconnerie", "record": [1, 2]})",
         PulledAction::Skip, "collab_wifi", "chantiers_maconnerie", "enregistrement manquant"},
        {R"({"type": "delete", "table": "chantiers_maconnerie", "id": 12})",
         PulledAction::Skip, "collab_wifi", "chantiers_maconnerie", "identifiant à supprimer manquant"},
        {R"({"type": "vider", "table": "chantiers_maconnerie", "utilisateur": "paul"})",
         PulledAction::Skip, "paul", "chantiers_maconnerie", "type de modification inconnu"},
        {R"("texte")", PulledAction::Skip, "collab_wifi", "(aucune table)", "modification illisible"},
    };
    for (const auto& c : cases) {
        const PulledMutation pulled = read_pulled_mutation(Json::parse(c.mutation));
        EXPECT_EQ(pulled.action, c.action) << c.mutation;
        EXPECT_EQ(pulled.user, c.user) << c.mutation;
        // Saves and deletes leave no journal entry to check, so only skipped mutations go on to
        // compare the journal fields.
        if (c.action != PulledAction::Skip) continue;
        EXPECT_EQ(pulled.skipped.utilisateur, c.user) << c.mutation;
        EXPECT_EQ(pulled.skipped.action, "MUTATION_WIFI_IGNOREE") << c.mutation;
        EXPECT_EQ(pulled.skipped.cible, c.target) << c.mutation;
        EXPECT_EQ(pulled.skipped.details, c.details) << c.mutation;
    }
}

// A save keeps the record object whole, its other fields included, and a delete keeps its string
// id.
TEST(PulledMutation, KeepsTheRecordOrIdToApply) {
    const PulledMutation save = read_pulled_mutation(Json::parse(
        R"({"type": "upsert", "table": "materiaux_chantier", "record": {"id": "r1", "quantite": 4}})"));
    EXPECT_EQ(save.table, "materiaux_chantier");
    EXPECT_EQ(save.record, Json::parse(R"({"id": "r1", "quantite": 4})"));
    const PulledMutation removal =
        read_pulled_mutation(Json::parse(R"({"type": "delete", "table": "materiaux_chantier", "id": "r9"})"));
    EXPECT_EQ(removal.id, "r9");
}

// The target joins table and id with a colon, and the details put the last failure text before the
// op_uuid.
TEST(PulledMutation, AnAbandonedChangeIsJournalledWithItsLastFailure) {
    const JournalFields entry = abandoned_mutation_journal(
        Json::parse(R"({"type": "delete", "table": "devis_encaissements", "id": "r2", "op_uuid": "o2",
                        "utilisateur": "paul"})"),
        "QuotaExceededError");
    EXPECT_EQ(entry.utilisateur, "paul");
    EXPECT_EQ(entry.action, "MUTATION_WIFI_IGNOREE");
    EXPECT_EQ(entry.cible, "devis_encaissements:r2");
    EXPECT_EQ(entry.details, "échec répété : QuotaExceededError (op o2)");
}

}  // namespace
}  // namespace bativa::core
