/*
 * Catalogue commands: each handler finds its module, by the id under "module" or by the name under
 * "table", asks the catalogue for definitions, defaults, recomputed values or free codes, and
 * answers with JSON built by catalogue_json. add_catalogue_commands appends them to the command
 * table under their French names.
 */
#include <cmath>
#include <string>
#include <unordered_set>

#include "api/catalogue_json.hpp"
#include "api/command_groups.hpp"
#include "catalogue/catalogue.hpp"
#include "catalogue/unique_code.hpp"
#include "fields/money_format.hpp"
#include "util/value.hpp"

namespace bativa::core {
namespace {

// Every handler that names a module by id goes through this lookup; module_of_table searches by
// table name instead and handles a miss itself.
const ModuleDefinition& module_argument(const Json& arguments) {
    return module_by_id(text_argument(arguments, "module"));
}

CommandAnswer product(const Json&) { return CommandAnswer::success(product_configuration_json(product_configuration())); }

CommandAnswer all_modules(const Json&) {
    Json modules = Json::array();
    for (const auto& module : catalogue()) modules.push_back(module_definition_json(module));
    return CommandAnswer::success(std::move(modules));
}

CommandAnswer one_module(const Json& arguments) {
    return CommandAnswer::success(module_definition_json(module_argument(arguments)));
}

CommandAnswer module_of_table(const Json& arguments) {
    const std::string table = text_argument(arguments, "table");
    const ModuleDefinition* module = module_by_table(table);
    // A table that no module owns is refused with "Table inconnue : " followed by the name that
    // was asked.
    if (!module) return CommandAnswer::failure("Table inconnue : " + table);
    return CommandAnswer::success(module_definition_json(*module));
}

CommandAnswer recompute_values(const Json& arguments) {
    Json values = json_argument(arguments, "valeurs");
    // A missing or non-object `valeurs` becomes an empty object, so recompute always receives an
    // object, and the answer is that object after recompute has changed it.
    if (!values.is_object()) values = Json::object();
    recompute(module_argument(arguments), values);
    return CommandAnswer::success(std::move(values));
}

CommandAnswer new_record(const Json& arguments) {
    // The clock is read from the arguments and passed with the module to build the defaults, so
    // the page supplies the time.
    return CommandAnswer::success(new_record_defaults(module_argument(arguments), clock_argument(arguments)));
}

// {module, code, utilises: texts} → the code, or the next free one when it is used.
CommandAnswer free_code_command(const Json& arguments) {
    std::unordered_set<std::string> used;
    const Json& listed = json_argument(arguments, "utilises");
    // A `utilises` that is not an array counts as no codes in use. Non-text entries are skipped,
    // and duplicates collapse in the set.
    if (listed.is_array())
        for (const Json& code : listed)
            if (code.is_string()) used.insert(code.get<std::string>());
    return CommandAnswer::success(free_code(text_argument(arguments, "code"), used));
}

// {module} → [{table, cle}]: the code columns of every module sharing the module's code prefix.
CommandAnswer code_columns_command(const Json& arguments) {
    Json columns = Json::array();
    for (const CodeColumn& column : code_columns_sharing_prefix(module_argument(arguments)))
        columns.push_back(Json{{"table", column.table}, {"cle", column.cle}});
    return CommandAnswer::success(std::move(columns));
}

CommandAnswer required_summary(const Json& arguments) {
    return CommandAnswer::success(required_field_summary(module_argument(arguments)));
}

CommandAnswer support_number(const Json&) { return CommandAnswer::success(std::string(support_telephone())); }

}  // namespace

void add_catalogue_commands(std::vector<CommandEntry>& entries) {
    // Appends after whatever entries the caller already holds and leaves those entries in place.
    entries.insert(entries.end(), {
        {"configuration_produit", product},
        {"catalogue", all_modules},
        {"module", one_module},
        {"module_par_table", module_of_table},
        {"recalculer", recompute_values},
        {"valeurs_nouvelle_fiche", new_record},
        {"resume_champs_obligatoires", required_summary},
        {"code_libre", free_code_command},
        {"colonnes_code", code_columns_command},
        {"telephone_assistance", support_number},
    });
}

}  // namespace bativa::core
