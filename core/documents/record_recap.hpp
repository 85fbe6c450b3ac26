#pragma once
// The recap of one record sent to WhatsApp: a bold title line, then one line per filled
// field.
#include <string>

#include "catalogue/module_definition.hpp"
#include "documents/organisation_identity.hpp"
#include "util/json.hpp"

namespace bativa::core {

// Lines joined by LF: "*{nomOrganisme} — {objetCentral}*", then for each field in
// definition order whose value, as text and trimmed, is not empty, "- {libelle} : {value}",
// an amount field in money format with the organisation's currency ("3 800 000 FCFA"),
// any other value as stored. Never shortened.
std::string record_recap(const ModuleDefinition& module, const Json& record, const OrganisationIdentity& identity);

}  // namespace bativa::core
