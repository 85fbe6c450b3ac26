#pragma once
// The phone layout: which fields share a line half-and-half and which take it whole.
#include <string_view>
#include <vector>

#include "catalogue/module_definition.hpp"

namespace bativa::core {

enum class PhoneColumn { Half, Full };

// "half" or "full".
std::string_view phone_column_name(PhoneColumn column);

// One column per field, in order: two consecutive fields that may each share a line
// (their label width with `currency_word` and their type allow it) pair up as Half;
// every other field, and an unpaired one, is Full.
std::vector<PhoneColumn> phone_pairing(const std::vector<FieldDefinition>& fields,
                                       std::string_view currency_word);

}  // namespace bativa::core
