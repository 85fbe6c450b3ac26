#pragma once
// The text by which a record is named in reference fields and their suggestions.
#include <string>

#include "catalogue/module_definition.hpp"
#include "util/json.hpp"

namespace bativa::core {

// The record's name: the first non-empty value, trimmed, among `numero_evenement`,
// `numero_contrat`, `immatriculation`, `nom_complet`, `designation`, `libelle`,
// `numero_dossier`, `code_client`, `code_produit`, `reference_article`, `numero`;
// else the first non-empty value of a key beginning with "numero", "reference" or
// "code", taken in the module's field order when `module` is given (so the order in
// which a record's keys were stored does not matter) or else in the record's own key
// order; else the record's `id` ("" when it has none).
std::string display_key(const Json& record, const ModuleDefinition* module = nullptr);

}  // namespace bativa::core
