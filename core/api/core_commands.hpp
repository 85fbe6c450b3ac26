#pragma once
// The core's command surface: one coarse call per user action, JSON text in and
// out. The page reaches it through the wasm binding; native tests and tools call
// it directly, so both builds answer the same table of cases identically.
#include <string>
#include <string_view>
#include <vector>

namespace bativa::core {

// Runs `command` with its named arguments (a JSON object as text). Answers
// {"ok":true,"valeur":…} or {"ok":false,"erreur":"French message"}; never throws.
std::string call_core(std::string_view command, std::string_view arguments_json);

// The names of every command, sorted.
std::vector<std::string> core_command_names();

}  // namespace bativa::core
