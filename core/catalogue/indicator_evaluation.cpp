/*
 * Folds an array of JSON records into one indicator value. evaluate_indicator keeps the records
 * that pass every condition, tested by holds against the field's text. It then counts them or adds
 * up a field read by field_number, with a per-record sign for SignedSum.
 */
#include <string>

#include "catalogue/catalogue.hpp"
#include "util/utf8.hpp"
#include "util/value.hpp"

namespace bativa::core {
namespace {

// A record without the key yields "", so a condition on an absent field compares the empty text.
std::string field_text(const Json& record, const std::string& field) {
    const auto it = record.find(field);
    return it == record.end() ? std::string() : value_text(*it);
}

bool holds(const RecordCondition& condition, const Json& record) {
    const std::string text = field_text(record, condition.field);
    switch (condition.op) {
        case RecordCondition::Op::Equals: return text == condition.value;
        case RecordCondition::Op::NotEquals: return text != condition.value;
        case RecordCondition::Op::LowerEquals: return to_lower(text) == condition.value;
        case RecordCondition::Op::LowerNotEquals: return to_lower(text) != condition.value;
    }
    return false;
}

double field_number(const Json& record, const std::string& field) {
    const auto it = record.find(field);
    return it == record.end() ? 0 : number_or_zero(*it);
}

}  // namespace

double evaluate_indicator(const IndicatorDefinition& indicator, const Json& records) {
    // Any non-array input, null included, gives 0 instead of failing.
    if (!records.is_array()) return 0;
    double result = 0;
    for (const Json& record : records) {
        // Elements that are not objects are skipped, neither counted nor summed.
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
                // E.g. one record of 500 where the sign holds and one of 200 where it does not
                // give 500 − 200 = 300.
                result += holds(indicator.sign, record) ? amount : -amount;
                break;
            }
        }
    }
    return result;
}

}  // namespace bativa::core
