/*
 * Locates a module's automatic-code field and the tables whose code fields share its prefix. It
 * also turns a code into one absent from a set in use. free_code keeps the code if it is free,
 * otherwise steps its trailing number within the same width, and widens it only when every value
 * is taken.
 */
#include "catalogue/unique_code.hpp"

#include <cstdint>

#include "catalogue/catalogue.hpp"

namespace bativa::core {
namespace {

// The position where the trailing digits after the last "-" start, or npos when the
// code does not end in "-" and at least one digit.
std::size_t digits_start(std::string_view code) {
    const std::size_t dash = code.rfind('-');
    if (dash == std::string_view::npos || dash + 1 == code.size()) return std::string_view::npos;
    for (std::size_t i = dash + 1; i < code.size(); ++i)
        if (code[i] < '0' || code[i] > '9') return std::string_view::npos;
    return dash + 1;
}

// The value is unsigned, so it is always padded; e.g. padded(7, 4) gives "0007", while a longer
// number is kept whole.
std::string padded(std::uint64_t value, std::size_t width) {
    std::string text = std::to_string(value);
    if (text.size() < width) text.insert(0, width - text.size(), '0');
    return text;
}

}  // namespace

// The first field with AutoRule::Code, as a pointer into module.champs, or nullptr when there is
// none.
const FieldDefinition* code_field(const ModuleDefinition& module) {
    for (const FieldDefinition& field : module.champs)
        if (field.auto_rule == AutoRule::Code) return &field;
    return nullptr;
}

std::vector<CodeColumn> code_columns_sharing_prefix(const ModuleDefinition& module) {
    std::vector<CodeColumn> columns;
    const FieldDefinition* own = code_field(module);
    if (own == nullptr) return columns;
    for (const ModuleDefinition& other : catalogue()) {
        const FieldDefinition* field = code_field(other);
        if (field != nullptr && field->auto_prefix == own->auto_prefix) columns.push_back({other.table, field->cle});
    }
    return columns;
}

std::string free_code(std::string_view code, const std::unordered_set<std::string>& used) {
    std::string candidate(code);
    if (!used.contains(candidate)) return candidate;
    const std::size_t start = digits_start(code);
    // Without trailing digits, or with more than 18, "-2", "-3", ... is appended instead. The
    // limit keeps span, at most 10^18, and drawn + step inside uint64_t.
    if (start == std::string_view::npos || code.size() - start > 18) {
        for (std::uint64_t n = 2;; ++n) {
            candidate = std::string(code) + "-" + std::to_string(n);
            if (!used.contains(candidate)) return candidate;
        }
    }
    const std::string_view prefix = code.substr(0, start);
    const std::size_t width = code.size() - start;
    std::uint64_t span = 1;
    for (std::size_t i = 0; i < width; ++i) span *= 10;
    const std::uint64_t drawn = std::stoull(std::string(code.substr(start)));
    // Tries every other value of the same width, wrapping with %, so after BTV-2026-9999 comes
    // BTV-2026-0000. The drawn value itself is never retried.
    for (std::uint64_t step = 1; step < span; ++step) {
        candidate = std::string(prefix) + padded((drawn + step) % span, width);
        if (!used.contains(candidate)) return candidate;
    }
    // Reached only when every value of that width is taken; e.g. four digits continue at
    // BTV-2026-10000.
    for (std::uint64_t n = span;; ++n) {
        candidate = std::string(prefix) + std::to_string(n);
        if (!used.contains(candidate)) return candidate;
    }
}

}  // namespace bativa::core
