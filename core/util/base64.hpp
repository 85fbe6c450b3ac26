#pragma once
// Base64 with the standard alphabet (A–Z, a–z, 0–9, "+", "/"): padded encoding and
// the lenient decoding used when the page hands file contents to the host.
#include <optional>
#include <string>
#include <string_view>

namespace bativa::core {

// The refusal of base64_decode_lenient, as the host command reports it.
inline constexpr std::string_view kBase64InvalidCharacter = "Caractère base64 invalide";

// Any bytes (0..n) → 4 × ceil(n / 3) characters, padded with "=".
std::string base64_encode(std::string_view bytes);

// Lenient decoding: space, tab, line feed, form feed and carriage return are skipped;
// reading stops at the first "=" (whatever follows is ignored); every other character
// outside the alphabet before that point refuses the whole text (nothing returned);
// leftover bits that do not fill a byte are dropped. Never throws.
std::optional<std::string> base64_decode_lenient(std::string_view text);

}  // namespace bativa::core
