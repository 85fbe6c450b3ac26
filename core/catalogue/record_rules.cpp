/*
 * Builds and maintains a module record's value map keyed by field key. Both new_record_defaults
 * and sample_record end with recompute, which stores each computed field's formula result back
 * into the map. automatic_code and today_text turn the Clock into starting codes and dates.
 */
#include <cmath>
#include <cstdint>
#include <string>

#include "catalogue/catalogue.hpp"
#include "util/value.hpp"

namespace bativa::core {
namespace {

// max(0, x), where a result that is not a number (∞ − ∞, ∞ × 0) also counts as 0.
double clamp_at_zero(double x) { return x > 0 ? x : 0; }

double operand(const Json& values, const std::string& key) {
    const auto it = values.find(key);
    return it == values.end() ? 0 : number_or_zero(*it);
}

// a and b are read for every kind, and c only for ClampedProductMinus. E.g. a = 3, b = 4, c = 20
// gives max(0, 12 − 20) = 0.
double evaluate(const Formula& formula, const Json& values) {
    const double a = operand(values, formula.a);
    const double b = operand(values, formula.b);
    switch (formula.kind) {
        case Formula::Kind::None: return 0;
        case Formula::Kind::ClampedDifference: return clamp_at_zero(a - b);
        case Formula::Kind::ClampedProduct: return clamp_at_zero(a * b);
        case Formula::Kind::ClampedProductMinus:
            return clamp_at_zero(clamp_at_zero(a * b) - operand(values, formula.c));
    }
    return 0;
}

// `value` in decimal, left-padded with zeros to `width` digits when it is not negative.
std::string zero_padded(std::int64_t value, std::size_t width) {
    std::string text = std::to_string(value);
    if (value >= 0 && text.size() < width) text.insert(0, width - text.size(), '0');
    return text;
}

std::string today_text(const Clock& clock) {
    // E.g. day 5, month 3, year 2026 gives "05/03/2026".
    return zero_padded(clock.day, 2) + "/" + zero_padded(clock.month, 2) + "/" + zero_padded(clock.year, 4);
}

}  // namespace

void recompute(const ModuleDefinition& module, Json& values) {
    if (!values.is_object()) return;
    // Fields go in form order, and each result is stored before the next formula runs. A computed
    // field therefore sees the new value of one listed above it, but the old value of one listed
    // below.
    for (const FieldDefinition& field : module.champs) {
        if (field.type != FieldType::Calcule) continue;
        values[field.cle] = json_number(evaluate(field.calcule, values));
    }
}

std::string automatic_code(std::string_view prefix, const Clock& clock) {
    const std::string millis = std::to_string(clock.epoch_ms);
    // E.g. epoch_ms 1700000001234 keeps "1234", giving "BTV-2026-1234" for prefix BTV in 2026. A
    // count of four digits or fewer is kept whole.
    const std::string suffix = millis.size() > 4 ? millis.substr(millis.size() - 4) : millis;
    return std::string(prefix) + "-" + zero_padded(clock.year, 4) + "-" + suffix;
}

Json new_record_defaults(const ModuleDefinition& module, const Clock& clock) {
    Json values = Json::object();
    for (const FieldDefinition& field : module.champs) {
        Json& value = values[field.cle];
        // Code wins over the date rule, and a Date field gets today even without AutoRule::Today.
        // Computed fields start as "" until recompute overwrites them.
        if (field.auto_rule == AutoRule::Code) {
            value = automatic_code(field.auto_prefix, clock);
        } else if (field.auto_rule == AutoRule::Today || field.type == FieldType::Date) {
            value = today_text(clock);
        } else if ((field.type == FieldType::Select || field.type == FieldType::Statut) &&
                   !field.options.empty()) {
            value = field.options.front();
        } else {
            value = "";
        }
    }
    recompute(module, values);
    return values;
}

Json sample_record(const ModuleDefinition& module, std::size_t index) {
    // An index past the samples gives JSON null.
    if (index >= module.exemples.size()) return nullptr;
    const Json& sample = module.exemples[index];
    Json values = Json::object();
    for (const FieldDefinition& field : module.champs) {
        // Sample keys without a matching field are dropped, and fields absent from the sample stay
        // absent from the result.
        if (field.type == FieldType::Calcule) {
            values[field.cle] = 0;
            continue;
        }
        const auto it = sample.find(field.cle);
        if (it != sample.end()) values[field.cle] = *it;
    }
    recompute(module, values);
    return values;
}

std::string required_field_summary(const ModuleDefinition& module) {
    std::string summary;
    for (const FieldDefinition& field : module.champs) {
        if (!field.obligatoire) continue;
        if (!summary.empty()) summary += ", ";
        summary += field.libelle;
    }
    if (!summary.empty()) return summary;
    // With no required field, the labels of the first four fields stand in; a module without
    // fields gives "".
    for (std::size_t i = 0; i < module.champs.size() && i < 4; ++i) {
        if (i > 0) summary += ", ";
        summary += module.champs[i].libelle;
    }
    return summary;
}

}  // namespace bativa::core
