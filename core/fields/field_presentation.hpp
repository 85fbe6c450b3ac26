#pragma once
// How a field presents itself in a form: labels, placeholder, hint, tooltip,
// estimated label width and whether it may share a phone row half-and-half.
#include <string>
#include <string_view>

#include "catalogue/module_definition.hpp"

namespace bativa::core {

// `libelle` trimmed, or the key when the label is empty.
std::string full_label(const FieldDefinition& field);

// The derived short label, with " (" + currency word + ")" for amount-like fields.
std::string short_label(const FieldDefinition& field, std::string_view currency_word);

std::string placeholder(const FieldDefinition& field, std::string_view currency_word);
std::string hint(const FieldDefinition& field, std::string_view currency_word);
// Full label + " — " + hint.
std::string tooltip(const FieldDefinition& field, std::string_view currency_word);

// Width in em of the short label (with " *" when required), rounded to 2 decimals.
double estimated_label_width_em(const FieldDefinition& field, std::string_view currency_word);

// True when the field may share a phone row half-and-half with another.
bool fits_half_column(const FieldDefinition& field, std::string_view currency_word);

}  // namespace bativa::core
