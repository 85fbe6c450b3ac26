/*
 * Tests for edit_merge on the catalogue's devis_encaissements module. Each case starts from
 * kStored, a quote whose computed totals agree with its inputs. with() lays a JSON patch over a
 * copy, so each case states only the fields it moves. Merge cases first pass through
 * changed_fields, as a replayed edit would, then check the outcome, the clashes and the merged
 * values.
 */
#include "collab/edit_merge.hpp"

#include <gtest/gtest.h>

#include "catalogue/catalogue.hpp"

namespace bativa::core {
namespace {

// Dereferences the lookup directly, so these tests need this table in the catalogue.
const ModuleDefinition& quotes() { return *module_by_table("devis_encaissements"); }

// A quote as stored: 10 units at 15 000, 50 000 paid.
const Json kStored = Json::parse(R"({
    "id": "d1", "op_uuid": "op1", "version_enregistrement": 3, "numero_piece": "CAI-2026-0417",
    "client_nom": "Mme Ngoma", "designation": "Élévation", "quantite": 10, "prix_unitaire": 15000,
    "montant_total": 150000, "montant_verse": 50000, "reste_a_payer": 100000, "statut": "Acompte",
    "observations": ""})");

// The record comes by value, so kStored is never altered; update replaces top-level keys.
Json with(Json record, const char* changes) {
    record.update(Json::parse(changes));
    return record;
}

TEST(SameFieldValue, EmptiesAreOneValueAndNumbersCompareAsNumbers) {
    const struct {
        const char* a;
        const char* b;
        bool same;
    } cases[] = {
        {"null", R"("")", true},     {R"("  ")", "null", true},  {"12", "12.0", true},
        {"150000", R"("150000")", true}, {R"(" 7 ")", "7", true}, {"0", R"("")", false},
        {"0", "null", false},        {R"("Acompte")", R"("acompte")", false},
        {"false", "null", false},    {R"("12 FCFA")", "12", false}, {"12", "13", false},
    };
    // Each pair is checked in both orders to show that the comparison is symmetric.
    for (const auto& c : cases) {
        EXPECT_EQ(same_field_value(Json::parse(c.a), Json::parse(c.b)), c.same) << c.a << " / " << c.b;
        EXPECT_EQ(same_field_value(Json::parse(c.b), Json::parse(c.a)), c.same) << c.b << " / " << c.a;
    }
}

TEST(ChangedFields, NamesTheEditedFieldsWithTheirBaseValuesAndNeverComputedOnes) {
    // The edit changes a computed total, blanks observations (still equal to ""), and sets two
    // non-module keys. Only client_nom and quantite count as changed.
    const Json edited = with(kStored, R"({"quantite": 12, "montant_total": 180000, "observations": "  ",
                                          "client_nom": "Mme Ngoma B.", "est_exemple": true, "inconnu": 1})");
    EXPECT_EQ(changed_fields(quotes(), kStored, edited), Json::parse(R"({"client_nom": "Mme Ngoma", "quantite": 10})"));
    // A field absent from the base is reported with null as its base value.
    EXPECT_EQ(changed_fields(quotes(), Json::object(), Json::parse(R"({"statut": "Soldé"})")),
              Json::parse(R"({"statut": null})"));
    EXPECT_EQ(changed_fields(quotes(), kStored, kStored), Json::object());
}

TEST(MergeEdit, TakesWhatStillEqualsItsBaseAndRaisesRealClashes) {
    const struct {
        const char* name;
        const char* current;  // changes made to the stored quote since the edit began
        const char* edited;   // the edit's changes
        EditMergeOutcome outcome;
        const char* record;   // the merged record's module fields that matter
        std::vector<std::string> clashes;
    } cases[] = {
        {"nothing moved", "{}", R"({"quantite": 12})", EditMergeOutcome::Merged,
         R"({"quantite": 12, "montant_total": 180000, "reste_a_payer": 130000, "prix_unitaire": 15000})", {}},
        {"disjoint fields merge and recompute", R"({"prix_unitaire": 20000, "montant_total": 200000})",
         R"({"quantite": 12})", EditMergeOutcome::Merged,
         R"({"quantite": 12, "prix_unitaire": 20000, "montant_total": 240000, "reste_a_payer": 190000})", {}},
        {"both sides made the same change", R"({"statut": "Soldé"})", R"({"statut": "Soldé", "quantite": 11})",
         EditMergeOutcome::Merged, R"({"statut": "Soldé", "quantite": 11})", {}},
        {"the same field to different values", R"({"statut": "Soldé"})", R"({"statut": "En attente"})",
         EditMergeOutcome::Conflict, R"({"statut": "En attente"})", {"statut"}},
        {"an emptied field against a new value", R"({"observations": "mur nord"})", R"({"observations": "mur sud"})",
         EditMergeOutcome::Conflict, R"({"observations": "mur sud"})", {"observations"}},
    };
    for (const auto& c : cases) {
        const Json current = with(kStored, c.current);
        const Json edited = with(kStored, c.edited);
        // The base map is built the way an edit is replayed: the fields the edit changed, with
        // their values from kStored.
        const EditMerge merge = merge_edit(quotes(), current, edited, changed_fields(quotes(), kStored, edited));
        EXPECT_EQ(merge.outcome, c.outcome) << c.name;
        EXPECT_EQ(merge.clashes, c.clashes) << c.name;
        // Only the listed fields are checked, through same_field_value, so 240000 and 240000.0
        // agree.
        const Json expected = Json::parse(c.record);
        for (const auto& [key, value] : expected.items())
            EXPECT_TRUE(same_field_value(merge.record[key], value)) << c.name << ": " << key << " = " << merge.record[key];
        // Whatever merged, the version stays 3: the envelope always comes from the current record.
        EXPECT_EQ(merge.record["version_enregistrement"], 3) << c.name << ": the envelope is the current record's";
    }
}

TEST(MergeEdit, IgnoresComputedAndUnknownKeysOfTheBase) {
    // A computed field, a non-module flag and the id are all ignored, so the merge leaves kStored
    // exactly as it was.
    const Json base = Json::parse(R"({"montant_total": 1, "est_exemple": false, "id": "x"})");
    const Json edited = with(kStored, R"({"montant_total": 999, "est_exemple": true, "id": "x"})");
    const EditMerge merge = merge_edit(quotes(), kStored, edited, base);
    EXPECT_EQ(merge.outcome, EditMergeOutcome::Merged);
    EXPECT_EQ(merge.record, kStored);
}

TEST(ChangedSince, ADeleteSeesEditsButNotStampsOrComputedFields) {
    EXPECT_FALSE(changed_since(quotes(), kStored, kStored));
    // A new version, a new op_uuid and a changed computed remainder are not seen as changes by a
    // delete.
    EXPECT_FALSE(changed_since(quotes(), with(kStored, R"({"version_enregistrement": 9, "op_uuid": "o9",
                                                            "reste_a_payer": 1})"), kStored));
    // A changed paid amount is an editable field, so the delete must notice it.
    EXPECT_TRUE(changed_since(quotes(), with(kStored, R"({"montant_verse": 60000})"), kStored));
}

TEST(ModuleFieldsOnly, KeepsTheIdAndTheModuleFields) {
    const Json sent = Json::parse(R"({"id": "d1", "client_nom": "Awa", "est_exemple": true, "est_formation": true,
        "version_enregistrement": 99, "op_uuid": "x", "role": "proprietaire", "montant_total": 5})");
    // The sample and training flags, version, op_uuid and role are dropped; id and module fields
    // stay.
    EXPECT_EQ(module_fields_only(quotes(), sent), Json::parse(R"({"id": "d1", "client_nom": "Awa", "montant_total": 5})"));
    // A non-object record gives an empty object.
    EXPECT_EQ(module_fields_only(quotes(), Json::array()), Json::object());
}

}  // namespace
}  // namespace bativa::core
