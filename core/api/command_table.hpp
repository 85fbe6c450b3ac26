#pragma once
// The table of core commands behind call_core, and the helpers their handlers share.
#include <string>
#include <string_view>
#include <vector>

#include "util/json.hpp"

namespace bativa::core {

struct CommandAnswer {
    bool ok = true;
    Json value;
    std::string error;

    static CommandAnswer success(Json value) { return {true, std::move(value), {}}; }
    static CommandAnswer failure(std::string message) { return {false, nullptr, std::move(message)}; }
};

struct CommandEntry {
    std::string_view name;
    CommandAnswer (*run)(const Json& arguments);
};

// Every command, in no particular order; names are unique.
const std::vector<CommandEntry>& command_table();

// Named arguments, read leniently: a missing key gives the fallback.
std::string text_argument(const Json& arguments, const char* key, std::string fallback = {});
bool flag_argument(const Json& arguments, const char* key, bool fallback = false);
double number_argument(const Json& arguments, const char* key, double fallback = 0);
const Json& json_argument(const Json& arguments, const char* key);

}  // namespace bativa::core
