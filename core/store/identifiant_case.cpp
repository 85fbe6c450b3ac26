#include "store/identifiant_case.hpp"

#include <cstdint>

#include "util/utf8.hpp"

namespace bativa::core {
namespace {

// The lower-case code point of a Latin upper-case letter, or the point itself.
std::uint32_t lower_latin(std::uint32_t cp) {
    return static_cast<std::uint32_t>(to_lower(static_cast<char32_t>(cp)));
}

void append_two_byte(std::string& out, std::uint32_t cp) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
}

}  // namespace

std::string identifiant_lower(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 1);
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            out += static_cast<char>(lower_latin(c));
            ++i;
            continue;
        }
        // Two-byte sequences cover U+0080..U+07FF, where the Latin letters lie.
        const bool two_byte = c >= 0xC2 && c <= 0xDF && i + 1 < text.size() &&
                              (static_cast<unsigned char>(text[i + 1]) & 0xC0) == 0x80;
        if (!two_byte) {
            out += text[i++];
            continue;
        }
        const std::uint32_t cp = ((c & 0x1Fu) << 6) | (static_cast<unsigned char>(text[i + 1]) & 0x3Fu);
        i += 2;
        if (cp == 0x130) {  // İ lower-cases to i followed by a combining dot above
            out += "i\xCC\x87";
            continue;
        }
        append_two_byte(out, lower_latin(cp));
    }
    return out;
}

bool same_identifiant(std::string_view a, std::string_view b) {
    return identifiant_lower(a) == identifiant_lower(b);
}

}  // namespace bativa::core
