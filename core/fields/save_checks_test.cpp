/*
 * Tests the save checks on a hand-built site module with one field of each checked kind, then on
 * the catalogue's own quantity fields. The tables change one value of a valid record at a time, so
 * each message traces back to a single field and rule.
 */
#include "fields/save_checks.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue/catalogue.hpp"
#include "fields/field_fixture.hpp"

namespace bativa::core {
namespace {

// A site register in form order, with one field of each checked kind.
ModuleDefinition site_module() {
    ModuleDefinition module;
    module.id = "module1";
    module.champs = {
        make_field("client_nom", "Nom du client", FieldType::Texte, true),
        make_field("date_debut", "Date début", FieldType::Date, true),
        make_field("surface_m2", "Surface m²", FieldType::Decimal, true),
        make_field("montant_attendu", "Montant marché", FieldType::Montant, true),
        make_field("quantite", "Quantité unités", FieldType::Decimal, false),
        make_field("reste_a_payer", "Reste à encaisser", FieldType::Calcule, false),
        make_field("statut", "Statut chantier", FieldType::Statut, true),
        make_field("observations", "Plans et consignes", FieldType::Textarea, false),
    };
    // Index 6 is statut and index 4 is quantite, so these two lines depend on the order of the
    // champs list above.
    module.champs[6].options = {"En cours", "Livré"};
    module.champs[4].refuse_negatif = true;
    return module;
}

// A record that passes every check. montant_attendu at 0 shows that zero is not refused, and the
// optional quantite and observations are empty texts.
Json valid_values() {
    return {{"client_nom", "Mme Okemba"},
            {"date_debut", "20/11/2026"},
            {"surface_m2", 120.5},
            {"montant_attendu", 0},
            {"quantite", ""},
            {"reste_a_payer", 0},
            {"statut", "En cours"},
            {"observations", ""}};
}

// Flattens the errors to "cle | message", so a whole list compares in one assertion.
std::vector<std::string> messages(const SaveCheck& check) {
    std::vector<std::string> out;
    for (const FieldError& error : check.errors) out.push_back(error.cle + " | " + error.message);
    return out;
}

TEST(SaveChecks, OneChangedValueGivesItsMessage) {
    struct Case {
        std::string key;
        Json value;
        std::string message;  // empty: accepted
    };
    // Shows how each field's checks are ordered and where they stop. An empty required amount gets
    // the required message, not the negative one. A non-numeric amount is not refused, and the
    // unflagged surface_m2 takes -2.5. The computed reste_a_payer is never checked for sign. A
    // blank of no-break spaces counts as empty, and a date stored as a number fails the format
    // check.
    const std::vector<Case> cases = {
        {"montant_attendu", 0, ""},
        {"montant_attendu", -300, "Le champ « Montant marché » ne peut pas être négatif."},
        {"montant_attendu", "-300", "Le champ « Montant marché » ne peut pas être négatif."},
        {"montant_attendu", "abc", ""},
        {"montant_attendu", "", "Le champ « Montant marché » est obligatoire."},
        {"quantite", -1, "Le champ « Quantité unités » ne peut pas être négatif."},
        {"quantite", -0.5, "Le champ « Quantité unités » ne peut pas être négatif."},
        {"quantite", 12.5, ""},
        {"quantite", nullptr, ""},
        {"surface_m2", -2.5, ""},
        {"statut", "", "Le champ « Statut chantier » est obligatoire."},
        {"client_nom", " \u00A0 ", "Le champ « Nom du client » est obligatoire."},
        {"date_debut", "", "Le champ « Date début » est obligatoire."},
        {"date_debut", "31/04/2026", "La date 31/04/2026 n'existe pas dans le calendrier."},
        {"date_debut", "1/2/2026", "Format attendu : JJ/MM/AAAA (ex. 20/11/2026)."},
        {"date_debut", 20112026, "Format attendu : JJ/MM/AAAA (ex. 20/11/2026)."},
        {"observations", "", ""},
        {"reste_a_payer", -5, ""},
    };
    const ModuleDefinition module = site_module();
    for (const Case& c : cases) {
        Json values = valid_values();
        // Replaces one field and leaves the rest valid.
        values[c.key] = c.value;
        const SaveCheck check = check_before_save(module, values, WriteRight::Granted);
        const std::vector<std::string> expected = c.message.empty()
                                                      ? std::vector<std::string>{}
                                                      : std::vector<std::string>{c.key + " | " + c.message};
        EXPECT_EQ(messages(check), expected) << c.key << " = " << c.value.dump();
        EXPECT_EQ(check.ok(), c.message.empty());
    }
}

TEST(SaveChecks, EveryFailingFieldAtOnceInFormOrder) {
    // client_nom and surface_m2 are missing, statut is empty, the date does not exist and the
    // amount is negative. Together they give five errors, listed in field order rather than in the
    // order the values were set.
    const Json values = {{"statut", ""}, {"montant_attendu", -1}, {"date_debut", "00/05/2026"}};
    const SaveCheck check = check_before_save(site_module(), values, WriteRight::Granted);
    EXPECT_EQ(messages(check), (std::vector<std::string>{
                                   "client_nom | Le champ « Nom du client » est obligatoire.",
                                   "date_debut | La date 00/05/2026 n'existe pas dans le calendrier.",
                                   "surface_m2 | Le champ « Surface m² » est obligatoire.",
                                   "montant_attendu | Le champ « Montant marché » ne peut pas être négatif.",
                                   "statut | Le champ « Statut chantier » est obligatoire.",
                               }));
    // A value that is not an object reads as null for every key, so all five required fields fail.
    EXPECT_EQ(check_before_save(site_module(), "not a record", WriteRight::Granted).errors.size(), 5u);
}

TEST(SaveChecks, ReadOnlyRoleIsRefusedBeforeAnyFieldCheck) {
    // With the right denied, even an empty object gets only the refusal and no field errors.
    const SaveCheck check = check_before_save(site_module(), Json::object(), WriteRight::Denied);
    EXPECT_EQ(check.refusal, "Rôle Lecteur : enregistrement refusé (lecture seule).");
    EXPECT_TRUE(check.errors.empty());
    EXPECT_FALSE(check.ok());
    EXPECT_TRUE(check_before_save(site_module(), valid_values(), WriteRight::Granted).ok());
}

TEST(SaveChecks, QuickCreationStopsAtTheFirstFailure) {
    const ModuleDefinition module = site_module();
    struct Case {
        Json changes;
        std::string message;  // empty: accepted
    };
    // When two fields fail, the message is that of the earlier field in champs order: the date
    // before statut, and client_nom before the date. A negative amount is accepted here.
    const std::vector<Case> cases = {
        {Json::object(), ""},
        {{{"montant_attendu", -300}}, ""},
        {{{"date_debut", "31/04/2026"}}, "Date début : La date 31/04/2026 n'existe pas dans le calendrier."},
        {{{"date_debut", "1/2/2026"}, {"statut", ""}},
         "Date début : Format attendu : JJ/MM/AAAA (ex. 20/11/2026)."},
        {{{"client_nom", ""}, {"date_debut", "1/2/2026"}}, "Le champ « Nom du client » est obligatoire."},
        {{{"date_debut", ""}}, "Le champ « Date début » est obligatoire."},
    };
    for (const Case& c : cases) {
        Json values = valid_values();
        // update merges the changes and overwrites only the listed keys.
        values.update(c.changes);
        EXPECT_EQ(check_quick_creation(module, values).value_or(""), c.message) << c.changes.dump();
    }
}

TEST(SaveChecks, TextsAreSavedWithoutTheSpaceAroundThem) {
    ModuleDefinition module = site_module();
    module.champs.push_back(make_field("code_chantier", "Code chantier", FieldType::Reference, true));
    Json values = valid_values();
    // Tabs, newlines and a no-break space around texte, reference and textarea values are removed,
    // while inner line breaks stay. The statut choice and the date keep their spaces because only
    // those three types are trimmed.
    values.update(Json{{"client_nom", "  Mme Okemba\u00a0 "},
                       {"code_chantier", "\tBTV-2026-001 "},
                       {"observations", "\n Fondations\n\npuis dalle  \n"},
                       {"statut", " En cours "},    // a choice keeps its value
                       {"date_debut", " 20/11/2026"}});
    trim_text_values(module, values);
    EXPECT_EQ(values["client_nom"], "Mme Okemba");
    EXPECT_EQ(values["code_chantier"], "BTV-2026-001");
    EXPECT_EQ(values["observations"], "Fondations\n\npuis dalle");
    EXPECT_EQ(values["statut"], " En cours ");
    EXPECT_EQ(values["date_debut"], " 20/11/2026");
    EXPECT_EQ(values["surface_m2"], 120.5);

    // Values that are not an object are left as they are.
    Json not_an_object = Json::array({" a "});
    trim_text_values(module, not_an_object);
    EXPECT_EQ(not_an_object, Json::array({" a "}));
}

// Sand by the m³, plaster by the m², half days: the three quantities of the catalogue take
// decimals into their totals and still refuse a value below 0.
TEST(SaveChecks, CatalogueQuantitiesTakeDecimalsAndRefuseNegatives) {
    struct Case {
        const char* module;
        const char* label;
    };
    for (const Case& c : {Case{"module2", "Quantité unités"}, Case{"module3", "Quantité livrée"},
                          Case{"module4", "Jours travaillés"}}) {
        const ModuleDefinition& module = module_by_id(c.module);
        const FieldDefinition* quantity = find_field(module, "quantite");
        ASSERT_NE(quantity, nullptr);
        EXPECT_EQ(quantity->type, FieldType::Decimal) << c.module;
        Json values = {{"quantite", 12.5}, {"prix_unitaire", 15000}, {"montant_verse", 0}};
        recompute(module, values);
        // 12.5 × 15000 = 187500, so the total keeps the decimal quantity. A truncated quantity of
        // 12 would give 180000.
        EXPECT_EQ(values["montant_total"], 187500) << c.module;
        EXPECT_EQ(field_save_error(*quantity, values), std::nullopt) << c.module;
        // A Decimal refuses negatives only when refuse_negatif is set, so this message shows that
        // each catalogue quantity carries the flag.
        values["quantite"] = -0.5;
        EXPECT_EQ(field_save_error(*quantity, values).value_or(""),
                  std::string("Le champ « ") + c.label + " » ne peut pas être négatif.");
    }
}

}  // namespace
}  // namespace bativa::core
