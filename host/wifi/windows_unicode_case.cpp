// The system's Unicode case tables on Windows (the invariant locale's mappings).
#include <windows.h>

#include "platform/windows_text.hpp"
#include "wifi/unicode_case.hpp"

namespace bativa::wifi::unicode {
namespace {

// The code point as UTF-16 (one or two units); nothing outside Unicode or a surrogate.
std::wstring units_of(char32_t code_point) {
    if (code_point > 0x10FFFF || (code_point >= 0xD800 && code_point <= 0xDFFF)) return {};
    std::string utf8;
    core::append_utf8(utf8, code_point);
    return host::platform::wide_text(utf8);
}

}  // namespace

char32_t simple_lower(char32_t code_point) {
    const std::wstring units = units_of(code_point);
    if (units.empty()) return code_point;
    wchar_t lowered[2] = {};
    const int length = LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_LOWERCASE, units.c_str(),
                                     static_cast<int>(units.size()), lowered, 2, nullptr, nullptr, 0);
    // Only a one-to-one mapping is a simple mapping.
    if (length != static_cast<int>(units.size())) return code_point;
    const std::u32string back = core::decode_utf8(host::platform::utf8_text(std::wstring_view(lowered, length)));
    return back.size() == 1 ? back[0] : code_point;
}

bool is_cased(char32_t code_point) {
    const std::wstring units = units_of(code_point);
    if (units.empty()) return false;
    WORD types[2] = {};
    if (!GetStringTypeW(CT_CTYPE1, units.c_str(), static_cast<int>(units.size()), types)) return false;
    return (types[0] & (C1_UPPER | C1_LOWER)) != 0;
}

}  // namespace bativa::wifi::unicode
