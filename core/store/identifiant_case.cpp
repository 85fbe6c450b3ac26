#include "store/identifiant_case.hpp"

#include <cstdint>

namespace bativa::core {
namespace {

// The lower-case code point of a Latin upper-case letter, or the point itself.
std::uint32_t lower_latin(std::uint32_t cp) {
    if (cp >= 'A' && cp <= 'Z') return cp + 32;
    if (cp >= 0xC0 && cp <= 0xDE && cp != 0xD7) return cp + 0x20;
    if (cp == 0x178) return 0xFF;
    const bool even_pairs = (cp >= 0x100 && cp <= 0x137) || (cp >= 0x14A && cp <= 0x177);
    const bool odd_pairs = (cp >= 0x139 && cp <= 0x148) || (cp >= 0x179 && cp <= 0x17E);
    if ((even_pairs && cp % 2 == 0 && cp != 0x130) || (odd_pairs && cp % 2 == 1)) return cp + 1;
    return cp;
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
