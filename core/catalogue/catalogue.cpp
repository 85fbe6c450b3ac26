/*
 * Builds the five module definitions of the catalogue from small builder helpers for fields,
 * formulas, conditions, indicators and documents, then attaches each module's sample records,
 * looked up by its table name. catalogue() constructs the vector once, in a function-local static
 * on its first call, and every lookup function scans that same vector, so the references and
 * pointers they return stay valid for the rest of the program. Field order in champs is
 * meaningful: recompute, new-record defaults and samples all follow it.
 */
#include "catalogue/catalogue.hpp"

#include <utility>

#include "catalogue/sample_records.hpp"

namespace bativa::core {
namespace {

// Only decides the court flag of a required field; nothing else reads it.
enum class Width { Court, Large };

FieldDefinition required(std::string cle, std::string libelle, FieldType type, Width width) {
    // Starts from the FieldDefinition defaults, so options, reference, auto rule and formula stay
    // at their defaults unless a wrapper below sets them.
    FieldDefinition field;
    field.cle = std::move(cle);
    field.libelle = std::move(libelle);
    field.type = type;
    field.obligatoire = true;
    field.court = width == Width::Court;
    return field;
}

// A required short text that starts with the automatic code `prefix`-AAAA-NNNN.
FieldDefinition coded(std::string cle, std::string libelle, std::string prefix) {
    FieldDefinition field = required(std::move(cle), std::move(libelle), FieldType::Texte, Width::Court);
    // The catalogue test requires a non-empty prefix exactly when the rule is Code, so the two
    // must change together.
    field.auto_rule = AutoRule::Code;
    field.auto_prefix = std::move(prefix);
    return field;
}

// A required short date that starts with today.
FieldDefinition dated(std::string cle, std::string libelle) {
    FieldDefinition field = required(std::move(cle), std::move(libelle), FieldType::Date, Width::Court);
    field.auto_rule = AutoRule::Today;
    return field;
}

// A required short "select" or "statut" field with its options in display order.
FieldDefinition choice(std::string cle, std::string libelle, FieldType type,
                       std::vector<std::string> options) {
    FieldDefinition field = required(std::move(cle), std::move(libelle), type, Width::Court);
    // The test demands non-empty options exactly for Select and Statut fields, and the first
    // option becomes the new-record default.
    field.options = std::move(options);
    return field;
}

// A required short reference to a record of `table`.
FieldDefinition reference(std::string cle, std::string libelle, std::string table) {
    FieldDefinition field = required(std::move(cle), std::move(libelle), FieldType::Reference, Width::Court);
    // The table must belong to some module, since the catalogue test resolves it with
    // module_by_table.
    field.reference = std::move(table);
    return field;
}

// A required short quantity that may hold decimals (12,5 m³, half days) but never goes
// below 0.
FieldDefinition quantity(std::string libelle) {
    FieldDefinition field = required("quantite", std::move(libelle), FieldType::Decimal, Width::Court);
    // Only the negative-value flag differs from a plain required Decimal; the key is always
    // quantite, which product_total and product_remainder read.
    field.refuse_negatif = true;
    return field;
}

// An optional short computed field.
FieldDefinition computed(std::string cle, std::string libelle, Formula formula) {
    // Built without required, so obligatoire keeps its default; the catalogue test expects
    // computed fields to be the only non-required ones besides the note.
    FieldDefinition field;
    field.cle = std::move(cle);
    field.libelle = std::move(libelle);
    field.type = FieldType::Calcule;
    field.court = true;
    field.calcule = std::move(formula);
    return field;
}

// The optional wide note that closes every module.
FieldDefinition note(std::string libelle) {
    FieldDefinition field;
    // Every module's note uses this same key, which the catalogue test singles out as the one
    // optional field that is not computed.
    field.cle = "observations";
    field.libelle = std::move(libelle);
    field.type = FieldType::Textarea;
    return field;
}

// max(0, quantite × prix_unitaire), the total of modules 2 to 4.
Formula product_total() {
    // Operands are a, b, c in that order; c stays empty because only the minus kind reads it.
    // Example: 135 × 10000 = 1350000, while −5 × 1000 gives 0.
    return {Formula::Kind::ClampedProduct, "quantite", "prix_unitaire", ""};
}

// max(0, max(0, quantite × prix_unitaire) − montant_verse), computed from the product again.
Formula product_remainder() {
    // The product is recomputed rather than read from montant_total, so the result does not depend
    // on where montant_total sits. Example: quantite −5, prix 1000, versé −3000 gives max(0, 0 −
    // (−3000)) = 3000.
    return {Formula::Kind::ClampedProductMinus, "quantite", "prix_unitaire", "montant_verse"};
}

// Matches records whose statut differs from this value; it is the filter of every sum indicator in
// the catalogue.
RecordCondition not_cancelled() { return {"statut", RecordCondition::Op::NotEquals, "Annulée"}; }

RecordCondition status_is(std::string status) {
    return {"statut", RecordCondition::Op::Equals, std::move(status)};
}

// Sets est_montant, which the catalogue test requires for every non-Count indicator.
IndicatorDefinition amount_sum(std::string libelle, std::string field,
                               std::vector<RecordCondition> conditions) {
    IndicatorDefinition indicator;
    indicator.libelle = std::move(libelle);
    indicator.est_montant = true;
    indicator.kind = IndicatorDefinition::Kind::Sum;
    indicator.field = std::move(field);
    indicator.conditions = std::move(conditions);
    return indicator;
}

// Number of records meeting every condition; no condition counts every record.
IndicatorDefinition count(std::string libelle, std::vector<RecordCondition> conditions = {}) {
    // No field is set: Count does not read one, and is_summed_field skips Count indicators for
    // that reason.
    IndicatorDefinition indicator;
    indicator.libelle = std::move(libelle);
    indicator.kind = IndicatorDefinition::Kind::Count;
    indicator.conditions = std::move(conditions);
    return indicator;
}

IndicatorDefinition amount_balance(std::string libelle, std::string field,
                                   std::vector<RecordCondition> conditions, RecordCondition sign) {
    // Reuses amount_sum for label, field, conditions and est_montant, then switches the kind and
    // stores the sign condition for whatever evaluates it.
    IndicatorDefinition indicator = amount_sum(std::move(libelle), std::move(field), std::move(conditions));
    indicator.kind = IndicatorDefinition::Kind::SignedSum;
    indicator.sign = std::move(sign);
    return indicator;
}

DocumentEntry document(std::string id, std::string nom) {
    // format and signable keep their defaults, which the test expects to be A4 and signable for
    // every document.
    DocumentEntry entry;
    entry.id = std::move(id);
    entry.nom = std::move(nom);
    return entry;
}

// Module1's table and the target of every code_chantier reference in modules 2 to 5, so one
// constant keeps them in step.
constexpr const char* kSitesTable = "chantiers_maconnerie";

ModuleDefinition sites_module() {
    // Unlike modules 2 to 4, the remainder here is a clamped difference with no product: 3800000
    // expected minus 2100000 paid gives 1700000, and overpayment gives 0.
    ModuleDefinition m;
    m.id = "module1";
    m.nom = "Chantiers et clients";
    m.nom_court = "Chantiers";
    m.icone = "dossier";
    m.table = kSitesTable;
    m.objet_central = "Chantier maçonnerie";
    // Order matters: computed fields are evaluated in this order, and new records and samples list
    // their keys in it.
    m.champs = {
        coded("code_chantier", "Code chantier", "CHA"),
        required("client_nom", "Nom du client", FieldType::Texte, Width::Large),
        required("telephone", "Téléphone client", FieldType::Texte, Width::Court),
        choice("type_ouvrage", "Type d'ouvrage", FieldType::Select,
               {"Maison parpaings", "Clôture / Mur", "Dalle béton armé", "Fondations / Soubassement",
                "Extension / Annexe", "Enduit / Crépissage", "Rénovation gros œuvre"}),
        required("quartier", "Quartier / Site", FieldType::Texte, Width::Court),
        dated("date_debut", "Date début"),
        dated("date_fin_prevue", "Fin prévue"),
        required("surface_m2", "Surface m²", FieldType::Decimal, Width::Court),
        required("montant_attendu", "Montant marché", FieldType::Montant, Width::Court),
        required("montant_verse", "Avances reçues", FieldType::Montant, Width::Court),
        computed("reste_a_payer", "Reste à encaisser",
                 {Formula::Kind::ClampedDifference, "montant_attendu", "montant_verse", ""}),
        choice("statut", "Statut chantier", FieldType::Statut,
               {"En cours", "Devis signé", "En pause", "Livré"}),
        note("Plans et consignes"),
    };
    // Six list columns, each naming a field of champs; the test checks both the count and the
    // names.
    m.colonnes = {"code_chantier", "client_nom", "type_ouvrage", "quartier", "reste_a_payer", "statut"};
    m.tri_colonne = "date_debut";
    m.tri_sens = "desc";
    m.indicateurs = {
        amount_sum("Total encaissé", "montant_verse", {not_cancelled()}),
        amount_sum("Reste à recouvrer", "reste_a_payer", {not_cancelled()}),
        count("Chantiers (En cours)", {status_is("En cours")}),
        count("Total chantiers"),
    };
    m.documents = {document("fiche-chantier-a4", "Fiche de suivi chantier A4"),
                   document("bilan-chantiers-a4", "État général des chantiers A4")};
    return m;
}

ModuleDefinition quotes_module() {
    ModuleDefinition m;
    // Its CAI prefix is also used by module5.
    m.id = "module2";
    m.nom = "Devis, métrés et encaissements";
    m.nom_court = "Devis & Reçus";
    m.icone = "facture";
    m.table = "devis_encaissements";
    m.objet_central = "Devis / Reçu chantier";
    m.champs = {
        coded("numero_piece", "N° devis / reçu", "CAI"),
        dated("date_piece", "Date document"),
        reference("code_chantier", "Code chantier", kSitesTable),
        required("client_nom", "Client concerné", FieldType::Texte, Width::Large),
        required("designation", "Tranche de travaux", FieldType::Texte, Width::Large),
        choice("etape_travaux", "Phase gros œuvre", FieldType::Select,
               {"Implantation & Fouilles", "Fondations & Soubassement", "Élévation parpaings",
                "Chaînage & Poteaux", "Coffrage & Dalle", "Crépissage & Finitions", "Clôture complète"}),
        quantity("Quantité unités"),
        required("prix_unitaire", "Tarif unitaire", FieldType::Montant, Width::Court),
        computed("montant_total", "Total tranche", product_total()),
        required("montant_verse", "Acompte reçu", FieldType::Montant, Width::Court),
        computed("reste_a_payer", "Solde tranche", product_remainder()),
        choice("mode_reglement", "Mode paiement", FieldType::Select,
               {"Espèces", "MTN Mobile Money", "Airtel Money", "Orange Money", "Wave", "Virement"}),
        choice("statut", "Statut règlement", FieldType::Statut,
               {"Soldé", "Acompte", "Devis envoyé", "En attente"}),
        note("Détails métrés"),
    };
    m.colonnes = {"numero_piece", "date_piece",   "code_chantier",
                  "designation",  "montant_total", "reste_a_payer"};
    m.tri_colonne = "date_piece";
    m.tri_sens = "desc";
    // Both sums exclude cancelled records; the two counts differ only in that the first has a
    // status filter.
    m.indicateurs = {
        amount_sum("Total total tranche", "montant_total", {not_cancelled()}),
        amount_sum("Reste à recouvrer", "reste_a_payer", {not_cancelled()}),
        count("Devis & Reçus (Soldé)", {status_is("Soldé")}),
        count("Total devis & reçus"),
    };
    m.documents = {document("devis-maconnerie-a4", "Devis détaillé de maçonnerie A4"),
                   document("recu-avance-a4", "Reçu d'avance chantier A4")};
    return m;
}

ModuleDefinition materials_module() {
    ModuleDefinition m;
    m.id = "module3";
    m.nom = "Matériaux et approvisionnements";
    m.nom_court = "Matériaux";
    m.icone = "inventaire";
    m.table = "materiaux_chantier";
    m.objet_central = "Bon matériaux";
    // Same computed pair as modules 2 and 4: quantite × prix_unitaire, then the remainder after
    // montant_verse.
    m.champs = {
        coded("reference_bon", "N° bon matériaux", "MAT"),
        dated("date_achat", "Date livraison"),
        reference("code_chantier", "Code chantier", kSitesTable),
        choice("materiau", "Matériau livré", FieldType::Select,
               {"Parpaings de 15", "Parpaings de 20", "Ciment 50 kg", "Fer à béton 12", "Fer à béton 10",
                "Fer à béton 8", "Sable rivière m³", "Gravier concassé", "Planches coffrage",
                "Fil d'attache / Clous"}),
        required("fournisseur", "Fournisseur", FieldType::Texte, Width::Court),
        quantity("Quantité livrée"),
        required("prix_unitaire", "Prix unitaire", FieldType::Montant, Width::Court),
        computed("montant_total", "Coût matériaux", product_total()),
        required("montant_verse", "Montant réglé", FieldType::Montant, Width::Court),
        computed("reste_a_payer", "Reste fournisseur", product_remainder()),
        choice("statut", "Statut livraison", FieldType::Statut,
               {"Livré", "Commandé", "Contrôlé", "À compléter"}),
        note("Qualité et casse"),
    };
    m.colonnes = {"reference_bon", "date_achat", "code_chantier", "materiau", "quantite", "montant_total"};
    m.tri_colonne = "date_achat";
    m.tri_sens = "desc";
    m.indicateurs = {
        amount_sum("Total coût matériaux", "montant_total", {not_cancelled()}),
        amount_sum("Reste à recouvrer", "reste_a_payer", {not_cancelled()}),
        count("Matériaux (Livré)", {status_is("Livré")}),
        count("Total matériaux"),
    };
    m.documents = {document("bon-commande-materiaux", "Bon de commande matériaux A4"),
                   document("releve-materiaux-a4", "Relevé des matériaux par chantier A4")};
    return m;
}

ModuleDefinition crew_module() {
    ModuleDefinition m;
    m.id = "module4";
    m.nom = "Équipe, pointage et paie";
    m.nom_court = "Équipe & Paie";
    m.icone = "client";
    m.table = "equipe_manoeuvres";
    m.objet_central = "Fiche ouvrier / paie";
    // quantite here counts days worked, so the product is days × daily rate: 6 days at 5000 gives
    // 30000.
    m.champs = {
        coded("reference_paie", "Réf. pointage", "EQU"),
        dated("date_paie", "Date paie"),
        required("nom_complet", "Nom de l'ouvrier", FieldType::Texte, Width::Large),
        choice("poste", "Poste / Métier", FieldType::Select,
               {"Maçon qualifié", "Aide-maçon", "Ferrailleur", "Coffreur", "Manœuvre journalier",
                "Gardien chantier"}),
        required("telephone", "Téléphone", FieldType::Texte, Width::Court),
        reference("code_chantier", "Code chantier", kSitesTable),
        quantity("Jours travaillés"),
        required("prix_unitaire", "Tarif journalier", FieldType::Montant, Width::Court),
        computed("montant_total", "Salaire dû", product_total()),
        required("montant_verse", "Payé / Avance", FieldType::Montant, Width::Court),
        computed("reste_a_payer", "Reste à payer", product_remainder()),
        choice("statut", "Statut paie", FieldType::Statut, {"Payé", "Avance versée", "En cours", "Absent"}),
        note("Rendement et note"),
    };
    m.colonnes = {"reference_paie", "date_paie",     "nom_complet",
                  "poste",          "code_chantier", "montant_total"};
    m.tri_colonne = "date_paie";
    m.tri_sens = "desc";
    m.indicateurs = {
        amount_sum("Total salaire dû", "montant_total", {not_cancelled()}),
        amount_sum("Reste à recouvrer", "reste_a_payer", {not_cancelled()}),
        count("Équipe & Paie (Payé)", {status_is("Payé")}),
        count("Total équipe & paie"),
    };
    // Module4 and module5 each list one document and the others two; the test only requires at
    // least one.
    m.documents = {document("feuille-pointage-a4", "Feuille de pointage et paie équipe A4")};
    return m;
}

// The only module without computed fields; its money is the single montant_mvt field, split by
// type_mouvement.
ModuleDefinition cash_module() {
    // A movement is an inflow when its type is "Entrée" (in any case, with or without its
    // accent, as spreadsheets write it: "ENTRÉE", "Entree"); "Sortie", "Location matériel"
    // and "Entretien outil" are outflows. Maintenance is money going out even though its
    // name starts with the same letters.
    const RecordCondition inflow{"type_mouvement", RecordCondition::Op::FoldedEquals, "entree"};
    // The negation of inflow's comparison, so every type other than the folded Entrée counts as an
    // outflow.
    const RecordCondition outflow{"type_mouvement", RecordCondition::Op::FoldedNotEquals, "entree"};
    ModuleDefinition m;
    m.id = "module5";
    m.nom = "Outillage, matériel et caisse";
    m.nom_court = "Outils & Caisse";
    m.icone = "banque";
    m.table = "outillage_caisse";
    m.objet_central = "Opération / Matériel";
    m.champs = {
        coded("reference_mvt", "Réf. caisse", "CAI"),
        dated("date_mvt", "Date opération"),
        choice("type_mouvement", "Type mouvement", FieldType::Select,
               {"Entrée", "Sortie", "Location matériel", "Entretien outil"}),
        reference("code_chantier", "Code chantier", kSitesTable),
        required("designation", "Motif ou outil", FieldType::Texte, Width::Large),
        choice("mode_paiement", "Mode règlement", FieldType::Select,
               {"Espèces", "MTN Mobile Money", "Airtel Money", "Orange Money", "Wave"}),
        required("montant_mvt", "Montant", FieldType::Montant, Width::Court),
        choice("statut", "Statut", FieldType::Statut, {"Validé", "En service", "En panne", "À restituer"}),
        note("État matériel et preuve"),
    };
    m.colonnes = {"reference_mvt", "date_mvt", "type_mouvement", "designation", "code_chantier", "montant_mvt"};
    m.tri_colonne = "date_mvt";
    m.tri_sens = "desc";
    // Four indicators as in the other modules, but the Count has a status filter and there is no
    // overall count; Solde net sums montant_mvt with inflow as its sign condition.
    m.indicateurs = {
        amount_sum("Total entrées", "montant_mvt", {inflow, not_cancelled()}),
        amount_sum("Total sorties", "montant_mvt", {outflow, not_cancelled()}),
        amount_balance("Solde net", "montant_mvt", {not_cancelled()}, inflow),
        count("Outils & Caisse (Validé)", {status_is("Validé")}),
    };
    m.documents = {document("journal-caisse-chantier", "Journal de caisse et outillage A4")};
    return m;
}

// Vector order is catalogue order, which module_by_id's fallback and the tests depend on; samples
// are fetched by each module's table name after all definitions are built.
std::vector<ModuleDefinition> build_catalogue() {
    std::vector<ModuleDefinition> modules{sites_module(), quotes_module(), materials_module(), crew_module(),
                                          cash_module()};
    for (ModuleDefinition& module : modules) module.exemples = sample_records(module.table);
    return modules;
}

}  // namespace

const ProductConfiguration& product_configuration() {
    // Built on the first call and kept for the program's lifetime; the members are given
    // positionally, so their order follows the declaration of ProductConfiguration.
    static const ProductConfiguration configuration{
        "KOLVAR Bativa",
        "KOLVAR Bativa : Gestion complète hors ligne pour chef maçon indépendant — suivi des chantiers "
        "particuliers (maisons en parpaings, clôtures et dalles), devis, métrés et avances clients, "
        "approvisionnements matériaux (parpaings, ciment, fer, sable), pointage et paie des manœuvres, "
        "outillage et caisse de chantier.",
        "com.kolvar.bativa",
        "1.0.1",
        "BTV",
    };
    return configuration;
}

const std::vector<ModuleDefinition>& catalogue() {
    // Built once on first use; nothing modifies it afterwards, so references into it never dangle.
    static const std::vector<ModuleDefinition> modules = build_catalogue();
    return modules;
}

// Exact, case-sensitive comparison over the five entries. An unknown id never fails: it yields
// module1, so callers cannot tell a wrong id from module1 itself.
const ModuleDefinition& module_by_id(std::string_view id) {
    for (const ModuleDefinition& module : catalogue())
        if (module.id == id) return module;
    return catalogue().front();
}

// Unlike module_by_id, a miss returns nullptr, which callers must check.
const ModuleDefinition* module_by_table(std::string_view table) {
    for (const ModuleDefinition& module : catalogue())
        if (module.table == table) return &module;
    return nullptr;
}

// Returns the first match; keys are unique within a module, which the test enforces.
const FieldDefinition* find_field(const ModuleDefinition& module, std::string_view key) {
    for (const FieldDefinition& field : module.champs)
        if (field.cle == key) return &field;
    return nullptr;
}

// Count indicators are skipped since their field is not read. Example: module1 gives true for
// montant_verse and reste_a_payer, false for montant_attendu.
bool is_summed_field(const ModuleDefinition& module, std::string_view key) {
    for (const IndicatorDefinition& indicator : module.indicateurs)
        if (indicator.kind != IndicatorDefinition::Kind::Count && indicator.field == key) return true;
    return false;
}

// A fixed display string, returned as a view of a literal, so the view stays valid for the whole
// program.
std::string_view support_telephone() { return "+242 06 500 47 82"; }

}  // namespace bativa::core
