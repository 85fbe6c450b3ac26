/*
 * Checks the presentation rules against exact expected texts: short labels for every field of the
 * five registers and of the catalogue, abbreviation and length rules, the currency word on
 * amount-like fields, and placeholder, hint, tooltip and width. Each table row is one case and
 * streams the label on failure. One test feeds malformed and extreme labels to every function and
 * checks only that the output is valid UTF-8 and that widths are not negative. Expected widths
 * follow the per-character table in field_presentation.cpp, so any change to that table means
 * recomputing them.
 */
#include "fields/field_presentation.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue/catalogue.hpp"
#include "fields/amount_field.hpp"
#include "fields/field_fixture.hpp"
#include "util/utf8.hpp"

namespace bativa::core {
namespace {

// A field and the short label expected for it with "FCFA" as the currency word.
struct LabelCase {
    FieldDefinition field;
    std::string short_label;
};

// Every field label of the five registers with the short label it must get.
std::vector<LabelCase> register_labels() {
    using T = FieldType;
    // Most labels are already short and come back unchanged. Only Montant and Calcule amount
    // fields gain " (FCFA)", and "État matériel et preuve" is the one label that gets shortened.
    return {
        {make_field("code_chantier", "Code chantier", T::Texte), "Code chantier"},
        {make_field("client_nom", "Nom du client", T::Texte), "Nom du client"},
        {make_field("telephone", "Téléphone client", T::Texte), "Téléphone client"},
        {make_field("type_ouvrage", "Type d'ouvrage", T::Select), "Type d'ouvrage"},
        {make_field("quartier", "Quartier / Site", T::Texte), "Quartier / Site"},
        {make_field("date_debut", "Date début", T::Date), "Date début"},
        {make_field("date_fin_prevue", "Fin prévue", T::Date), "Fin prévue"},
        {make_field("surface_m2", "Surface m²", T::Decimal), "Surface m²"},
        {make_field("montant_attendu", "Montant marché", T::Montant), "Montant marché (FCFA)"},
        {make_field("montant_verse", "Avances reçues", T::Montant), "Avances reçues (FCFA)"},
        {make_field("reste_a_payer", "Reste à encaisser", T::Calcule), "Reste à encaisser (FCFA)"},
        {make_field("statut", "Statut chantier", T::Statut), "Statut chantier"},
        {make_field("observations", "Plans et consignes", T::Textarea), "Plans et consignes"},
        {make_field("numero_piece", "N° devis / reçu", T::Texte), "N° devis / reçu"},
        {make_field("date_piece", "Date document", T::Date), "Date document"},
        {make_field("code_chantier", "Code chantier", T::Reference), "Code chantier"},
        {make_field("client_nom", "Client concerné", T::Texte), "Client concerné"},
        {make_field("designation", "Tranche de travaux", T::Texte), "Tranche de travaux"},
        {make_field("etape_travaux", "Phase gros œuvre", T::Select), "Phase gros œuvre"},
        {make_field("quantite", "Quantité unités", T::Entier), "Quantité unités"},
        {make_field("prix_unitaire", "Tarif unitaire", T::Montant), "Tarif unitaire (FCFA)"},
        {make_field("montant_total", "Total tranche", T::Calcule), "Total tranche (FCFA)"},
        {make_field("montant_verse", "Acompte reçu", T::Montant), "Acompte reçu (FCFA)"},
        {make_field("reste_a_payer", "Solde tranche", T::Calcule), "Solde tranche (FCFA)"},
        {make_field("mode_reglement", "Mode paiement", T::Select), "Mode paiement"},
        {make_field("statut", "Statut règlement", T::Statut), "Statut règlement"},
        {make_field("observations", "Détails métrés", T::Textarea), "Détails métrés"},
        {make_field("reference_bon", "N° bon matériaux", T::Texte), "N° bon matériaux"},
        {make_field("date_achat", "Date livraison", T::Date), "Date livraison"},
        {make_field("materiau", "Matériau livré", T::Select), "Matériau livré"},
        {make_field("fournisseur", "Fournisseur", T::Texte), "Fournisseur"},
        {make_field("quantite", "Quantité livrée", T::Entier), "Quantité livrée"},
        {make_field("prix_unitaire", "Prix unitaire", T::Montant), "Prix unitaire (FCFA)"},
        {make_field("montant_total", "Coût matériaux", T::Calcule), "Coût matériaux (FCFA)"},
        {make_field("montant_verse", "Montant réglé", T::Montant), "Montant réglé (FCFA)"},
        {make_field("reste_a_payer", "Reste fournisseur", T::Calcule), "Reste fournisseur (FCFA)"},
        {make_field("statut", "Statut livraison", T::Statut), "Statut livraison"},
        {make_field("observations", "Qualité et casse", T::Textarea), "Qualité et casse"},
        {make_field("reference_paie", "Réf. pointage", T::Texte), "Réf. pointage"},
        {make_field("date_paie", "Date paie", T::Date), "Date paie"},
        {make_field("nom_complet", "Nom de l'ouvrier", T::Texte), "Nom de l'ouvrier"},
        {make_field("poste", "Poste / Métier", T::Select), "Poste / Métier"},
        {make_field("telephone", "Téléphone", T::Texte), "Téléphone"},
        {make_field("quantite", "Jours travaillés", T::Entier), "Jours travaillés"},
        {make_field("prix_unitaire", "Tarif journalier", T::Montant), "Tarif journalier (FCFA)"},
        {make_field("montant_total", "Salaire dû", T::Calcule), "Salaire dû (FCFA)"},
        {make_field("montant_verse", "Payé / Avance", T::Montant), "Payé / Avance (FCFA)"},
        {make_field("reste_a_payer", "Reste à payer", T::Calcule), "Reste à payer (FCFA)"},
        {make_field("statut", "Statut paie", T::Statut), "Statut paie"},
        {make_field("observations", "Rendement et note", T::Textarea), "Rendement et note"},
        {make_field("reference_mvt", "Réf. caisse", T::Texte), "Réf. caisse"},
        {make_field("date_mvt", "Date opération", T::Date), "Date opération"},
        {make_field("type_mouvement", "Type mouvement", T::Select), "Type mouvement"},
        {make_field("designation", "Motif ou outil", T::Texte), "Motif ou outil"},
        {make_field("mode_paiement", "Mode règlement", T::Select), "Mode règlement"},
        {make_field("montant_mvt", "Montant", T::Montant), "Montant (FCFA)"},
        {make_field("statut", "Statut", T::Statut), "Statut"},
        {make_field("observations", "État matériel et preuve", T::Textarea), "État matériel"},
    };
}

// Every row uses the same currency word, so the currency suffix is part of the expected text.
TEST(ShortLabel, EveryRegisterLabel) {
    for (const LabelCase& c : register_labels())
        EXPECT_EQ(short_label(c.field, "FCFA"), c.short_label) << c.field.libelle;
}

TEST(ShortLabel, CatalogueLabelsKeepTheirWordingAmountsGetTheCurrency) {
    for (const ModuleDefinition& module : catalogue()) {
        for (const FieldDefinition& f : module.champs) {
            // The same exception as in the register table; every other catalogue label must keep
            // its wording exactly.
            std::string expected = f.libelle == "État matériel et preuve" ? "État matériel" : f.libelle;
            // is_amount_field decides which fields expect the suffix, so this test fails if
            // short_label and is_amount_field disagree on any catalogue field.
            if (is_amount_field(f)) expected += " (CDF)";
            EXPECT_EQ(short_label(f, "CDF"), expected) << module.id << " " << f.cle;
        }
    }
    // The key at index 8 is checked first, so a reordered catalogue fails here with a clear
    // message instead of on the width.
    const FieldDefinition& market = module_by_id("module1").champs.at(8);
    ASSERT_EQ(market.cle, "montant_attendu");
    // Worked width of "Montant marché (FCFA) *": Montant 400, space 32, marché 344, space 32, the
    // two parentheses 32 each, FCFA 4×68, and " *" 88. The total is 1232 hundredths, so 12.32 em.
    EXPECT_DOUBLE_EQ(estimated_label_width_em(market, "FCFA"), 12.32);
}

TEST(ShortLabel, AbbreviationRules) {
    using T = FieldType;
    // "Numéro" becomes "N°", a following de la, d', du or de is dropped, and the case of the rest
    // is kept, as in "N° FACTURE". Date labels become Date plus their last word, and expiration
    // dates become "Fin …" with either apostrophe. Runs of spaces, tabs and no-break spaces are
    // collapsed. Montant is dropped before its noun, a currency written in the label is replaced
    // by the currency word, and "Montant restant a payer" becomes "Reste à payer". Quantité,
    // Nombre and Référence get short forms.
    const std::vector<LabelCase> cases = {
        {make_field("x", "Numéro de la facture", T::Texte), "N° facture"},
        {make_field("x", "NUMERO DE LA FACTURE", T::Texte), "N° FACTURE"},
        {make_field("x", "Numéro d'ordre", T::Texte), "N° ordre"},
        {make_field("x", "Numéro du client", T::Texte), "N° client"},
        {make_field("x", "Numéro de série", T::Texte), "N° série"},
        {make_field("x", "Numéro", T::Texte), "N°"},
        {make_field("x", "Date d'expiration de l'assurance", T::Date), "Fin assurance"},
        {make_field("x", "Date d\u2019expiration du permis", T::Date), "Fin permis"},
        {make_field("x", "Date  de\tmise en service", T::Date), "Date service"},
        {make_field("x", "Date prevue de livraison", T::Date), "Date livraison"},
        {make_field("x", "Montant total (FCFA)", T::Montant), "Total (FCFA)"},
        {make_field("x", "Montant restant a payer", T::Montant), "Reste à payer (FCFA)"},
        {make_field("x", "Montant du loyer", T::Montant), "Loyer (FCFA)"},
        {make_field("x", "Montant de la caution", T::Montant), "Caution (FCFA)"},
        {make_field("x", "Montant des travaux (XAF)", T::Montant), "Travaux (FCFA)"},
        {make_field("x", "Quantité totale livrée", T::Entier), "Qté livrée"},
        {make_field("x", "Nombre total de sacs", T::Entier), "Nb sacs"},
        {make_field("x", "Nombre de jours", T::Entier), "Nb jours"},
        {make_field("x", "Référence du bon", T::Texte), "Réf. bon"},
        {make_field("x", "Référence de la pièce", T::Texte), "Réf. pièce"},
        {make_field("x", "Référence d'achat", T::Texte), "Réf. achat"},
        {make_field("x", "Reference dossier", T::Texte), "Réf. dossier"},
        {make_field("x", "Note récapitulative", T::Textarea), "Note"},
        {make_field("x", "Charges déductibles admises", T::Texte), "Charges déductibles"},
        {make_field("x", "Surface réelle du terrain", T::Decimal), "Surface terrain"},
        {make_field("x", "Marge calculée", T::Texte), "Marge"},
        {make_field("x", "Total calculé", T::Texte), "Total calculé"},
        {make_field("x", "Solde actuellement dû", T::Texte), "Solde dû"},
        {make_field("x", "Client concerne", T::Texte), "Client"},
        {make_field("x", "Clients concernés", T::Texte), "Clients"},
        {make_field("x", "Prix officiel", T::Texte), "Prix"},
        {make_field("x", "Retards constatés", T::Entier), "Retards"},
        {make_field("x", "Écart constaté", T::Texte), "Écart constaté"},
        {make_field("x", "Heures enregistrées", T::Entier), "Heures"},
        {make_field("x", "Surface (m²)", T::Decimal), "Surface"},
        {make_field("x", "Nom   du \u00A0 client", T::Texte), "Nom du client"},
    };
    // Some trailing words go and some stay. "Total calculé" and "Écart constaté" keep theirs,
    // while "Marge calculée", "Retards constatés" and "Solde actuellement dû" lose a word. A
    // parenthesised unit such as "(m²)" is dropped from a label that is not an amount.
    for (const LabelCase& c : cases)
        EXPECT_EQ(short_label(c.field, "FCFA"), c.short_label) << c.field.libelle;
}

TEST(ShortLabel, LengthRulesAndFallbacks) {
    using T = FieldType;
    // Text after a colon is dropped, and long labels are cut to their first words. A label whose
    // first word alone is long keeps just that word, capitalised. A label made only of a
    // parenthesised part is kept. A blank label falls back to the key with its first letter
    // capitalised. Malformed bytes come out as U+FFFD, and the first letter is still capitalised.
    const std::vector<LabelCase> cases = {
        {make_field("x", "Observations générales : état du site", T::Texte), "Observations générales"},
        {make_field("x", "Tranche de travaux supplémentaires", T::Texte), "Tranche de travaux"},
        {make_field("x", "Durée du contrat de location", T::Texte), "Durée du contrat"},
        {make_field("x", "anticonstitutionnellement payé", T::Texte), "Anticonstitutionnellement"},
        {make_field("x", "(Montant)", T::Texte), "(Montant)"},
        {make_field("code_chantier", "  ", T::Texte), "Code_chantier"},
        {make_field("x", "é\xFF\xC3", T::Texte), "É\uFFFD\uFFFD"},
    };
    for (const LabelCase& c : cases)
        EXPECT_EQ(short_label(c.field, "FCFA"), c.short_label) << c.field.libelle;
}

TEST(ShortLabel, AmountLikeFieldsCarryTheCurrencyWord) {
    using T = FieldType;
    struct Case {
        FieldDefinition field;
        std::string currency, short_label;
    };
    // An empty currency word falls back to FCFA. A currency written in the label, such as "F CFA",
    // "( xaf )" or "(XAF)", is replaced by the currency word. Among Calcule fields the suffix
    // follows the key: arriere_loyer gets it, while pct_total, nombre_jours and valeur do not, and
    // montant_moyenne even loses the "(FCFA)" its label had. The Entier row gets no suffix.
    const std::vector<Case> cases = {
        {make_field("montant_attendu", "Montant marché", T::Montant), "CDF", "Montant marché (CDF)"},
        {make_field("montant_attendu", "Montant marché", T::Montant), "", "Montant marché (FCFA)"},
        {make_field("prix", "Prix (F CFA)", T::Montant), "FCFA", "Prix (FCFA)"},
        {make_field("prix", "Prix ( xaf )", T::Montant), "XAF", "Prix (XAF)"},
        {make_field("ecart", "Écart (XAF)", T::Calcule), "FCFA", "Écart (FCFA)"},
        {make_field("arriere_loyer", "Arriérés", T::Calcule), "FCFA", "Arriérés (FCFA)"},
        {make_field("pct_total", "Part payée", T::Calcule), "FCFA", "Part payée"},
        {make_field("montant_moyenne", "Moyenne (FCFA)", T::Calcule), "FCFA", "Moyenne"},
        {make_field("nombre_jours", "Jours", T::Calcule), "FCFA", "Jours"},
        {make_field("valeur", "Valeur", T::Calcule), "FCFA", "Valeur"},
        {make_field("total", "Total", T::Entier), "FCFA", "Total"},
    };
    for (const Case& c : cases) EXPECT_EQ(short_label(c.field, c.currency), c.short_label) << c.field.libelle;
}

TEST(FieldPresentation, OddLabelsGiveValidTextWithoutFailing) {
    // Covers empty and blank labels, lone and empty parentheses, a bare currency code, malformed
    // byte sequences, a 3000-character word and a multi-byte sequence.
    const std::vector<std::string> labels = {"",
                                             " ",
                                             "(",
                                             ")(",
                                             "( )",
                                             "(FCFA)",
                                             "\xFF\xFE(",
                                             "Numéro\xC3",
                                             std::string(3000, 'M') + " de",
                                             "\xF0\x9F\x98\x80"};
    for (const std::string& label : labels) {
        for (const FieldType type :
             {FieldType::Texte, FieldType::Montant, FieldType::Calcule, FieldType::Select}) {
            // The key is amount-like, so the currency handling also runs on every odd label.
            const FieldDefinition f = make_field("montant_x", label, type);
            for (const std::string& text :
                 {short_label(f, ""), placeholder(f, ""), hint(f, ""), tooltip(f, "")})
                EXPECT_EQ(encode_utf8(decode_utf8(text)), text) << label;
            // A malformed currency word must not make the width negative; the width itself is not
            // checked.
            EXPECT_GE(estimated_label_width_em(f, "\xFF"), 0.0);
            (void)fits_half_column(f, "FCFA");
        }
    }
}

TEST(FieldPresentation, FullLabelIsTheTrimmedLabelOrTheKey) {
    // Leading and trailing spaces are trimmed. An empty label falls back to the raw key as it
    // stands, whereas short_label capitalises it.
    EXPECT_EQ(full_label(make_field("x", "  Montant marché ", FieldType::Montant)), "Montant marché");
    EXPECT_EQ(full_label(make_field("montant_attendu", "", FieldType::Montant)), "montant_attendu");
}

TEST(FieldPresentation, PlaceholderFirstRuleThatApplies) {
    using T = FieldType;
    struct Case {
        FieldDefinition field;
        std::string placeholder;
    };
    // Rows follow the rule order: the Montant, Entier and Decimal types first; then a key
    // containing telephone, tel or whatsapp in any case (numero_WhatsApp matches); then Textarea;
    // then "Saisir" with the lowered short label. The last row shows that a Texte field keyed
    // observations is not treated as a Textarea, and its label is shortened.
    const std::vector<Case> cases = {
        {make_field("montant_attendu", "Montant marché", T::Montant), "Ex. 25 000"},
        {make_field("quantite", "Quantité unités", T::Entier), "Ex. 1"},
        {make_field("surface_m2", "Surface m²", T::Decimal), "Ex. 10,5"},
        {make_field("telephone", "Téléphone client", T::Texte), "Ex. 06 123 45 67"},
        {make_field("numero_WhatsApp", "WhatsApp", T::Texte), "Ex. 06 123 45 67"},
        {make_field("observations", "Plans et consignes", T::Textarea), "Précisions ou notes (facultatif)"},
        {make_field("client_nom", "Nom du client", T::Texte), "Saisir nom du client"},
        {make_field("date_debut", "Date début", T::Date), "Saisir date début"},
        {make_field("reste_a_payer", "Reste à encaisser", T::Calcule), "Saisir reste à encaisser (fcfa)"},
        {make_field("observations", "État matériel et preuve", T::Texte), "Saisir état matériel"},
    };
    for (const Case& c : cases) EXPECT_EQ(placeholder(c.field, "FCFA"), c.placeholder) << c.field.cle;
}

TEST(FieldPresentation, HintAndTooltip) {
    using T = FieldType;
    struct Case {
        FieldDefinition field;
        std::string hint;
    };
    // The first non-empty parenthesised part wins and is capitalised, so "(m²)" gives "M²".
    // "(FCFA)" and "(Auto)" give nothing, so the type rule or the "Renseigner" fallback applies.
    // Calcule, Select or Statut, and Textarea each get a fixed hint.
    const std::vector<Case> cases = {
        {make_field("delai", "Délai (en jours)", T::Entier), "En jours"},
        {make_field("surface", "Surface (m²)", T::Decimal), "M²"},
        {make_field("delai", "Délai () (semaines)", T::Entier), "Semaines"},
        {make_field("prix", "Prix (FCFA)", T::Montant), "Chiffres uniquement (espaces auto)"},
        {make_field("code", "Code (Auto)", T::Texte), "Renseigner : code"},
        {make_field("reste_a_payer", "Reste à encaisser", T::Calcule), "Calcul automatique en temps réel"},
        {make_field("statut", "Statut chantier", T::Statut), "Choisir une option"},
        {make_field("poste", "Poste / Métier", T::Select), "Choisir une option"},
        {make_field("observations", "Plans et consignes", T::Textarea), "Notes facultatives"},
        {make_field("client_nom", "Nom du client", T::Texte), "Renseigner : nom du client"},
        {make_field("date_debut", "Date début", T::Date), "Renseigner : date début"},
    };
    for (const Case& c : cases) EXPECT_EQ(hint(c.field, "FCFA"), c.hint) << c.field.libelle;
    // The tooltip uses the trimmed full label, not the short label.
    EXPECT_EQ(tooltip(make_field("client_nom", " Nom du client ", T::Texte), "FCFA"),
              "Nom du client — Renseigner : nom du client");
}

TEST(FieldPresentation, EstimatedLabelWidthAndHalfColumn) {
    using T = FieldType;
    FieldDefinition mode = make_field("mode_reglement", "Mode paiement", T::Select);
    mode.options = {"Espèces", "MTN Mobile Money", "Airtel Money", "Orange Money", "Wave", "Virement"};
    FieldDefinition ouvrage = make_field("type_ouvrage", "Type d'ouvrage", T::Select);
    ouvrage.options = {"Maison parpaings", "Fondations / Soubassement"};
    struct Case {
        FieldDefinition field;
        double width;
        bool half;
    };
    // "Date début *" is 520 hundredths for the label plus 88 for " *", so 6.08. When the field is
    // not required, Montant marché loses those 88 and gives 11.44. Mode paiement fits because its
    // longest option has 16 units. Fondations / Soubassement has 25, which puts Type d'ouvrage on
    // a full row despite its 8.22 width. A Texte field fits only when court is set, and a
    // Reference field never fits.
    const std::vector<Case> cases = {
        {make_field("montant_attendu", "Montant marché", T::Montant), 12.32, false},
        {make_field("montant_attendu", "Montant marché", T::Montant, false), 11.44, false},
        {make_field("date_debut", "Date début", T::Date), 6.08, true},
        {mode, 8.12, true},
        {ouvrage, 8.22, false},
        {make_field("code_chantier", "Code chantier", T::Texte), 7.52, true},
        {make_field("code_chantier", "Code chantier", T::Texte, true, false), 7.52, false},
        {make_field("code_chantier", "Code chantier", T::Reference), 7.52, false},
        {make_field("quantite", "Qté", T::Entier), 2.54, true},
        {make_field("x", "Œ’[]@#%|!", T::Entier), 5.8, true},
        {make_field("observations", "Note", T::Textarea, false), 2.22, false},
    };
    // The "Œ’[]@#%|!" row checks the character classes. Œ is unlisted at 56, ’ [ ] | and ! are
    // narrow at 32 each, and @ # % are widest at 92 each. With 88 for " *" the total is 580
    // hundredths, so 5.8.
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(estimated_label_width_em(c.field, "FCFA"), c.width) << c.field.libelle;
        EXPECT_EQ(fits_half_column(c.field, "FCFA"), c.half) << c.field.libelle;
    }
}

}  // namespace
}  // namespace bativa::core
