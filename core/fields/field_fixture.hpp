#pragma once
// Field definitions for tests, built inline so that they do not depend on the catalogue.
#include <string>
#include <utility>

#include "catalogue/module_definition.hpp"

namespace bativa::core {

inline FieldDefinition make_field(std::string cle, std::string libelle, FieldType type,
                                  bool obligatoire = true, bool court = true) {
    FieldDefinition definition;
    definition.cle = std::move(cle);
    definition.libelle = std::move(libelle);
    definition.type = type;
    definition.obligatoire = obligatoire;
    definition.court = court;
    return definition;
}

}  // namespace bativa::core
