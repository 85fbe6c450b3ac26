// What the page sees: call(command, argumentsJson) → answer JSON text, and
// supplyFontFile(name, bytes) → false for a name that is no face of the PDF writer or
// bytes that are no font.
#include <emscripten/bind.h>

#include <string>

#include "api/core_commands.hpp"
#include "wasm/supplied_fonts.hpp"

namespace {
std::string call(const std::string& command, const std::string& arguments_json) {
    return bativa::core::call_core(command, arguments_json);
}

bool supply_font_file(const std::string& name, const std::string& bytes) {
    return bativa::core::pdf::supply_font_file(name, bytes);
}
}  // namespace

EMSCRIPTEN_BINDINGS(bativa_core) {
    emscripten::function("call", &call);
    emscripten::function("supplyFontFile", &supply_font_file);
}
