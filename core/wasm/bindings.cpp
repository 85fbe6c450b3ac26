// The only symbol the page sees: call(command, argumentsJson) → answer JSON text.
#include <emscripten/bind.h>

#include <string>

#include "api/core_commands.hpp"

namespace {
std::string call(const std::string& command, const std::string& arguments_json) {
    return bativa::core::call_core(command, arguments_json);
}
}  // namespace

EMSCRIPTEN_BINDINGS(bativa_core) {
    emscripten::function("call", &call);
}
