/*
 * Checks the lenient reading of document definitions and of the organisation identity. It feeds a
 * full definition, several odd inputs, and identity objects with and without stored members. It
 * then compares each member with what was sent or with its default.
 */
#include "documents/document_definition.hpp"

#include <gtest/gtest.h>

namespace bativa::core {
namespace {

// Covers both cell forms: plain strings, an object with "text" or "texte", and a bare number that
// must come out as its text.
TEST(DocumentDefinition, ReadsEveryMember) {
    const auto d = document_definition_from_json(Json::parse(R"json({
        "titre": "État — Outils", "reference": "OUT-1", "dateDocument": "02/03/2025",
        "structure": {"nomOrganisme": "Maçons Réunis", "villeSignature": "Pointe-Noire"},
        "entetes": ["Outil", "Prix"],
        "lignes": [["Bétonnière", {"text": "250 000", "h": "right", "v": "top", "pad": "confort"}],
                   [{"texte": "Truelle"}, 3500]],
        "ligneTotaux": ["TOTAL (2)", "253 500"],
        "alignements": ["left", "right"],
        "alignementsEntetes": [{"h": "center"}, {"h": "right", "v": "bottom", "pad": "compact"}],
        "alignementsCellules": [[{"h": "center"}, {}], [{"pad": "normal"}]],
        "largeursColonnes": ["70%", "*"],
        "densiteTableau": "confort",
        "signable": true,
        "orientation": "landscape"
    })json"));
    EXPECT_EQ(d.titre, "État — Outils");
    EXPECT_EQ(d.reference, "OUT-1");
    EXPECT_EQ(d.dateDocument, "02/03/2025");
    EXPECT_EQ(d.structure.nomOrganisme, "Maçons Réunis");
    EXPECT_EQ(d.structure.villeSignature, "Pointe-Noire");
    EXPECT_EQ(d.structure.signataireFonction, "Le Responsable");  // default kept
    EXPECT_EQ(d.entetes, (std::vector<std::string>{"Outil", "Prix"}));
    ASSERT_EQ(d.lignes.size(), 2u);
    EXPECT_EQ(d.lignes[0][1].text, "250 000");
    EXPECT_EQ(d.lignes[0][1].settings.h, pdf::Align::Right);
    EXPECT_EQ(d.lignes[0][1].settings.v, Vertical::top);
    EXPECT_EQ(d.lignes[0][1].settings.pad, Densite::confort);
    EXPECT_EQ(d.lignes[1][0].text, "Truelle");
    EXPECT_EQ(d.lignes[1][1].text, "3500");
    ASSERT_EQ(d.ligneTotaux.size(), 2u);
    EXPECT_EQ(d.alignements[1], pdf::Align::Right);
    EXPECT_EQ(d.alignementsEntetes[1].v, Vertical::bottom);
    EXPECT_EQ(d.alignementsEntetes[1].pad, Densite::compact);
    EXPECT_EQ(d.alignementsCellules[1][0].pad, Densite::normal);
    EXPECT_EQ(d.largeursColonnes, (std::vector<std::string>{"70%", "*"}));
    EXPECT_EQ(d.densiteTableau, Densite::confort);
    EXPECT_TRUE(d.signable);
    EXPECT_EQ(d.orientation, pdf::PageOrientation::Landscape);
}

TEST(DocumentDefinition, FallsBackOnDefaultsForOddValues) {
    // A JSON null, an array, a number and an object whose members all have the wrong type. Each
    // must leave every member at its default, including a string `structure` giving "Mon
    // Entreprise".
    for (const char* text : {"null", "[]", "42", R"({"titre": ["x"], "entetes": "Code", "lignes": {"a": 1},
        "alignements": ["gauche", null], "densiteTableau": "large", "orientation": "paysage", "signable": "",
        "structure": "Mon Entreprise", "ligneTotaux": [], "alignementsCellules": [null, [3]]})"}) {
        const auto d = document_definition_from_json(Json::parse(text));
        SCOPED_TRACE(text);
        EXPECT_EQ(d.titre, "");
        EXPECT_TRUE(d.entetes.empty());
        EXPECT_TRUE(d.lignes.empty());
        EXPECT_TRUE(d.ligneTotaux.empty());
        for (const auto& a : d.alignements) EXPECT_FALSE(a.has_value());
        EXPECT_EQ(d.densiteTableau, Densite::normal);
        EXPECT_EQ(d.orientation, pdf::PageOrientation::Portrait);
        EXPECT_FALSE(d.signable);
        EXPECT_EQ(d.structure.nomOrganisme, "Mon Entreprise");
        // The default right-hand notes name the country and the FCFA currency on two lines.
        EXPECT_EQ(d.structure.mentionsDroite, "République du Congo\nDevise : FCFA (XAF)");
    }
}

TEST(OrganisationIdentity, LaysStoredMembersOverDefaults) {
    const auto defaults = organisation_identity_from_json(Json::object());
    EXPECT_EQ(defaults.nomOrganisme, "Mon Entreprise");
    EXPECT_EQ(defaults.paysCode, "CG");
    EXPECT_EQ(defaults.devise, "FCFA");
    EXPECT_EQ(defaults.villeSignature, "Brazzaville");
    EXPECT_EQ(defaults.signataireFonction, "Le Responsable");
    EXPECT_EQ(defaults.signataireNom, "");
    EXPECT_FALSE(defaults.afficherLogo || defaults.apposerSignature || defaults.apposerCachet);
    EXPECT_TRUE(defaults.logoDataUrl.empty());

    // A stored empty name stays empty, a single `niveaux` string becomes a one-item list and a
    // null city becomes empty. 1 and "oui" count as true and 0 as false, and the unknown key is
    // ignored.
    const auto stored = organisation_identity_from_json(Json::parse(R"({
        "nomOrganisme": "", "niveaux": "Agrément n° 12", "villeSignature": null,
        "afficherLogo": 1, "apposerSignature": "oui", "apposerCachet": 0, "cachetDataUrl": "data:image/png;base64,AA",
        "autreChamp": true})"));
    EXPECT_EQ(stored.nomOrganisme, "");  // a stored empty name stays empty
    EXPECT_EQ(stored.niveaux, std::vector<std::string>{"Agrément n° 12"});
    EXPECT_EQ(stored.villeSignature, "");
    EXPECT_TRUE(stored.afficherLogo);
    EXPECT_TRUE(stored.apposerSignature);
    EXPECT_FALSE(stored.apposerCachet);
    EXPECT_EQ(stored.cachetDataUrl, "data:image/png;base64,AA");
    EXPECT_EQ(stored.signataireFonction, "Le Responsable");
}

}  // namespace
}  // namespace bativa::core
