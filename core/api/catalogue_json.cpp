/*
 * Turns catalogue definitions into the JSON the page reads, renaming snake_case fields to
 * camelCase keys (nom_court becomes nomCourt, est_montant becomes estMontant). Optional keys are
 * left out when their value is empty or absent. module_definition_json builds each field through
 * field_definition_json, which uses formula_name for computed fields.
 */
#include "api/catalogue_json.hpp"

namespace bativa::core {
namespace {

// Gives the JSON name of a formula kind. None, and any value outside the enumeration, yields "",
// but field_definition_json never calls it for None.
const char* formula_name(Formula::Kind kind) {
    switch (kind) {
        case Formula::Kind::ClampedDifference: return "difference_bornee";
        case Formula::Kind::ClampedProduct: return "produit_borne";
        case Formula::Kind::ClampedProductMinus: return "produit_moins_borne";
        case Formula::Kind::None: break;
    }
    return "";
}

}  // namespace

Json product_configuration_json(const ProductConfiguration& product) {
    return Json{{"nom", product.nom},
                {"finalite", product.finalite},
                {"identifiantPaquet", product.identifiant_paquet},
                {"version", product.version},
                {"prefixeCourt", product.prefixe_court}};
}

Json field_definition_json(const FieldDefinition& field) {
    Json out{{"cle", field.cle},
             {"libelle", field.libelle},
             {"type", field_type_name(field.type)},
             {"obligatoire", field.obligatoire},
             {"court", field.court}};
    // At most one `auto` form is written: a code rule carries its prefix, a today rule carries
    // none, and any other rule leaves the key out.
    if (field.auto_rule == AutoRule::Code) out["auto"] = Json{{"regle", "code"}, {"prefixe", field.auto_prefix}};
    if (field.auto_rule == AutoRule::Today) out["auto"] = Json{{"regle", "aujourdhui"}};
    if (!field.options.empty()) out["options"] = field.options;
    if (!field.reference.empty()) out["reference"] = field.reference;
    // Operands are listed in order: a and b, plus c only for ClampedProductMinus. A ClampedProduct
    // therefore gives two operands and a ClampedProductMinus gives three.
    if (field.calcule.kind != Formula::Kind::None) {
        Json operands = Json::array({field.calcule.a, field.calcule.b});
        if (field.calcule.kind == Formula::Kind::ClampedProductMinus) operands.push_back(field.calcule.c);
        out["calcule"] = Json{{"formule", formula_name(field.calcule.kind)}, {"operandes", operands}};
    }
    return out;
}

Json module_definition_json(const ModuleDefinition& module) {
    Json champs = Json::array();
    for (const auto& field : module.champs) champs.push_back(field_definition_json(field));
    Json indicateurs = Json::array();
    for (const auto& indicator : module.indicateurs) {
        Json item{{"libelle", indicator.libelle}, {"estMontant", indicator.est_montant}};
        // `unite` is written only when it is non-empty, so a missing key means the indicator has
        // no unit.
        if (!indicator.unite.empty()) item["unite"] = indicator.unite;
        indicateurs.push_back(std::move(item));
    }
    Json documents = Json::array();
    for (const auto& document : module.documents)
        documents.push_back(Json{{"id", document.id},
                                 {"nom", document.nom},
                                 {"format", document.format},
                                 {"signable", document.signable}});
    // `parametres` is always an empty array, and `triDefaut` nests the sort column and its
    // direction.
    return Json{{"id", module.id},
                {"nom", module.nom},
                {"nomCourt", module.nom_court},
                {"icone", module.icone},
                {"table", module.table},
                {"objetCentral", module.objet_central},
                {"champs", champs},
                {"colonnes", module.colonnes},
                {"triDefaut", Json{{"colonne", module.tri_colonne}, {"sens", module.tri_sens}}},
                {"indicateurs", indicateurs},
                {"documents", documents},
                {"parametres", Json::array()},
                {"exemples", module.exemples}};
}

}  // namespace bativa::core
