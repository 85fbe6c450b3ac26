#include "documents/record_file_name.hpp"

#include "documents/document_builders.hpp"
#include "fields/display_key.hpp"
#include "files/safe_name.hpp"
#include "util/utf8.hpp"
#include "util/value.hpp"

namespace bativa::core {
namespace {

constexpr std::size_t kMostKeyCharacters = 60;

// The record's automatic code (the value of the module's first coded field), else its
// reference on documents.
std::string record_code(const ModuleDefinition& module, const Json& record) {
    for (const FieldDefinition& field : module.champs) {
        if (field.auto_rule != AutoRule::Code || !record.is_object()) continue;
        const auto found = record.find(field.cle);
        if (found == record.end()) break;
        std::string code = trim_js(value_text(*found));
        if (!code.empty()) return code;
        break;
    }
    return record_reference(module, record);
}

// The text with each run of dots made one dot: ".." would send the safe name rule to its
// default.
std::string single_dots(std::string text) {
    std::string out;
    for (const char c : text)
        if (c != '.' || out.empty() || out.back() != '.') out += c;
    return out;
}

}  // namespace

std::string record_file_name(const ModuleDefinition& module, const Json& record) {
    const std::string fallback = module.id + ".pdf";
    std::string name = record_code(module, record);
    if (name.empty()) return fallback;
    // The display key falls back on the id, which says nothing to a person.
    const std::string full_key = display_key(record, &module);
    const std::string key = trim_js(first_code_points(full_key, kMostKeyCharacters));
    const Json id = record.is_object() ? record.value("id", Json()) : Json();
    if (!key.empty() && key != name && full_key != value_text(id)) name += " - " + key;
    return safe_name(single_dots(remove_accents(name)) + ".pdf", fallback);
}

}  // namespace bativa::core
