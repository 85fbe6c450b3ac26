#pragma once
// The fixed module catalogue and the operations over it: lookup, Recompute,
// New-record defaults and the required-field summary (the indicators are data: the
// page evaluates them over the records it shows).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/module_definition.hpp"
#include "util/json.hpp"

namespace bativa::core {

const ProductConfiguration& product_configuration();

// The five module definitions, always in catalogue order (module1 … module5).
const std::vector<ModuleDefinition>& catalogue();

// Lookup by `id`; an unknown id gives the first module.
const ModuleDefinition& module_by_id(std::string_view id);

// Lookup by `table`; nullptr when no module has that table.
const ModuleDefinition* module_by_table(std::string_view table);

// The module's field of key `key`, or nullptr.
const FieldDefinition* find_field(const ModuleDefinition& module, std::string_view key);

// Whether one of the module's indicators adds up the field `key` (a sum or a signed sum):
// the fields whose total means something on a list statement.
bool is_summed_field(const ModuleDefinition& module, std::string_view key);

// The product's support telephone number, as shown to users.
std::string_view support_telephone();

// Sets every computed field of `values` to its formula's result, in `champs`
// order, each formula seeing the values already updated. Other keys are kept.
void recompute(const ModuleDefinition& module, Json& values);

// The clock, passed in: the local date and the UTC milliseconds since 1970.
struct Clock {
    int year = 1970;   // local calendar year, 1..9999
    int month = 1;     // 1..12
    int day = 1;       // 1..31
    std::int64_t epoch_ms = 0;
};

// Code(P): P + "-" + four-digit local year + "-" + last four digits of epoch_ms.
std::string automatic_code(std::string_view prefix, const Clock& clock);

// One entry per field, in `champs` order: auto value, else today for a date,
// else the first option of a select/statut, else empty text; then recomputed.
Json new_record_defaults(const ModuleDefinition& module, const Clock& clock);

// The sample of rank index + 1 (index 0..2 in the catalogue) as a record's values: keys in
// `champs` order, computed fields recomputed; null when the module has no such sample.
Json sample_record(const ModuleDefinition& module, std::size_t index);

// The labels of the required fields joined by ", ", or the first four labels
// when none is required.
std::string required_field_summary(const ModuleDefinition& module);

}  // namespace bativa::core
