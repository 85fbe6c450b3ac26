#pragma once
// What a reference field suggests: the display key of each record of the referenced
// register (what the field stores), with the words that tell a person which record it is.
#include <string>
#include <vector>

#include "catalogue/module_definition.hpp"
#include "util/json.hpp"

namespace bativa::core {

struct ReferenceSuggestion {
    std::string key;   // the record's display key: what choosing it stores
    std::string name;  // e.g. "Mme Okemba · Talangaï" for a site: "" when nothing more is known
};

// The record's name beside its key: the values of the module's list columns that are
// plain texts (not the key itself, codes, dates, amounts or choices), trimmed, non-empty,
// joined by " · ". For a site: its client and its district.
std::string record_description(const ModuleDefinition& module, const Json& record);

// One suggestion per distinct display key of `records` (a JSON array), in their order; a
// key already given is not repeated and empty keys are left out.
std::vector<ReferenceSuggestion> reference_suggestions(const ModuleDefinition& module, const Json& records);

}  // namespace bativa::core
