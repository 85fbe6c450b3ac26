#include "api/core_commands.hpp"

#include <algorithm>
#include <exception>

#include "api/command_table.hpp"
#include "util/json.hpp"

namespace bativa::core {
namespace {

std::string answer_text(const CommandAnswer& answer) {
    Json out = Json::object();
    out["ok"] = answer.ok;
    if (answer.ok) out["valeur"] = answer.value;
    else out["erreur"] = answer.error;
    // Invalid UTF-8 in a value is replaced rather than thrown on.
    return out.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace

std::string call_core(std::string_view command, std::string_view arguments_json) {
    const auto& table = command_table();
    const auto found = std::find_if(table.begin(), table.end(),
                                    [&](const CommandEntry& entry) { return entry.name == command; });
    if (found == table.end()) return answer_text(CommandAnswer::failure("Commande inconnue : " + std::string(command)));
    // No text at all means no arguments; text that is not a JSON object (a lone UTF-16
    // surrogate makes the page's JSON unreadable here) is refused rather than read as {}.
    Json arguments = arguments_json.empty()
                         ? Json::object()
                         : Json::parse(arguments_json.begin(), arguments_json.end(), nullptr, false);
    if (arguments.is_discarded() || !arguments.is_object())
        return answer_text(CommandAnswer::failure("Arguments invalides."));
    try {
        return answer_text(found->run(arguments));
    } catch (const std::exception&) {
        // A wrongly typed argument from the page (a number where a text is expected…).
        return answer_text(CommandAnswer::failure("Arguments invalides."));
    }
}

std::vector<std::string> core_command_names() {
    std::vector<std::string> names;
    for (const auto& entry : command_table()) names.emplace_back(entry.name);
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace bativa::core
