/*
 * Compares the whole recap text against catalogue modules: blank and empty fields are skipped,
 * amount fields use money format, and the organisation's name and currency come from the identity.
 */
#include <gtest/gtest.h>

#include "catalogue/catalogue.hpp"
#include "documents/record_recap.hpp"

namespace bativa::core {
namespace {

TEST(RecordRecap, ListsTheFilledFieldsWithAmountsInMoneyFormat) {
    // telephone holds only spaces and observations is empty, so neither gets a line; montant_verse
    // is 0 and still gets one, as "0 FCFA".
    const Json site = {
        {"id", "r1"}, {"code_chantier", "CHA-2026-0417"}, {"client_nom", "Mme Ngoma"}, {"telephone", "  "},
        {"surface_m2", 135.5}, {"montant_attendu", 3800000}, {"montant_verse", 0}, {"reste_a_payer", 3800000},
        {"statut", "En cours"}, {"observations", ""},
    };
    // A null identity yields "Mon Entreprise" and FCFA, as the expected text shows.
    EXPECT_EQ(record_recap(module_by_id("module1"), site, organisation_identity_from_json(nullptr)),
              "*Mon Entreprise — Chantier maçonnerie*\n"
              "- Code chantier : CHA-2026-0417\n"
              "- Nom du client : Mme Ngoma\n"
              "- Surface m² : 135.5\n"
              "- Montant marché : 3 800 000 FCFA\n"
              "- Avances reçues : 0 FCFA\n"
              "- Reste à encaisser : 3 800 000 FCFA\n"
              "- Statut chantier : En cours");
}

TEST(RecordRecap, TakesTheOrganisationsNameAndCurrencyAndKeepsLongNotesWhole) {
    // A note of over 3000 characters with an embedded newline is kept whole, newline included.
    const std::string note = "Ligne 1\nLigne 2 : " + std::string(3000, 'x');
    // prix_unitaire is a string, "12500", and is still formatted as money: "12 500 XOF".
    const Json quote = {{"numero_piece", "CAI-1"}, {"prix_unitaire", "12500"}, {"observations", note}};
    const Json identity = {{"nomOrganisme", "Bâtisseurs Réunis"}, {"devise", "XOF"}};
    EXPECT_EQ(record_recap(module_by_id("module2"), quote, organisation_identity_from_json(identity)),
              "*Bâtisseurs Réunis — Devis / Reçu chantier*\n"
              "- N° devis / reçu : CAI-1\n"
              "- Tarif unitaire : 12 500 XOF\n"
              "- Détails métrés : " + note);
}

}  // namespace
}  // namespace bativa::core
