#pragma once
// The width profile of a form field: how wide its input should be, derived from its
// type, its key, its label and its `court` flag.
#include <string_view>

#include "catalogue/module_definition.hpp"

namespace bativa::core {

enum class WidthProfile { PleineLargeur, Etendu, Genereux, Modere, Compact };

// "pleine_largeur", "etendu", "genereux", "modere" or "compact".
std::string_view width_profile_name(WidthProfile profile);

// The base weight of a profile: 100, 40, 30, 20 or 10.
int base_weight(WidthProfile profile);

// The profile of a field, by the first of eleven rules that applies (long texts,
// small numbers, dates and amounts, codes, choice lists, persons, places, short
// identifiers, `court`, default). Key words match anywhere in the key, ignoring
// case; label words match as whole words (word characters: ASCII letters, digits, "_").
WidthProfile width_profile(const FieldDefinition& field);

}  // namespace bativa::core
