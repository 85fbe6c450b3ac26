/*
 * Maps each FieldType to the lowercase name it has in definitions and on the page, with one case
 * per enumerator.
 */
#include "catalogue/module_definition.hpp"

namespace bativa::core {

const char* field_type_name(FieldType type) {
    switch (type) {
        case FieldType::Texte: return "texte";
        case FieldType::Select: return "select";
        case FieldType::Statut: return "statut";
        case FieldType::Date: return "date";
        case FieldType::Entier: return "entier";
        case FieldType::Decimal: return "decimal";
        case FieldType::Montant: return "montant";
        case FieldType::Calcule: return "calcule";
        case FieldType::Reference: return "reference";
        case FieldType::Textarea: return "textarea";
    }
    // Reached only for a value outside the enumerators, which then reads as "texte".
    return "texte";
}

}  // namespace bativa::core
