/*
 * Builds the WhatsApp recap by walking the module's fields in definition order and adding one line
 * for each field whose value has non-blank text.
 */
#include "documents/record_recap.hpp"

#include "fields/amount_field.hpp"
#include "fields/money_format.hpp"
#include "util/value.hpp"

namespace bativa::core {

std::string record_recap(const ModuleDefinition& module, const Json& record, const OrganisationIdentity& identity) {
    std::string recap = "*" + identity.nomOrganisme + " — " + module.objet_central + "*";
    for (const FieldDefinition& field : module.champs) {
        const auto found = record.find(field.cle);  // end() for anything but an object
        if (found == record.end()) continue;
        const std::string text = value_text(*found);
        if (trim_js(text).empty()) continue;
        recap += "\n- " + field.libelle + " : ";
        // An amount is formatted from the raw JSON value and not from its text, so numbers and
        // numeric strings are both formatted.
        recap += is_amount_field(field) ? money_format(*found, identity.devise) : text;
    }
    return recap;
}

}  // namespace bativa::core
