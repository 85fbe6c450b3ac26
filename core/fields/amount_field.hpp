#pragma once
// Which fields hold amounts: shown in money format outside the form and sorted as numbers.
#include "catalogue/module_definition.hpp"

namespace bativa::core {

// True for a "montant" field, and for a "calcule" field whose key contains "total",
// "reste", "valeur", "montant", "cout" or "recette".
bool is_amount_field(const FieldDefinition& field);

}  // namespace bativa::core
