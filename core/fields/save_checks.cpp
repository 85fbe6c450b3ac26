/*
 * Validates form values before a record is saved. The per-field checks cover required values, date
 * validity and negative numbers. A full save runs them over every field, while a quick creation
 * stops at the first failure. check_before_save turns a denied write right into a refusal without
 * looking at any field, and trimming texts is a separate step.
 */
#include "fields/save_checks.hpp"

#include "fields/date_rules.hpp"
#include "util/value.hpp"

namespace bativa::core {
namespace {

// The field's value, or null when the values do not hold it.
Json value_of(const Json& values, const std::string& key) {
    // When the values are not an object, every key reads as null, so every required field then
    // fails.
    if (!values.is_object()) return nullptr;
    const auto it = values.find(key);
    return it == values.end() ? Json(nullptr) : *it;
}

std::string required_message(const FieldDefinition& field) {
    return "Le champ « " + field.libelle + " » est obligatoire.";
}

// The date validation message of a non-empty "date" value that fails, or nothing.
std::optional<std::string> date_error(const FieldDefinition& field, const Json& value) {
    // Empty dates are left to the required check, so an optional empty date passes.
    if (field.type != FieldType::Date || is_empty_value(value)) return std::nullopt;
    DateCheck check = validate_date(value_text(value));
    if (check.ok) return std::nullopt;
    return std::move(check.message);
}

// Whole numbers and amounts never go below 0, nor do the decimals marked so (quantities).
bool refuses_negative(const FieldDefinition& field) {
    // A decimal refuses negatives only when flagged, so an unflagged decimal accepts -2.5.
    if (field.type == FieldType::Decimal) return field.refuse_negatif;
    return field.type == FieldType::Entier || field.type == FieldType::Montant;
}

}  // namespace

void trim_text_values(const ModuleDefinition& module, Json& values) {
    if (!values.is_object()) return;
    for (const FieldDefinition& field : module.champs) {
        if (field.type != FieldType::Texte && field.type != FieldType::Textarea && field.type != FieldType::Reference)
            continue;
        const auto it = values.find(field.cle);
        // Non-string values in these fields are left untouched.
        if (it != values.end() && it->is_string()) *it = trim_js(it->get<std::string>());
    }
}

std::optional<std::string> field_save_error(const FieldDefinition& field, const Json& values) {
    const Json value = value_of(values, field.cle);
    // The required check comes first, so an empty required amount gets the required message rather
    // than the negative one.
    if (field.obligatoire && is_empty_value(value)) return required_message(field);
    if (auto message = date_error(field, value)) return message;
    if (!refuses_negative(field)) return std::nullopt;
    // Null and empty text count as no number. Other texts go through js_number, so "-300" is
    // refused while "abc" is not negative and passes.
    if (value.is_null() || value == "") return std::nullopt;
    const auto number = js_number(value);
    if (number && *number < 0) return "Le champ « " + field.libelle + " » ne peut pas être négatif.";
    return std::nullopt;
}

SaveCheck check_before_save(const ModuleDefinition& module, const Json& values, WriteRight right) {
    SaveCheck check;
    // The refusal returns before any field check, so ok() is false from the refusal alone.
    if (right == WriteRight::Denied) {
        check.refusal = "Rôle Lecteur : enregistrement refusé (lecture seule).";
        return check;
    }
    for (const FieldDefinition& field : module.champs) {
        // Unlike quick creation, a failure does not stop the loop.
        if (auto message = field_save_error(field, values))
            check.errors.push_back({field.cle, std::move(*message)});
    }
    return check;
}

std::optional<std::string> check_quick_creation(const ModuleDefinition& module, const Json& values) {
    for (const FieldDefinition& field : module.champs) {
        const Json value = value_of(values, field.cle);
        if (field.obligatoire && is_empty_value(value)) return required_message(field);
        // Negative numbers are not checked here. The date message gets the label in front, as in
        // "Date début : La date 31/04/2026 n'existe pas dans le calendrier.".
        if (auto message = date_error(field, value)) return field.libelle + " : " + *message;
    }
    return std::nullopt;
}

}  // namespace bativa::core
