/*
 * Builds the table of every core command once, on the first call, by letting each area's add
 * function append its entries to one vector. Also supplies the argument readers that handlers
 * share: each looks up a named key and falls back instead of throwing when the key is missing or
 * holds the wrong kind of value.
 */
#include "api/command_table.hpp"

#include "api/command_groups.hpp"

namespace bativa::core {

const std::vector<CommandEntry>& command_table() {
    // The lambda runs only on the first call, and the static keeps its vector for every later
    // call. call_core looks entries up by name, so the order of the add calls sets only the order
    // of the entries.
    static const std::vector<CommandEntry> table = [] {
        std::vector<CommandEntry> entries;
        add_catalogue_commands(entries);
        add_field_commands(entries);
        add_layout_commands(entries);
        add_utility_commands(entries);
        add_store_commands(entries);
        add_account_commands(entries);
        add_document_commands(entries);
        add_list_commands(entries);
        add_backup_commands(entries);
        add_collab_commands(entries);
        add_sharing_commands(entries);
        add_training_commands(entries);
        return entries;
    }();
    return table;
}

std::string text_argument(const Json& arguments, const char* key, std::string fallback) {
    const auto found = arguments.find(key);
    // A null counts as missing. Any other non-text value comes back as its JSON text, so 12
    // becomes "12" rather than an error.
    if (found == arguments.end() || found->is_null()) return fallback;
    if (found->is_string()) return found->get<std::string>();
    return found->dump();
}

bool flag_argument(const Json& arguments, const char* key, bool fallback) {
    const auto found = arguments.find(key);
    // A value of another type, such as the text "true", gives the fallback rather than being
    // converted.
    if (found == arguments.end() || !found->is_boolean()) return fallback;
    return found->get<bool>();
}

double number_argument(const Json& arguments, const char* key, double fallback) {
    const auto found = arguments.find(key);
    if (found == arguments.end() || !found->is_number()) return fallback;
    return found->get<double>();
}

Clock clock_argument(const Json& arguments) {
    // When horloge is absent or not an object, the Clock comes back with its defaults. Each member
    // is truncated to an integer, so a mois of 3.9 reads as 3.
    const Json& clock = json_argument(arguments, "horloge");
    Clock out;
    if (!clock.is_object()) return out;
    out.year = static_cast<int>(number_argument(clock, "annee", out.year));
    out.month = static_cast<int>(number_argument(clock, "mois", out.month));
    out.day = static_cast<int>(number_argument(clock, "jour", out.day));
    out.epoch_ms = static_cast<std::int64_t>(number_argument(clock, "ms", 0));
    return out;
}

const Json& json_argument(const Json& arguments, const char* key) {
    // The static null keeps the returned reference valid after the call, so a missing key yields
    // null instead of a dangling reference or a throw.
    static const Json null_value;
    const auto found = arguments.find(key);
    return found == arguments.end() ? null_value : *found;
}

}  // namespace bativa::core
