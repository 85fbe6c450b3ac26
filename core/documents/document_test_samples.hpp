#pragma once
// Document definitions shared by the document tests.
#include <string>

#include "util/json.hpp"

namespace bativa::core::test_samples {

// A portrait record sheet of one site record.
inline Json record_sheet() {
    return Json::parse(R"({
        "titre": "Fiche chantier — Villa Mvoumvou",
        "reference": "CH-2025-014",
        "dateDocument": "01/02/2025",
        "structure": {"nomOrganisme": "Bâtisseurs Élite", "niveaux": ["Maçonnerie générale", ""],
                      "signataireNom": "Jean Mabiala", "signataireTitre": "M."},
        "entetes": ["Rubrique", "Information enregistrée"],
        "largeursColonnes": ["34%", "66%"],
        "alignements": ["left", "left"],
        "lignes": [["Code chantier", "CH-2025-014"], ["Client", "Mme Ngoma Élodie"],
                   ["Adresse", "Quartier Moungali, rue de l'Église"], ["Type d'ouvrage", "Clôture en agglos"],
                   ["Montant devis", "1 350 000 FCFA"], ["Avance reçue", "500 000 FCFA"],
                   ["Statut", "En cours"], ["Notes", "Fondations coulées ; reste l'élévation et l'enduit."]],
        "signable": true,
        "orientation": "portrait"
    })");
}

// A list statement with `rows` rows; each row's third cell holds two lines
// ("Début {n}" and "Fin {n}") so that a split row would show.
inline Json long_statement(int rows, const char* orientation = "portrait") {
    Json d = Json::parse(R"({
        "titre": "État — Chantiers",
        "dateDocument": "15/03/2025",
        "structure": {"nomOrganisme": "Bâtisseurs Élite"},
        "entetes": ["Code", "Client", "Désignation", "Quartier", "Statut", "Montant"],
        "alignements": ["left", "left", "left", "center", "center", "right"],
        "densiteTableau": "normal",
        "signable": true
    })");
    d["orientation"] = orientation;
    Json lines = Json::array();
    for (int i = 1; i <= rows; ++i) {
        lines.push_back({"CH-" + std::to_string(i), "Client " + std::to_string(i),
                         "Début " + std::to_string(i) + "\nFin " + std::to_string(i), "Poto-Poto", "Terminé",
                         std::to_string(i * 1000) + " FCFA"});
    }
    d["lignes"] = lines;
    d["ligneTotaux"] = {"TOTAL (" + std::to_string(rows) + ")", "", "", "", "", "123 456 FCFA"};
    return d;
}

}  // namespace bativa::core::test_samples
