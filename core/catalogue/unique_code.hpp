#pragma once
// Automatic codes that never repeat: a code drawn from the clock (prefix, year, last
// four digits of the milliseconds) is checked against the codes already used by every
// module whose automatic code has the same prefix (quotes and cash movements share
// one), and moves on to the next free suffix when it is taken.
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "catalogue/module_definition.hpp"

namespace bativa::core {

// The module's automatic code field (the field whose `auto` rule is a code), or null.
const FieldDefinition* code_field(const ModuleDefinition& module);

// A module table and the key of its automatic code field.
struct CodeColumn {
    std::string table;
    std::string cle;
};

// Every module of the catalogue, in catalogue order, whose automatic code has the same
// prefix as `module`'s, `module` itself included; empty when `module` has no automatic code.
std::vector<CodeColumn> code_columns_sharing_prefix(const ModuleDefinition& module);

// `code` when no text of `used` equals it. Otherwise, for a code ending in "-" and
// digits (CHA-2026-0417), the next suffix of the same width that is free, counting up
// and wrapping from 9…9 to 0…0, then wider suffixes (10000, 10001, …) once every
// suffix of that width is used; for any other code, the first free code + "-2", "-3", ….
std::string free_code(std::string_view code, const std::unordered_set<std::string>& used);

}  // namespace bativa::core
