#pragma once
// The system's Unicode case tables, one implementation per platform
// (posix_unicode_case.cpp reads the C library's under a UTF-8 locale).
namespace bativa::wifi::unicode {

// The simple lower-case mapping of a code point (itself when it has none).
char32_t simple_lower(char32_t code_point);

// True for a code point that is an upper-case or lower-case letter.
bool is_cased(char32_t code_point);

}  // namespace bativa::wifi::unicode
