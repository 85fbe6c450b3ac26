/*
 * Tests width_profile case by case, one test per group of rules, plus the names and base weights
 * of the five profiles. Each case sets only key, label, type, court and options, so the other
 * FieldDefinition members keep their defaults.
 */
#include "layout/width_profile.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace bativa::core {
namespace {

using P = WidthProfile;
using T = FieldType;

struct ProfileCase {
    std::string cle;
    std::string libelle;
    FieldType type;
    bool court;
    std::vector<std::string> options;
    WidthProfile expected;
};

// Profiles are compared by name so a failure prints readable text together with the key and label.
void check(const std::vector<ProfileCase>& cases) {
    for (const auto& c : cases) {
        FieldDefinition field;
        field.cle = c.cle;
        field.libelle = c.libelle;
        field.type = c.type;
        field.court = c.court;
        field.options = c.options;
        EXPECT_EQ(width_profile_name(width_profile(field)), width_profile_name(c.expected))
            << "cle " << c.cle << ", libelle " << c.libelle;
    }
}

// form_row_layout takes these weights of 100, 40, 30, 20 and 10 as its row points.
TEST(WidthProfile, NamesAndBaseWeights) {
    const struct {
        WidthProfile profile;
        const char* name;
        int weight;
    } cases[] = {
        {P::PleineLargeur, "pleine_largeur", 100}, {P::Etendu, "etendu", 40}, {P::Genereux, "genereux", 30},
        {P::Modere, "modere", 20},                 {P::Compact, "compact", 10},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(width_profile_name(c.profile), c.name);
        EXPECT_EQ(base_weight(c.profile), c.weight);
    }
}

// A textarea or a long-text key word decides alone: 'OBSERVATION_CHEF' of type Date is still full
// width. 'note' is exactly a small-number key, while 'notes_courtes' and 'description' hold no
// long-text key word and reach the default.
TEST(WidthProfile, LongTextsTakeTheFullWidth) {
    check({
        {"notes", "Notes", T::Textarea, true, {}, P::PleineLargeur},
        {"observations", "Plans", T::Texte, false, {}, P::PleineLargeur},
        {"OBSERVATION_CHEF", "Avis", T::Date, false, {}, P::PleineLargeur},
        {"commentaires", "Avis", T::Texte, false, {}, P::PleineLargeur},
        {"remarque", "Avis", T::Texte, false, {}, P::PleineLargeur},
        {"note_long", "Avis", T::Texte, false, {}, P::PleineLargeur},
        {"noteslong", "Avis", T::Texte, false, {}, P::PleineLargeur},
        {"description_longue", "Avis", T::Texte, false, {}, P::PleineLargeur},
        {"programmedetail", "Avis", T::Texte, false, {}, P::PleineLargeur},
        {"consignes_securite", "Avis", T::Texte, false, {}, P::PleineLargeur},
        {"protocole", "Avis", T::Texte, false, {}, P::PleineLargeur},
        {"bibliographie", "Avis", T::Texte, false, {}, P::PleineLargeur},
        // Not long texts: "note" alone is a small number, "description" alone is plain.
        {"note", "Note", T::Texte, false, {}, P::Compact},
        {"description", "Description", T::Texte, false, {}, P::Genereux},
        {"notes_courtes", "Notes", T::Texte, false, {}, P::Genereux},
    });
}

// 'quantite_totale' is not an exact small-number key and its type is text, so it reaches the
// default; 'kilometrage' and 'annee_construction' carry large-number words, then land on moderate
// through the short-identifier table and court respectively.
TEST(WidthProfile, SmallNumbersAreCompact) {
    check({
        {"age", "Années", T::Texte, false, {}, P::Compact},
        {"QUANTITE", "Quantité", T::Montant, false, {}, P::Compact},
        {"credits_valides", "Crédits", T::Texte, false, {}, P::Compact},
        {"code_postal", "Code postal", T::Texte, false, {}, P::Compact},
        {"cp", "CP", T::Texte, false, {}, P::Compact},
        {"nb_ouvriers", "Ouvriers", T::Texte, false, {}, P::Compact},
        {"nombre_2e_etage", "Pièces", T::Texte, false, {}, P::Compact},
        {"nb-ouvriers", "Ouvriers", T::Texte, false, {}, P::Genereux},
        {"quantite_totale", "Quantité", T::Texte, false, {}, P::Genereux},
        {"jours", "Jours", T::Entier, false, {}, P::Compact},
        {"epaisseur", "Épaisseur", T::Decimal, false, {}, P::Compact},
        // Large numbers fall through to later rules.
        {"surface_m2", "Surface m²", T::Decimal, true, {}, P::Modere},
        {"kilometrage", "Kilométrage", T::Entier, false, {}, P::Modere},
        {"prix_achat", "Prix", T::Entier, false, {}, P::Genereux},
        {"annee_construction", "Année", T::Entier, true, {}, P::Modere},
    });
}

// Labels are lowered for ASCII and Latin-1 capitals, so 'Tranche d'AGE' and 'N° de TÉLÉPHONE'
// match, while 'Âge' becomes 'âge', which holds no 'age'. 'Localité' keeps its é and so differs
// from the table's 'localite'; 'Adresses' misses the address rule and is moderate through court.
TEST(WidthProfile, LabelWordsStandAsWholeAsciiWords) {
    check({
        {"tranche", "Age du client", T::Texte, false, {}, P::Compact},
        {"tranche", "Tranche d'AGE", T::Texte, false, {}, P::Compact},
        {"tranche", "Âge du client", T::Texte, false, {}, P::Genereux},
        {"tranche", "Page", T::Texte, false, {}, P::Genereux},
        {"tranche", "age_min", T::Texte, false, {}, P::Genereux},
        {"x", "Nom complet", T::Texte, false, {}, P::Etendu},
        {"x", "Prénom complet", T::Texte, false, {}, P::Etendu},  // "é" is a word edge
        {"x", "Nom complets", T::Texte, false, {}, P::Genereux},
        {"x", "Adresse", T::Texte, true, {}, P::Genereux},
        {"x", "Adresses", T::Texte, true, {}, P::Modere},
        {"x", "localite", T::Texte, false, {}, P::Modere},
        {"x", "Localité", T::Texte, false, {}, P::Genereux},
        {"x", "Ville / Commune", T::Texte, false, {}, P::Modere},
        {"x", "Villeneuve", T::Texte, false, {}, P::Genereux},
        {"x", "N° de TÉLÉPHONE", T::Texte, false, {}, P::Modere},
        {"x", "telephone fixe", T::Texte, false, {}, P::Modere},
        {"x", "Téléphones", T::Texte, false, {}, P::Genereux},
    });
}

// Date, Montant, Calcule and Statut types come before code keys and the select rule;
// 'codex_fournisseur' fails the code test because 'code' is followed by 'x', and reaches the place
// table through 'fournisseur'.
TEST(WidthProfile, DatesAmountsCodesAndChoiceLists) {
    // The select rule counts characters, not bytes, so this 26-byte option still stays under the
    // bound.
    const std::string long_option = "Fondations / Soubassement";  // 25 characters
    const std::string option_24 = "Rénovation gros œuvre ab";    // 24 characters, 26 bytes
    check({
        {"debut", "Début", T::Date, false, {}, P::Modere},
        {"client_nom", "Payé", T::Montant, false, {}, P::Modere},
        {"total", "Total", T::Calcule, false, {}, P::Modere},
        {"statut", "Statut", T::Statut, false, {}, P::Modere},
        {"code", "Code", T::Texte, false, {}, P::Modere},
        {"reference_fournisseur", "Fournisseur", T::Texte, false, {}, P::Modere},
        {"num_designation", "Désignation", T::Texte, false, {}, P::Modere},
        {"codex_fournisseur", "Fournisseur", T::Texte, false, {}, P::Genereux},
        {"client", "Client", T::Reference, false, {}, P::Modere},
        {"type_ouvrage", "Type", T::Select, true, {"Maison", long_option}, P::Genereux},
        {"type_ouvrage", "Type", T::Select, true, {"Maison", option_24}, P::Modere},
        {"poste", "Poste", T::Select, true, {"Maçon"}, P::Genereux},
        {"designation", "Désignation", T::Select, false, {"A"}, P::Modere},
        {"choix", "Choix", T::Select, false, {}, P::Modere},
    });
}

// Person keys come before place and short-identifier keys; 'nom' alone holds no person key word
// and reaches the default, and the two 'libre' cases differ only by court.
TEST(WidthProfile, PersonsPlacesAndShortIdentifiers) {
    check({
        {"client_nom", "Nom du client", T::Texte, false, {}, P::Etendu},
        {"email_pro", "Courriel", T::Texte, true, {}, P::Etendu},
        {"nom", "Nom", T::Texte, false, {}, P::Genereux},
        {"fournisseur", "Fournisseur", T::Texte, true, {}, P::Genereux},
        {"hotel_ville", "Hôtel", T::Texte, false, {}, P::Genereux},
        {"quartier", "Quartier / Site", T::Texte, true, {}, P::Modere},
        {"telephone", "Téléphone", T::Texte, false, {}, P::Modere},
        {"mode_livraison", "Livraison", T::Texte, false, {}, P::Modere},
        {"libre", "Libre", T::Texte, true, {}, P::Modere},
        {"libre", "Libre", T::Texte, false, {}, P::Genereux},
    });
}

}  // namespace
}  // namespace bativa::core
