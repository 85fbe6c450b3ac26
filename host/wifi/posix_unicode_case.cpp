// The C library's Unicode case tables under its built-in UTF-8 locale; the core's
// Latin table when the system has no such locale.
#include <locale.h>
#include <wctype.h>

#include "util/utf8.hpp"
#include "wifi/unicode_case.hpp"

namespace bativa::wifi::unicode {
namespace {

// Created once and never freed, so that it outlives every thread.
locale_t utf8_locale() {
    static const locale_t locale = [] {
        locale_t made = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
        if (made == static_cast<locale_t>(nullptr)) {
            made = newlocale(LC_CTYPE_MASK, "C.utf8", static_cast<locale_t>(nullptr));
        }
        return made;
    }();
    return locale;
}

}  // namespace

char32_t simple_lower(char32_t code_point) {
    const locale_t locale = utf8_locale();
    if (locale == static_cast<locale_t>(nullptr) || code_point > 0x10FFFF) return core::to_lower(code_point);
    return static_cast<char32_t>(towlower_l(static_cast<wint_t>(code_point), locale));
}

bool is_cased(char32_t code_point) {
    const locale_t locale = utf8_locale();
    if (locale == static_cast<locale_t>(nullptr) || code_point > 0x10FFFF) {
        return core::to_lower(code_point) != core::to_upper(code_point);
    }
    const auto c = static_cast<wint_t>(code_point);
    return iswupper_l(c, locale) || iswlower_l(c, locale);
}

}  // namespace bativa::wifi::unicode
