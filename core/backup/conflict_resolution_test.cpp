/*
 * Checks conflict resolution and comparison on one record held as two copies at the same version
 * 4. The copies differ in montant_verse and in their stamps, and each holds a key the other lacks.
 * Resolution is run for both choices and for records without a version. Comparison is checked row
 * by row through a key|label|local|distant|mark string per row.
 */
#include "backup/conflict_resolution.hpp"

#include <gtest/gtest.h>

namespace bativa::core {
namespace {

// The local copy holds est_exemple and a null note, neither of which the distant copy has.
const Json kLocal = Json::parse(R"({"id": "0123456789abcdef", "op_uuid": "o1", "version_enregistrement": 4,
    "cree_le": "C", "modifie_le": "M1", "est_exemple": false, "est_formation": false,
    "client_nom": "Dalle", "montant_verse": 150000, "note": null})");
// The distant copy has its keys in another order, montant_verse 200000, and a reste list that
// local lacks.
const Json kDistant = Json::parse(R"({"montant_verse": 200000, "client_nom": "Dalle", "id": "0123456789abcdef",
    "op_uuid": "o2", "version_enregistrement": 4, "cree_le": "C", "modifie_le": "M2", "est_formation": false,
    "reste": [1]})");

TEST(ConflictResolution, WritesTheChosenRecordAsTheNextVersion) {
    const struct {
        ConflictChoice choice;
        const char* action;
        const char* message;
        int montant;
    } cases[] = {
        {ConflictChoice::KeepLocal, "CONFLIT_RESOLU_LOCAL", "Conflit résolu sur 0123456789 (version locale conservée).",
         150000},
        {ConflictChoice::TakeDistant, "CONFLIT_RESOLU_DISTANT",
         "Conflit résolu sur 0123456789 (version distante appliquée).", 200000},
    };
    for (const auto& c : cases) {
        const ConflictResolution resolution = resolve_conflict("chantiers_maconnerie", "0123456789abcdef", kLocal,
                                                               kDistant, c.choice, "NOW", "o9", "chef");
        // max(4, 4) + 1 = 5, whichever side is chosen.
        EXPECT_EQ(resolution.record["version_enregistrement"], 5) << c.action;
        EXPECT_EQ(resolution.record["op_uuid"], "o9");
        EXPECT_EQ(resolution.record["modifie_le"], "NOW");
        // Keys other than the stamps, such as cree_le, pass through from the chosen side.
        EXPECT_EQ(resolution.record["cree_le"], "C");
        EXPECT_EQ(resolution.record["montant_verse"], c.montant);
        EXPECT_EQ(resolution.journal.action, c.action);
        EXPECT_EQ(resolution.journal.cible, "chantiers_maconnerie:0123456789abcdef");
        EXPECT_EQ(resolution.journal.details, "version=5");
        EXPECT_EQ(resolution.message, c.message);
    }
    // Versions count as 1 when missing: the greater of the two plus one.
    const Json bare = Json{{"id", "x"}};
    // Neither copy has a version: max(1, 1) + 1 = 2.
    EXPECT_EQ(resolve_conflict("t", "x", bare, bare, ConflictChoice::KeepLocal, "N", "o", "u").journal.details,
              "version=2");
    // A missing version against version 4: max(1, 4) + 1 = 5.
    EXPECT_EQ(resolve_conflict("t", "x", bare, kDistant, ConflictChoice::KeepLocal, "N", "o", "u").journal.details,
              "version=5");
}

TEST(ConflictComparison, ListsTheFieldsWithLabelsAndMarksTheDifferences) {
    const ConflictComparison comparison = compare_conflict("chantiers_maconnerie", "0123456789abcdef", kLocal, kDistant);
    EXPECT_EQ(comparison.module, "Chantiers et clients");
    EXPECT_EQ(comparison.short_id, "0123456789ab");
    EXPECT_EQ(comparison.local_version, 4);
    EXPECT_EQ(comparison.distant_version, 4);
    std::vector<std::string> rows;
    for (const ComparisonRow& row : comparison.rows)
        rows.push_back(row.key + "|" + row.label + "|" + row.local + "|" + row.distant + "|" +
                       (row.differs ? "≠" : "="));
    // No envelope key such as id, op_uuid or est_exemple becomes a row. montant_verse takes its
    // module label and FCFA money format. note differs because distant lacks the key, and reste
    // comes last as a distant-only key.
    EXPECT_EQ(rows, (std::vector<std::string>{
                        "client_nom|Nom du client|Dalle|Dalle|=",
                        "montant_verse|Avances reçues|150 000 FCFA|200 000 FCFA|≠",
                        "note|note|—|—|≠",
                        "reste|reste|—|[1]|≠",
                    }));
    // With an unknown table and null records, the module name falls back to the table name.
    EXPECT_EQ(compare_conflict("autre_table", "é", Json(), Json()).module, "autre_table");
}

}  // namespace
}  // namespace bativa::core
