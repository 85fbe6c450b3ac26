/*
 * Keeps the named host commands in a sorted map and runs one only after its argument rules pass,
 * in the order the rules were given. The first missing or mistyped argument becomes an error text
 * built by the shared error helpers. The handler never sees a call that failed a check.
 */
#include "command_table.hpp"

namespace bativa::host {
namespace {

bool has_type(const nlohmann::json& value, ArgumentType type) {
    switch (type) {
    case ArgumentType::Text:
        return value.is_string();
    case ArgumentType::Boolean:
        return value.is_boolean();
    case ArgumentType::Port:
        // A JSON integer may be held signed or unsigned. nlohmann's parser stores non-negative
        // integers as unsigned, while a literal such as 47820 built in code is signed, so both
        // kinds are range-checked. Floats such as 80.5 match neither and fail.
        if (value.is_number_unsigned()) return value.get<std::uint64_t>() <= 65535;
        if (value.is_number_integer())
            return value.get<std::int64_t>() >= 0 && value.get<std::int64_t>() <= 65535;
        return false;
    }
    // An ArgumentType value outside the listed ones matches nothing.
    return false;
}

std::string_view expected_text(ArgumentType type) {
    switch (type) {
    case ArgumentType::Text:
        return "texte attendu";
    case ArgumentType::Boolean:
        return "booléen attendu";
    case ArgumentType::Port:
        return "entier de 0 à 65535 attendu";
    }
    return "";
}

}  // namespace

std::string unknown_command_error(std::string_view command) {
    return "Commande hôte inconnue : " + std::string(command);
}

std::string missing_argument_error(std::string_view argument, std::string_view command) {
    return "Argument « " + std::string(argument) + " » manquant pour la commande " + std::string(command);
}

std::string wrong_argument_error(std::string_view argument, std::string_view command, ArgumentType expected) {
    return "Argument « " + std::string(argument) + " » invalide pour la commande " + std::string(command) +
           " : " + std::string(expected_text(expected));
}

void CommandTable::add(std::string name, std::vector<ArgumentRule> arguments, CommandHandler handler) {
    // Assigning through the map replaces an existing command of the same name with its new rules
    // and handler.
    m_commands[std::move(name)] = Command{std::move(arguments), std::move(handler)};
}

HostResult CommandTable::run(std::string_view name, const nlohmann::json& arguments) const {
    // The map's transparent comparator lets the string_view name be looked up without building a
    // std::string.
    const auto found = m_commands.find(name);
    if (found == m_commands.end()) return HostResult::failure(unknown_command_error(name));
    static const nlohmann::json kNoArguments = nlohmann::json::object();
    const nlohmann::json& given = arguments.is_null() ? kNoArguments : arguments;
    if (!given.is_object()) {
        return HostResult::failure("Arguments invalides pour la commande " + std::string(name) +
                                   " : objet JSON attendu");
    }
    for (const ArgumentRule& rule : found->second.arguments) {
        const auto value = given.find(rule.name);
        if (value == given.end()) return HostResult::failure(missing_argument_error(rule.name, name));
        if (!has_type(*value, rule.type)) {
            return HostResult::failure(wrong_argument_error(rule.name, name, rule.type));
        }
    }
    return found->second.handler(given);
}

bool CommandTable::contains(std::string_view name) const {
    return m_commands.find(name) != m_commands.end();
}

std::vector<std::string> CommandTable::names() const {
    std::vector<std::string> out;
    for (const auto& [name, command] : m_commands) out.push_back(name);
    return out;
}

}  // namespace bativa::host
