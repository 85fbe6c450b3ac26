#include <string>

#include "catalogue/catalogue.hpp"
#include "util/value.hpp"

namespace bativa::core {
namespace {

// `text` with ASCII capitals and the accented capitals of French (À to Þ except ×, Œ, Ÿ)
// in lower case; every other byte is kept as is.
std::string lower_case_french(std::string text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 'A' && c <= 'Z') {
            text[i] = static_cast<char>(c + ('a' - 'A'));
            continue;
        }
        if (i + 1 >= text.size()) continue;
        const auto next = static_cast<unsigned char>(text[i + 1]);
        if (c == 0xC3 && next >= 0x80 && next <= 0x9E && next != 0x97) {  // À..Þ, not ×
            text[i + 1] = static_cast<char>(next + 0x20);
            ++i;
        } else if (c == 0xC5 && next == 0x92) {  // Œ → œ
            text[i + 1] = static_cast<char>(0x93);
            ++i;
        } else if (c == 0xC5 && next == 0xB8) {  // Ÿ → ÿ
            text[i] = static_cast<char>(0xC3);
            text[i + 1] = static_cast<char>(0xBF);
            ++i;
        }
    }
    return text;
}

std::string field_text(const Json& record, const std::string& field) {
    const auto it = record.find(field);
    return it == record.end() ? std::string() : value_text(*it);
}

bool holds(const RecordCondition& condition, const Json& record) {
    const std::string text = field_text(record, condition.field);
    switch (condition.op) {
        case RecordCondition::Op::Equals: return text == condition.value;
        case RecordCondition::Op::NotEquals: return text != condition.value;
        case RecordCondition::Op::LowerContains:
            return lower_case_french(text).find(condition.value) != std::string::npos;
        case RecordCondition::Op::LowerNotContains:
            return lower_case_french(text).find(condition.value) == std::string::npos;
    }
    return false;
}

double field_number(const Json& record, const std::string& field) {
    const auto it = record.find(field);
    return it == record.end() ? 0 : number_or_zero(*it);
}

}  // namespace

double evaluate_indicator(const IndicatorDefinition& indicator, const Json& records) {
    if (!records.is_array()) return 0;
    double result = 0;
    for (const Json& record : records) {
        if (!record.is_object()) continue;
        bool qualifies = true;
        for (const RecordCondition& condition : indicator.conditions)
            qualifies = qualifies && holds(condition, record);
        if (!qualifies) continue;
        switch (indicator.kind) {
            case IndicatorDefinition::Kind::Count: result += 1; break;
            case IndicatorDefinition::Kind::Sum: result += field_number(record, indicator.field); break;
            case IndicatorDefinition::Kind::SignedSum: {
                const double amount = field_number(record, indicator.field);
                result += holds(indicator.sign, record) ? amount : -amount;
                break;
            }
        }
    }
    return result;
}

}  // namespace bativa::core
