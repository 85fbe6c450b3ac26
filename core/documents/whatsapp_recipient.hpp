#pragma once
// The recipient of a WhatsApp message: the digits of a telephone number in international
// form, as a click-to-chat link wants them. Nobody when the number holds no digit: the
// link then lets the user pick the contact in WhatsApp.
#include <cstddef>
#include <string>
#include <string_view>

#include "catalogue/module_definition.hpp"
#include "util/json.hpp"

namespace bativa::core {

// The digits of `number` in international form, or "" when it is no usable number. A
// number written with a leading "+" or "00" is already international (the "00" is
// dropped); any other gets the digits of `calling_code` ("+242") in front unless it
// already starts with them; the rest stays as typed: "06 612 34 56" with "+242" →
// "242066123456", "+237 677 12 34 56" → "237677123456", "00242 06 612 34 56" →
// "242066123456". Fewer than kMinimumRecipientDigits digits in international form (an
// empty field, the calling code alone as the form pre-fills it) is no usable number.
inline constexpr std::size_t kMinimumRecipientDigits = 8;
std::string whatsapp_recipient(std::string_view number, std::string_view calling_code);

// The record's own telephone number: its value of the module's first field whose key
// holds "telephone" or "whatsapp"; "" when the module has none.
std::string record_telephone(const ModuleDefinition& module, const Json& record);

}  // namespace bativa::core
