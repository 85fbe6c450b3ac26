/*
 * Turns one JSON request text into one JSON answer text. The request is parsed and checked for a
 * command name, then handed to the command table. The result is wrapped as ok/result or ok/error,
 * and any exception a command throws becomes an error answer too.
 */
#include "bridge_protocol.hpp"

namespace bativa::host {
namespace {

std::string answer_text(const HostResult& result) {
    nlohmann::json answer = nlohmann::json::object();
    answer["ok"] = result.ok;
    if (result.ok) {
        answer["result"] = result.value;
    } else {
        answer["error"] = result.error;
    }
    // Compact output with non-ASCII characters left as they are. Invalid UTF-8 in a command's
    // texts is replaced instead of making dump throw.
    return answer.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

HostResult run_request(const CommandTable& table, std::string_view request) {
    nlohmann::json parsed;
    try {
        parsed = nlohmann::json::parse(request);
    } catch (const nlohmann::json::parse_error& error) {
        return HostResult::failure(std::string("Requête du pont invalide : ") + error.what());
    }
    if (!parsed.is_object() || !parsed.contains("command") || !parsed["command"].is_string()) {
        return HostResult::failure("Requête du pont invalide : nom de commande attendu");
    }
    const auto arguments = parsed.find("args");
    // A request without "args" passes null, which CommandTable::run treats as an empty object.
    static const nlohmann::json kNoArguments;
    return table.run(parsed["command"].get_ref<const std::string&>(),
                     arguments == parsed.end() ? kNoArguments : *arguments);
}

}  // namespace

std::string answer_bridge_request(const CommandTable& table, std::string_view request) {
    try {
        return answer_text(run_request(table, request));
    } catch (const std::exception& error) {
        // A command that breaks its own invariants must not take the window down with it.
        return answer_text(HostResult::failure(std::string("Erreur interne de l'hôte : ") + error.what()));
    }
}

}  // namespace bativa::host
