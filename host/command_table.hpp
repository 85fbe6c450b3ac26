#pragma once
// The host commands that the page may call by name, each with the arguments it
// requires. The table checks the arguments before a command runs: a missing argument
// or one of the wrong JSON type fails the call with a text naming the argument and
// the command; extra arguments are ignored.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "host_result.hpp"

namespace bativa::host {

enum class ArgumentType {
    Text,  // a JSON string
    Boolean,  // true or false
    Port,  // a JSON integer 0..65535
};

struct ArgumentRule {
    std::string name;
    ArgumentType type;
};

// Runs with the checked arguments object (the page's object, extra keys included).
using CommandHandler = std::function<HostResult(const nlohmann::json& arguments)>;

class CommandTable {
public:
    // Adds (or replaces) the command `name`.
    void add(std::string name, std::vector<ArgumentRule> arguments, CommandHandler handler);

    // Runs `name` with `arguments` (a JSON object; null counts as an empty object) once
    // they pass the checks; an unknown name or a failed check is an error result.
    HostResult run(std::string_view name, const nlohmann::json& arguments) const;

    bool contains(std::string_view name) const;
    std::vector<std::string> names() const;  // sorted

private:
    struct Command {
        std::vector<ArgumentRule> arguments;
        CommandHandler handler;
    };
    std::map<std::string, Command, std::less<>> m_commands;
};

// The bridge's own error texts.
std::string unknown_command_error(std::string_view command);
std::string missing_argument_error(std::string_view argument, std::string_view command);
std::string wrong_argument_error(std::string_view argument, std::string_view command, ArgumentType expected);

}  // namespace bativa::host
