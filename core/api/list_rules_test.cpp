// The list rules on labels and modules beyond the catalogue: short phone titles,
// the phone's column choice and default alignments.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "api/list_rules.hpp"

namespace bativa::core {
namespace {

// The rules are tried in order on the label after parentheses are removed. "Montant attendu
// (FCFA)" matches "montant attendu" before the later "montant" rule. "Coût matériaux" has 14 code
// points, and its first word "Coût" has 4, which gives "Coût". "Nom de l'ouvrier" has 16, but its
// first word "Nom" has only 3, so the title is its first 12 code points. "Total tranche" has
// exactly 13 and is kept whole.
TEST(PhoneTitle, FirstRuleThatAppliesGivesTheTitle) {
    const struct {
        const char* label;
        const char* title;
    } cases[] = {
        {"Immatriculation du véhicule", "Véhicule"},
        {"Numéro de facture", "Réf."},
        {"numero dossier", "Réf."},
        {"Dossier n° interne", "Réf."},
        {"Catégorie de permis", "Cat."},
        {"Conducteur principal", "Conducteur"},
        {"Statut paie", "Statut"},
        {"Date de livraison prévue", "Date"},
        {"Montant réellement versé", "Versé"},
        {"Montant attendu (FCFA)", "Attendu"},
        {"Reste à verser", "Arriéré"},
        {"Reste a verser au fournisseur", "Arriéré"},
        {"Loyers arriérés cumulés", "Arriéré"},
        {"Solde tranche", "Solde"},
        {"Coût total du lot", "Coût"},
        {"Coût matériaux", "Coût"},
        {"Montant (FCFA)", "Montant"},
        {"Prix unitaire", "Prix"},
        {"Total tranche", "Total tranche"},
        {"Nom de l'ouvrier (complet)", "Nom de l'ouv"},
        {"Chantier (ville)", "Chantier"},
        {"Observations détaillées", "Observations"},
        {"Rendement de la journée", "Rendement"},
        {"Qté livrée sur chantier", "Qté livrée s"},
        {"  ", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(phone_title(c.label), c.title) << c.label;
}

// The label equals the key, so titles and type rules here work from the key text. The other
// members keep their defaults.
FieldDefinition field(const char* key, FieldType type) {
    FieldDefinition out;
    out.cle = key;
    out.libelle = key;
    out.type = type;
    return out;
}

// In the first layout the status takes one place, leaving two. "ref" and "nom" fill them,
// "montant_du" replaces "nom" in the last place, and "statut" is appended. In the layout that
// starts with "statut", the status is taken as the first column. The status search starts at the
// second column, so all three places stay open, and the money column replaces "ville".
TEST(PhoneColumns, MoneyTakesTheLastPlaceAndStatusTheOneKeptForIt) {
    ModuleDefinition module;
    module.champs = {field("ref", FieldType::Texte), field("nom", FieldType::Texte),
                     field("ville", FieldType::Texte), field("montant_du", FieldType::Montant),
                     field("statut", FieldType::Statut)};
    module.colonnes = {"ref", "nom", "ville", "montant_du", "statut"};
    EXPECT_EQ(phone_columns(module), (std::vector<std::string>{"ref", "montant_du", "statut"}));
    module.colonnes = {"ref", "montant_du", "statut"};
    EXPECT_EQ(phone_columns(module), (std::vector<std::string>{"ref", "montant_du", "statut"}));
    module.colonnes = {"ref", "statut"};
    EXPECT_EQ(phone_columns(module), (std::vector<std::string>{"ref", "statut"}));
    module.colonnes = {"statut", "nom", "ville", "montant_du"};
    EXPECT_EQ(phone_columns(module), (std::vector<std::string>{"statut", "nom", "montant_du"}));
    module.colonnes = {};
    EXPECT_TRUE(phone_columns(module).empty());
}

// The two Calcule fields split by key: "total_ttc" goes right and "ratio" goes left. A Texte key
// can still go right ("salaire_base") or centre ("id_client"), while "idee" stays left. Without a
// field, only the key decides: "date_creation" is centred.
TEST(DefaultAlignment, ByTypeThenKey) {
    const FieldDefinition total = field("total_ttc", FieldType::Calcule);
    const FieldDefinition ratio = field("ratio", FieldType::Calcule);
    const FieldDefinition salary = field("salaire_base", FieldType::Texte);
    const FieldDefinition state = field("etat_materiel", FieldType::Select);
    const FieldDefinition id = field("id_client", FieldType::Texte);
    const FieldDefinition idea = field("idee", FieldType::Texte);
    EXPECT_EQ(default_alignment(&total, total.cle), "right");
    EXPECT_EQ(default_alignment(&ratio, ratio.cle), "left");
    EXPECT_EQ(default_alignment(&salary, salary.cle), "right");
    EXPECT_EQ(default_alignment(&state, state.cle), "center");
    EXPECT_EQ(default_alignment(&id, id.cle), "center");
    EXPECT_EQ(default_alignment(&idea, idea.cle), "left");
    EXPECT_EQ(default_alignment(nullptr, "modifie_le"), "left");
    EXPECT_EQ(default_alignment(nullptr, "date_creation"), "center");
}

}  // namespace
}  // namespace bativa::core
