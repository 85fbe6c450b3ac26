#pragma once
// The catalogue as JSON, with the configuration keys the page uses
// (nomCourt, objetCentral, triDefaut, estMontant…).
#include "catalogue/module_definition.hpp"
#include "util/json.hpp"

namespace bativa::core {

Json product_configuration_json(const ProductConfiguration& product);
Json field_definition_json(const FieldDefinition& field);
Json module_definition_json(const ModuleDefinition& module);

}  // namespace bativa::core
