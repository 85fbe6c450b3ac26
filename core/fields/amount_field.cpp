/*
 * Decides which fields hold money: every montant field, and a calcule field only when its key
 * contains one of six fragments anywhere in it.
 */
#include "fields/amount_field.hpp"

#include <string_view>

namespace bativa::core {

bool is_amount_field(const FieldDefinition& field) {
    if (field.type == FieldType::Montant) return true;
    if (field.type != FieldType::Calcule) return false;
    for (const std::string_view part : {"total", "reste", "valeur", "montant", "cout", "recette"}) {
        if (field.cle.find(part) != std::string::npos) return true;
    }
    return false;
}

}  // namespace bativa::core
