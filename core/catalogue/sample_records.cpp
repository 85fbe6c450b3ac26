/*
 * Builds the demonstration records of five module tables as JSON value maps. Each table has a
 * builder function that constructs its three records afresh on every call. kSamples pairs table
 * names with these builders, and sample_records looks one up by name, so only the requested table
 * is built. The records share the clients of kClients and the site codes BTV-2026-001 to
 * BTV-2026-003, which tie quotes, materials, crew and cash movements back to a site.
 */
#include "catalogue/sample_records.hpp"

#include <string>

namespace bativa::core {
namespace {

// The fictional clients of the three sample sites, in rank order.
struct SampleClient {
    // Used as client_nom in both sites and quotes, so a client reads identically in the two
    // tables.
    const char* nom;           // civility + full name
    // Used only inside the first cash movement's designation.
    const char* civilite_nom;  // civility + surname
    // Copied into the matching site's telephone field.
    const char* telephone;
};
// Entry i belongs to the site of rank i. Sites and quotes index it by that rank, so reordering it
// reassigns clients in both tables at once.
constexpr SampleClient kClients[3] = {
    {"M. Aimé Mabiala", "M. Mabiala", "06 612 34 56"},
    {"Mme Estelle Nkounkou", "Mme Nkounkou", "05 534 78 21"},
    {"M. Rodrigue Okemba", "M. Okemba", "06 987 45 12"},
};

// Dates are DD/MM/YYYY strings and amounts are integer JSON numbers. Per site, montant_attendu −
// montant_verse leaves 1 700 000, 600 000 and 1 300 000.
std::vector<Json> sites() {
    // A new vector is built on each call, so a caller may edit it without changing later results.
    return {
        Json{{"code_chantier", "BTV-2026-001"},
             {"client_nom", kClients[0].nom},
             {"telephone", kClients[0].telephone},
             {"type_ouvrage", "Maison parpaings"},
             {"quartier", "Kintélé, Brazzaville"},
             {"date_debut", "05/11/2026"},
             {"date_fin_prevue", "28/02/2027"},
             {"surface_m2", 135},
             {"montant_attendu", 3800000},
             {"montant_verse", 2100000},
             {"statut", "En cours"},
             {"observations", "Villa 3 chambres en parpaings de 15 pleins et creux. Fondations terminées, "
                              "élévation à 70 %."}},
        Json{{"code_chantier", "BTV-2026-002"},
             {"client_nom", kClients[1].nom},
             {"telephone", kClients[1].telephone},
             {"type_ouvrage", "Clôture / Mur"},
             {"quartier", "Djiri, Brazzaville"},
             {"date_debut", "18/11/2026"},
             {"date_fin_prevue", "18/12/2026"},
             {"surface_m2", 80},
             {"montant_attendu", 1450000},
             {"montant_verse", 850000},
             {"statut", "En cours"},
             {"observations", "Clôture 80 mètres linéaires hauteur 2,40 m avec poteaux raidisseurs tous les "
                              "3 m et portail."}},
        Json{{"code_chantier", "BTV-2026-003"},
             {"client_nom", kClients[2].nom},
             {"telephone", kClients[2].telephone},
             {"type_ouvrage", "Dalle béton armé"},
             {"quartier", "Loandjili, Pointe-Noire"},
             {"date_debut", "02/12/2026"},
             {"date_fin_prevue", "24/12/2026"},
             {"surface_m2", 140},
             {"montant_attendu", 2200000},
             {"montant_verse", 900000},
             {"statut", "Devis signé"},
             {"observations", "Coffrage bois, ferraillage double nappe HA12/HA10 et coulage béton dosé à "
                              "350 kg/m³."}},
    };
}

// Each quote carries the site code and client of the same rank. quantite × prix_unitaire gives 1
// 350 000, 1 200 000 and 2 100 000, and each montant_verse lies below that product.
std::vector<Json> quotes() {
    // The first quote's montant_verse of 1 000 000 equals the montant_mvt of the incoming cash
    // movement on the same site.
    return {
        Json{{"numero_piece", "DEV-BTV-101"},
             {"date_piece", "25/11/2026"},
             {"code_chantier", "BTV-2026-001"},
             {"client_nom", kClients[0].nom},
             {"designation", "Élévation murs porteurs en parpaings de 15"},
             {"etape_travaux", "Élévation parpaings"},
             {"quantite", 135},
             {"prix_unitaire", 10000},
             {"montant_verse", 1000000},
             {"mode_reglement", "MTN Mobile Money"},
             {"statut", "Acompte"},
             {"observations", "Main-d'œuvre élévation + linteaux portes et fenêtres. Solde à la fin du "
                              "chaînage."}},
        Json{{"numero_piece", "DEV-BTV-102"},
             {"date_piece", "27/11/2026"},
             {"code_chantier", "BTV-2026-002"},
             {"client_nom", kClients[1].nom},
             {"designation", "Fondations et montage clôture 80 m"},
             {"etape_travaux", "Clôture complète"},
             {"quantite", 80},
             {"prix_unitaire", 15000},
             {"montant_verse", 850000},
             {"mode_reglement", "Espèces"},
             {"statut", "Acompte"},
             {"observations", "Fouilles 60 cm + semelles poteaux + 11 rangées de parpaings de 15."}},
        Json{{"numero_piece", "DEV-BTV-103"},
             {"date_piece", "28/11/2026"},
             {"code_chantier", "BTV-2026-003"},
             {"client_nom", kClients[2].nom},
             {"designation", "Coffrage, ferraillage et coulage dalle"},
             {"etape_travaux", "Coffrage & Dalle"},
             {"quantite", 140},
             {"prix_unitaire", 15000},
             {"montant_verse", 900000},
             {"mode_reglement", "Airtel Money"},
             {"statut", "Devis envoyé"},
             {"observations", "Comprend étaiement bois, ferraillage poutres principales et vibration béton."}},
    };
}

// Two purchases go to BTV-2026-001 and one to BTV-2026-003, none to BTV-2026-002. The first two
// products, 675 000 and 368 000, equal montant_verse. The third gives 95 × 6 200 = 589 000 against
// 400 000 paid.
std::vector<Json> materials() {
    return {
        Json{{"reference_bon", "MAT-BTV-201"},
             {"date_achat", "26/11/2026"},
             {"code_chantier", "BTV-2026-001"},
             {"materiau", "Parpaings de 15"},
             {"fournisseur", "Briqueterie du Nord Kintélé"},
             {"quantite", 1500},
             {"prix_unitaire", 450},
             {"montant_verse", 675000},
             {"statut", "Livré"},
             {"observations", "Parpaings bien vibrés et séchés 7 jours. 12 pièces cassées remplacées sur "
                              "place."}},
        Json{{"reference_bon", "MAT-BTV-202"},
             {"date_achat", "27/11/2026"},
             {"code_chantier", "BTV-2026-001"},
             {"materiau", "Ciment 50 kg"},
             {"fournisseur", "Dépôt de ciment Espoir Kintélé"},
             {"quantite", 80},
             {"prix_unitaire", 4600},
             {"montant_verse", 368000},
             {"statut", "Contrôlé"},
             {"observations", "Stockés sur palettes bois à l'abri de la pluie sous bâche étanche."}},
        Json{{"reference_bon", "MAT-BTV-203"},
             {"date_achat", "28/11/2026"},
             {"code_chantier", "BTV-2026-003"},
             {"materiau", "Fer à béton 12"},
             {"fournisseur", "Quincaillerie Métal Pro"},
             {"quantite", 95},
             {"prix_unitaire", 6200},
             {"montant_verse", 400000},
             {"statut", "Commandé"},
             {"observations", "Barres 12 m HA pour poutres et nappe inférieure dalle. Solde à la livraison."}},
    };
}

// Crew records have no client and link to a site only through code_chantier. 6 × 10 000 = 60 000
// and 5 × 9 000 = 45 000 equal montant_verse. 6 × 5 000 = 30 000 is 10 000 above the 20 000 paid,
// the balance the note mentions.
std::vector<Json> crew() {
    return {
        Json{{"reference_paie", "PAI-BTV-301"},
             {"date_paie", "28/11/2026"},
             {"nom_complet", "Gildas Moukala"},
             {"poste", "Maçon qualifié"},
             {"telephone", "06 745 12 89"},
             {"code_chantier", "BTV-2026-001"},
             {"quantite", 6},
             {"prix_unitaire", 10000},
             {"montant_verse", 60000},
             {"statut", "Payé"},
             {"observations", "Semaine complète du lundi au samedi : 220 parpaings posés d'aplomb par jour."}},
        Json{{"reference_paie", "PAI-BTV-302"},
             {"date_paie", "28/11/2026"},
             {"nom_complet", "Fabrice Ngoma"},
             {"poste", "Manœuvre journalier"},
             {"telephone", "05 361 90 47"},
             {"code_chantier", "BTV-2026-001"},
             {"quantite", 6},
             {"prix_unitaire", 5000},
             {"montant_verse", 20000},
             {"statut", "Avance versée"},
             {"observations", "Gâchage mortier et approvisionnement parpaings. Solde 10 000 FCFA remis "
                              "lundi."}},
        Json{{"reference_paie", "PAI-BTV-303"},
             {"date_paie", "28/11/2026"},
             {"nom_complet", "Serge Itoua"},
             {"poste", "Ferrailleur"},
             {"telephone", "06 228 63 14"},
             {"code_chantier", "BTV-2026-002"},
             {"quantite", 5},
             {"prix_unitaire", 9000},
             {"montant_verse", 45000},
             {"statut", "Payé"},
             {"observations", "Façonnage de 28 cages d'armatures de poteaux clôture + étriers."}},
    };
}

// Cash movements keep their amount in montant_mvt rather than montant_verse, and their kind in
// type_mouvement.
std::vector<Json> cash() {
    // The first designation starts with std::string(...) because two character pointers cannot be
    // joined with +. It reads "Acompte tranche élévation reçu de M. Mabiala".
    return {
        Json{{"reference_mvt", "CAI-BTV-401"},
             {"date_mvt", "27/11/2026"},
             {"type_mouvement", "Entrée"},
             {"code_chantier", "BTV-2026-001"},
             {"designation", std::string("Acompte tranche élévation reçu de ") + kClients[0].civilite_nom},
             {"mode_paiement", "MTN Mobile Money"},
             {"montant_mvt", 1000000},
             {"statut", "Validé"},
             {"observations", "Encaissé pour régler la semaine de l'équipe et l'achat complémentaire de "
                              "ciment."}},
        Json{{"reference_mvt", "OUT-BTV-402"},
             {"date_mvt", "28/11/2026"},
             {"type_mouvement", "Location matériel"},
             {"code_chantier", "BTV-2026-003"},
             {"designation", "Location bétonnière 350L + vibreur aiguille"},
             {"mode_paiement", "Espèces"},
             {"montant_mvt", 75000},
             {"statut", "À restituer"},
             {"observations", "Forfait 3 jours avec 20L de carburant inclus. Retour prévu lundi 17h."}},
        Json{{"reference_mvt", "OUT-BTV-403"},
             {"date_mvt", "28/11/2026"},
             {"type_mouvement", "Sortie"},
             {"code_chantier", "BTV-2026-002"},
             {"designation", "Achat 2 brouettes renforcées, 4 truelles et niveaux"},
             {"mode_paiement", "Espèces"},
             {"montant_mvt", 92000},
             {"statut", "En service"},
             {"observations", "Matériel marqué au nom de l'équipe et rangé dans le magasin du chantier "
                              "Djiri."}},
    };
}

// Pairs a table name with the function that builds its records, so a lookup builds nothing for the
// tables it passes over.
struct TableSamples {
    // Views a string literal, so it refers to storage lasting the whole program.
    std::string_view table;
    // Plain function pointer without arguments; each call returns fresh records.
    std::vector<Json> (*records)();
};
// Names are compared exactly and the first match wins, so a name listed twice would only ever
// reach its first builder.
constexpr TableSamples kSamples[] = {
    {"chantiers_maconnerie", sites}, {"devis_encaissements", quotes}, {"materiaux_chantier", materials},
    {"equipe_manoeuvres", crew},     {"outillage_caisse", cash},
};

}  // namespace

// Linear scan over the entries with exact, case-sensitive comparison.
std::vector<Json> sample_records(std::string_view table) {
    for (const TableSamples& entry : kSamples)
        if (entry.table == table) return entry.records();
    // An unknown table, the empty name included, yields an empty vector rather than an error.
    return {};
}

}  // namespace bativa::core
