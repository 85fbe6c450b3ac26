/*
 * Tests the wide-screen form layout: a worked catalogue module, a table of weight lists checking
 * row walking and rebalancing, a table for row_percentages alone, and a sweep over every catalogue
 * module checking row invariants. Weight lists become fields through field_of_weight, so these
 * tests also depend on width_profile giving each sample field its intended weight.
 */
#include "layout/form_row_layout.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "catalogue/catalogue.hpp"

namespace bativa::core {
namespace {

// A field definition with the given key, label and type; other members default.
FieldDefinition make_field(std::string cle, std::string libelle, FieldType type, bool obligatoire = false,
                           bool court = false) {
    FieldDefinition field;
    field.cle = std::move(cle);
    field.libelle = std::move(libelle);
    field.type = type;
    field.obligatoire = obligatoire;
    field.court = court;
    return field;
}

// A field whose width profile has the given base weight (10, 20, 30, 40 or 100).
FieldDefinition field_of_weight(int weight) {
    // Each sample reaches its weight through a different profile rule: a textarea, the person key
    // 'client_nom', plain text without court, a date, and 'jours', an integer with no large-number
    // key word.
    static const std::map<int, FieldDefinition> kFields = {
        {100, make_field("plans", "Plans", FieldType::Textarea)},
        {40, make_field("client_nom", "Client", FieldType::Texte)},
        {30, make_field("libre", "Libre", FieldType::Texte)},
        {20, make_field("debut", "Début", FieldType::Date)},
        {10, make_field("jours", "Jours", FieldType::Entier)},
    };
    // at throws std::out_of_range for a weight missing from the table, which fails the test.
    return kFields.at(weight);
}

// Only row and share are compared; operator== and operator<< let EXPECT_EQ compare and print whole
// vectors of placements.
struct Placed {
    int ligne_index;
    int pourcentage;
    bool operator==(const Placed&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Placed& p) {
    return out << "{row " << p.ligne_index << ", " << p.pourcentage << "%}";
}

std::vector<Placed> placed(const std::vector<FieldLayout>& layouts) {
    std::vector<Placed> out;
    for (const auto& l : layouts) out.push_back({l.ligne_index, l.pourcentage});
    return out;
}

TEST(FormRowLayout, SitesModuleWorkedExample) {
    const auto& fields = module_by_id("module1").champs;
    const std::vector<FieldLayout> layouts = form_row_layout(fields);
    // Weights 20,40,20,30,20,20,20,20,20,20,20,20,100 walk into rows of 3, 4, 4, 1 and 1 fields;
    // the lone 20 after a full row of four takes that row's last field. Row 1 sums 90: wholes
    // 33,22,22,22 with remainders 30,20,20,20, so the missing point goes to the 30, giving
    // 34,22,22,22.
    const struct {
        const char* libelle;
        int ligne_index;
        int pourcentage;
        int poids_base;
    } expected[] = {
        {"Code chantier", 0, 25, 20},     {"Nom du client", 0, 50, 40},  {"Téléphone client", 0, 25, 20},
        {"Type d'ouvrage", 1, 34, 30},    {"Quartier / Site", 1, 22, 20}, {"Date début", 1, 22, 20},
        {"Fin prévue", 1, 22, 20},        {"Surface m²", 2, 34, 20},     {"Montant marché", 2, 33, 20},
        {"Avances reçues", 2, 33, 20},    {"Reste à encaisser", 3, 50, 20}, {"Statut chantier", 3, 50, 20},
        {"Plans et consignes", 4, 100, 100},
    };
    ASSERT_EQ(layouts.size(), std::size(expected));
    for (std::size_t i = 0; i < layouts.size(); ++i) {
        EXPECT_EQ(fields[i].libelle, expected[i].libelle);
        EXPECT_EQ(layouts[i].ligne_index, expected[i].ligne_index) << expected[i].libelle;
        EXPECT_EQ(layouts[i].pourcentage, expected[i].pourcentage) << expected[i].libelle;
        EXPECT_EQ(layouts[i].poids_base, expected[i].poids_base) << expected[i].libelle;
    }
    EXPECT_EQ(layouts[1].profil, WidthProfile::Etendu);
    EXPECT_EQ(layouts[3].profil, WidthProfile::Genereux);
    EXPECT_EQ(layouts[12].profil, WidthProfile::PleineLargeur);
}

// With 40,40,20,20,100 the first row fills to 100, the lone 20 after it would make 120, over 115,
// so it takes that row's last 20 instead, and the textarea ends the list alone.
TEST(FormRowLayout, RowsWalkAndRebalance) {
    const struct {
        const char* name;
        std::vector<int> weights;
        std::vector<Placed> expected;
    } cases[] = {
        {"no field", {}, {}},
        {"one field", {30}, {{0, 100}}},
        {"three weight-20 fields, the first takes the extra point",
         {20, 20, 20},
         {{0, 34}, {0, 33}, {0, 33}}},
        {"a lone field after a full row of 4 takes that row's last field",
         {20, 20, 20, 20, 20},
         {{0, 34}, {0, 33}, {0, 33}, {1, 50}, {1, 50}}},
        {"same with compact fields", {10, 10, 10, 10, 10}, {{0, 34}, {0, 33}, {0, 33}, {1, 50}, {1, 50}}},
        {"a lone field joins a previous row of 3 up to 115 points",
         {40, 40, 30},
         {{0, 37}, {0, 36}, {0, 27}}},
        {"a lone field that would pass 115 points takes the previous row's last field",
         {40, 40, 20, 20, 100},
         {{0, 50}, {0, 50}, {1, 50}, {1, 50}, {2, 100}}},
        {"a lone field of weight 40 stays alone", {40, 40, 40}, {{0, 50}, {0, 50}, {1, 100}}},
        {"a textarea stands alone and breaks the row before it",
         {20, 20, 100, 20},
         {{0, 50}, {0, 50}, {1, 100}, {2, 100}}},
        {"a lone field after a full-width row is left alone", {100, 20}, {{0, 100}, {1, 100}}},
        {"the first row is never rebalanced", {20, 100}, {{0, 100}, {1, 100}}},
        {"a row closes at 100 points", {40, 30, 30, 20, 20}, {{0, 40}, {0, 30}, {0, 30}, {1, 50}, {1, 50}}},
        {"a lone field joins a full row of 3, floored at 10",
         {40, 30, 30, 10},
         {{0, 36}, {0, 27}, {0, 27}, {0, 10}}},
    };
    // Each weight becomes a sample field, so the poids_base check also confirms field_of_weight's
    // profiles.
    for (const auto& c : cases) {
        std::vector<FieldDefinition> fields;
        for (const int w : c.weights) fields.push_back(field_of_weight(w));
        const std::vector<FieldLayout> layouts = form_row_layout(fields);
        EXPECT_EQ(placed(layouts), c.expected) << c.name;
        for (std::size_t i = 0; i < layouts.size(); ++i) {
            EXPECT_EQ(layouts[i].poids_base, c.weights[i]) << c.name;
        }
    }
}

TEST(FormRowLayout, RowPercentagesShareOutPoints) {
    // With 10,30,40 (sum 80) the remainders 40,40,0 tie on the first two, and the larger weight 30
    // gets the missing point. With 5,95,10 (sum 110) the shares 10,86,10 carry 6 points of excess,
    // but only the 86 is above 10, so four passes take four points and 82 remains.
    const struct {
        const char* name;
        std::vector<int> weights;
        std::vector<int> expected;
    } cases[] = {
        {"empty row", {}, {}},
        {"one field, whatever its weight", {-5}, {100}},
        {"sum 0: equal shares, the first takes the rest", {0, 0, 0}, {34, 33, 33}},
        {"negative sum: equal shares", {-10, 5}, {50, 50}},
        {"seven equal shares", {0, 0, 0, 0, 0, 0, 0}, {16, 14, 14, 14, 14, 14, 14}},
        {"sum 100: the weights themselves", {40, 40, 20}, {40, 40, 20}},
        {"missing point to the larger fraction", {30, 20, 20, 20}, {34, 22, 22, 22}},
        {"equal fractions: the larger weight first", {10, 30, 40}, {12, 38, 50}},
        {"equal fractions and weights: the earlier field first", {40, 40, 30}, {37, 36, 27}},
        {"missing points cycle through the fields",
         {10, 10, 10, 10, 10, 10, 10},
         {15, 15, 14, 14, 14, 14, 14}},
        {"floored at 10, excess taken from the largest first", {6, 40, 60}, {10, 36, 54}},
        {"excess cycles over the largest, never below 10", {5, 50, 50}, {10, 45, 45}},
        {"excess over several passes", {10, 100, 10}, {10, 80, 10}},
        {"excess left after four passes", {5, 95, 10}, {10, 82, 10}},
    };
    for (const auto& c : cases) EXPECT_EQ(row_percentages(c.weights), c.expected) << c.name;
}

// For every catalogue module, row numbers never go back and never skip, each share is at least 10,
// each row sums to exactly 100 and holds at most four fields.
TEST(FormRowLayout, EveryCatalogueModuleFillsItsRows) {
    for (const auto& module : catalogue()) {
        const std::vector<FieldLayout> layouts = form_row_layout(module.champs);
        ASSERT_EQ(layouts.size(), module.champs.size()) << module.id;
        std::map<int, int> row_totals;
        std::map<int, int> row_counts;
        int previous_row = 0;
        for (const auto& l : layouts) {
            EXPECT_GE(l.ligne_index, previous_row) << module.id;
            EXPECT_LE(l.ligne_index, previous_row + 1) << module.id;
            EXPECT_GE(l.pourcentage, 10) << module.id;
            previous_row = l.ligne_index;
            row_totals[l.ligne_index] += l.pourcentage;
            ++row_counts[l.ligne_index];
        }
        for (const auto& [row, total] : row_totals) {
            EXPECT_EQ(total, 100) << module.id << " row " << row;
            EXPECT_LE(row_counts[row], 4) << module.id << " row " << row;
        }
    }
}

}  // namespace
}  // namespace bativa::core
