#pragma once
// The list rules of the module screen: how a list column sorts and aligns, which
// columns the phone list shows and the short titles it gives them.
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/module_definition.hpp"
#include "fields/table_layout.hpp"

namespace bativa::core {

// A money column of the phone list: a "montant" field, or a computed field whose key
// names an amount (and is neither an average nor a percentage).
bool is_phone_money_column(const FieldDefinition* field);

// Alignment in the phone list: money and number columns right, statuses and dates
// centred, others left.
std::string_view phone_alignment(const FieldDefinition* field);

// The short column title of the phone list, from a full label: a fixed word for
// references, dates, statuses and amounts, else the label itself (13 characters at
// most), its first word (4 to 13 characters) or its first 12 characters.
std::string phone_title(std::string_view libelle);

// The three data column keys of the phone list (fewer when the module lists fewer).
std::vector<std::string> phone_columns(const ModuleDefinition& module);

// How a column's values compare: "nombre" (amount fields, entier, decimal), "date"
// (JJ/MM/AAAA as AAAA-MM-JJ) or "texte" (French collation); "texte" without a field.
std::string_view sort_kind(const FieldDefinition* field);

}  // namespace bativa::core
