/*
 * Checks display_key on records written inline and on the catalogue's sample records. It covers
 * the naming-key stage and how the module argument changes the order of the code-like stage. It
 * also holds the is_amount_field cases, which use the same local field helper.
 */
#include "fields/display_key.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "catalogue/catalogue.hpp"
#include "fields/amount_field.hpp"
#include "fields/field_fixture.hpp"

namespace bativa::core {
namespace {

// Neither function tested here reads the label, so fields get an empty one.
FieldDefinition field(std::string cle, FieldType type) { return make_field(std::move(cle), "", type); }

// A materials register: its reference comes before the site code in form order.
ModuleDefinition materials_module() {
    ModuleDefinition module;
    module.id = "module3";
    module.table = "materiaux_chantier";
    // reference_bon is declared before code_chantier, the reverse of their alphabetical order; the
    // order test depends on this.
    module.champs = {field("reference_bon", FieldType::Texte), field("date_achat", FieldType::Date),
                     field("code_chantier", FieldType::Reference), field("materiau", FieldType::Select)};
    return module;
}

TEST(DisplayKey, NamingKeysComeFirstInTheirOwnOrder) {
    struct Case {
        Json record;
        std::string key;
    };
    // Without a module, keys are tried in the order they were written: reference_bon wins over
    // code_chantier only because it comes first. Numbers, including 0, count as filled and are
    // shown as text. Null and a value made only of blanks are skipped.
    const std::vector<Case> cases = {
        {{{"code_chantier", "CHA-1"}, {"designation", "  Élévation R+1 "}}, "Élévation R+1"},
        {{{"designation", "Ciment"}, {"nom_complet", "Jean Mabiala"}}, "Jean Mabiala"},
        {{{"designation", " \u00A0"}, {"libelle", "Pelle"}}, "Pelle"},
        {{{"numero", 12}}, "12"},
        {{{"designation", 0}}, "0"},
        {{{"designation", nullptr}, {"code_chantier", "CHA-7"}}, "CHA-7"},
        {{{"statut", "Livré"}, {"reference_bon", " MAT-1 "}, {"code_chantier", "CHA-1"}}, "MAT-1"},
        {{{"statut", "Livré"}, {"id", "4f1c"}}, "4f1c"},
        {{{"statut", "Livré"}}, ""},
        {Json::array({"designation"}), ""},
        {"designation", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(display_key(c.record), c.key) << c.record.dump();
}

TEST(DisplayKey, ModuleFieldOrderDecidesOverTheStoredKeyOrder) {
    // The same note as a JSON writer with sorted keys stores it.
    const Json sorted = {{"code_chantier", "CHA-2026-0417"},
                         {"date_achat", "20/11/2026"},
                         {"id", "9b2e"},
                         {"reference_bon", "MAT-2026-1234"}};
    const ModuleDefinition module = materials_module();
    // One record gives two names. With the module, reference_bon comes first in form order;
    // without it, code_chantier comes first in stored order.
    EXPECT_EQ(display_key(sorted, &module), "MAT-2026-1234");
    EXPECT_EQ(display_key(sorted), "CHA-2026-0417");

    const Json without_reference = {
        {"reference_bon", ""}, {"code_chantier", "CHA-2026-0417"}, {"id", "9b2e"}};
    EXPECT_EQ(display_key(without_reference, &module), "CHA-2026-0417");
    // code_extra looks like a code, but it is not a field of the module, so the id is used.
    const Json only_id = {{"materiau", "Ciment 50 kg"}, {"code_extra", "X"}, {"id", "9b2e"}};
    EXPECT_EQ(display_key(only_id, &module), "9b2e");
}

TEST(DisplayKey, SampleRecordsOfEachRegisterAreNamedByTheirUsualKey) {
    const std::vector<std::pair<std::string, std::string>> naming = {
        {"chantiers_maconnerie", "code_chantier"}, {"devis_encaissements", "designation"},
        {"materiaux_chantier", "reference_bon"},   {"equipe_manoeuvres", "nom_complet"},
        {"outillage_caisse", "designation"},
    };
    for (const auto& [table, key] : naming) {
        const ModuleDefinition* module = module_by_table(table);
        ASSERT_NE(module, nullptr) << table;
        for (const Json& sample : module->exemples) {
            std::map<std::string, Json> alphabetical;
            // Copying through std::map rebuilds each sample with its keys in alphabetical order.
            // The expected name must then come from the module's field order, not from the order
            // in which the sample was written.
            for (const auto& [k, v] : sample.items()) alphabetical[k] = v;
            Json sorted = Json::object();
            for (const auto& [k, v] : alphabetical) sorted[k] = v;
            EXPECT_EQ(display_key(sorted, module), sample.at(key).get<std::string>()) << table;
        }
    }
}

TEST(AmountField, MontantAndComputedAmounts) {
    struct Case {
        FieldDefinition field;
        bool amount;
    };
    // The Calcule rows differ only by key: montant_total, reste_a_payer, valeur_stock,
    // recette_jour and cout_revient are amounts, nombre_jours is not. A Texte or Entier field is
    // not an amount, even with an amount-like key.
    const std::vector<Case> cases = {
        {field("montant_attendu", FieldType::Montant), true},
        {field("prix_unitaire", FieldType::Montant), true},
        {field("montant_total", FieldType::Calcule), true},
        {field("reste_a_payer", FieldType::Calcule), true},
        {field("valeur_stock", FieldType::Calcule), true},
        {field("recette_jour", FieldType::Calcule), true},
        {field("cout_revient", FieldType::Calcule), true},
        {field("nombre_jours", FieldType::Calcule), false},
        {field("montant_note", FieldType::Texte), false},
        {field("total", FieldType::Entier), false},
    };
    for (const Case& c : cases) EXPECT_EQ(is_amount_field(c.field), c.amount) << c.field.cle;
}

}  // namespace
}  // namespace bativa::core
