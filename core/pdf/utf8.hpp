#pragma once
// UTF-8 decoding and encoding that never fails.
#include <string>
#include <string_view>

namespace bativa::core::pdf {

// The code points of a UTF-8 text; each invalid, overlong, surrogate or truncated
// sequence gives one U+FFFD.
std::u32string decode_utf8(std::string_view text);

// Appends one code point (0 to 0x10FFFF; others and surrogates become U+FFFD).
void append_utf8(std::string& out, char32_t code_point);

// The UTF-8 text of code points.
std::string encode_utf8(std::u32string_view code_points);

}  // namespace bativa::core::pdf
