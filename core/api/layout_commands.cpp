#include "api/command_groups.hpp"
#include "catalogue/catalogue.hpp"
#include "fields/money_format.hpp"
#include "layout/form_row_layout.hpp"
#include "layout/phone_pairing.hpp"

namespace bativa::core {

Json form_layout_json(const std::vector<FieldDefinition>& fields, std::string_view currency) {
    const auto rows = form_row_layout(fields);
    const auto phone = phone_pairing(fields, currency);
    Json out = Json::array();
    for (std::size_t i = 0; i < fields.size(); ++i) {
        out.push_back(Json{{"cle", fields[i].cle},
                           {"profil", width_profile_name(rows[i].profil)},
                           {"poidsBase", rows[i].poids_base},
                           {"pourcentage", rows[i].pourcentage},
                           {"ligneIndex", rows[i].ligne_index},
                           {"colonneTelephone", phone_column_name(phone[i])}});
    }
    return out;
}

namespace {

// The form layout of a module's fields: per field its profile, weight, percentage and
// row on wide screens, and its column in the phone layout.
CommandAnswer form_layout(const Json& arguments) {
    const ModuleDefinition& module = module_by_id(text_argument(arguments, "module"));
    return CommandAnswer::success(
        form_layout_json(module.champs, currency_word(text_argument(arguments, "devise"))));
}

}  // namespace

void add_layout_commands(std::vector<CommandEntry>& entries) {
    entries.push_back({"disposition_formulaire", form_layout});
}

}  // namespace bativa::core
