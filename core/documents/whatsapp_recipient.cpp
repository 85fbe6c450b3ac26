/*
 * Turns a typed number into the digits of a click-to-chat recipient. Non-digits are dropped, an
 * international prefix is recognised or else the calling code is added, and a result that is too
 * short means nobody. record_telephone finds a record's number by field key.
 */
#include "documents/whatsapp_recipient.hpp"

#include "util/value.hpp"

namespace bativa::core {
namespace {

std::string digits_of(std::string_view text) {
    std::string digits;
    for (const char c : text)
        if (c >= '0' && c <= '9') digits += c;
    return digits;
}

// The digits of `number` in international form, however short.
std::string international_digits(std::string_view number, std::string_view calling_code) {
    const std::string digits = digits_of(number);
    // A leading '+' after trimming marks the number as international: "+237 677 12 34 56" →
    // "237677123456".
    if (digits.empty() || trim_js(number).starts_with('+')) return digits;
    if (digits.starts_with("00")) return digits.substr(2);
    const std::string prefix = digits_of(calling_code);
    // Digits already starting with the code's digits are kept as typed: "242 06 612 34 56" stays
    // "242066123456".
    if (digits.starts_with(prefix)) return digits;
    return prefix + digits;
}

}  // namespace

std::string whatsapp_recipient(std::string_view number, std::string_view calling_code) {
    std::string digits = international_digits(number, calling_code);
    // Checked after the prefix is added: "+242 " alone gives "242", three digits, so nobody.
    if (digits.size() < kMinimumRecipientDigits) return {};
    return digits;
}

std::string record_telephone(const ModuleDefinition& module, const Json& record) {
    if (!record.is_object()) return {};
    for (const FieldDefinition& field : module.champs) {
        if (field.cle.find("telephone") == std::string::npos && field.cle.find("whatsapp") == std::string::npos)
            continue;
        const auto found = record.find(field.cle);
        // Only the first matching field counts; if the record lacks it, later matching fields are
        // not tried. A number value comes back as its text.
        return found == record.end() ? std::string() : value_text(*found);
    }
    return {};
}

}  // namespace bativa::core
