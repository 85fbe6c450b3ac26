/*
 * Upper-cases UTF-8 text by decoding it to code points, mapping each one through a chain of ranges
 * and single cases, then encoding the result again. Four characters expand to two capitals before
 * that mapping. Any code point outside the listed ranges passes unchanged.
 */
#include "documents/text_case.hpp"

#include "util/utf8.hpp"

namespace bativa::core {
namespace {

// In the paired blocks, parity tells lower case from upper: where capitals are even, an odd code
// point drops by one (ā 0x101 → Ā 0x100) and capitals map to themselves.
char32_t upper(char32_t c) {
    if (c >= U'a' && c <= U'z') return c - 32;
    if (c == 0xB5) return 0x39C;                                    // micro sign
    // Latin-1 lower-case letters sit 32 above their capitals (é 0xE9 → 0xC9); 0xF7 is the division
    // sign and is left alone.
    if ((c >= 0xE0 && c <= 0xFE) && c != 0xF7) return c - 32;       // à … þ
    if (c == 0xFF) return 0x178;                                    // ÿ
    if (c == 0x131) return U'I';                                    // dotless i
    if (c >= 0x100 && c <= 0x137) return (c % 2 == 1) ? c - 1 : c;  // Ā … ķ
    // Here the capitals are odd, so an even code point drops by one: ĺ 0x13A → 0x139.
    if (c >= 0x139 && c <= 0x148) return (c % 2 == 0) ? c - 1 : c;  // Ĺ … ň
    if (c >= 0x14A && c <= 0x177) return (c % 2 == 1) ? c - 1 : c;  // Ŋ … ŷ (ŋ, œ)
    if (c >= 0x179 && c <= 0x17E) return (c % 2 == 0) ? c - 1 : c;  // Ź … ž
    if (c == 0x17F) return U'S';                                    // long s
    if (c == 0x180) return 0x243;
    if (c >= 0x1CD && c <= 0x1DC) return (c % 2 == 0) ? c - 1 : c;  // Ǎ … ǜ
    if (c >= 0x1DE && c <= 0x1EF) return (c % 2 == 1) ? c - 1 : c;
    if (c >= 0x1F8 && c <= 0x21F) return (c % 2 == 1) ? c - 1 : c;
    if (c == 0x253) return 0x181;                               // ɓ
    if (c == 0x254) return 0x186;                               // ɔ
    if (c == 0x257) return 0x18A;                               // ɗ
    if (c == 0x25B) return 0x190;                               // ɛ
    if (c == 0x272) return 0x19D;                               // ɲ
    // Greek lower-case letters sit 32 above their capitals (α 0x3B1 → 0x391); final sigma is
    // excluded and is sent to Σ on the next line.
    if (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2) return c - 32;  // α … ω
    if (c == 0x3C2) return 0x3A3;                               // final sigma
    if (c == 0x3AC) return 0x386;
    if (c >= 0x3AD && c <= 0x3AF) return c - 37;
    if (c == 0x3CC) return 0x38C;
    if (c == 0x3CD || c == 0x3CE) return c - 63;
    if (c >= 0x430 && c <= 0x44F) return c - 32;  // а … я
    // This Cyrillic block sits 80 above its capitals: ё 0x451 → 0x401.
    if (c >= 0x450 && c <= 0x45F) return c - 80;  // ѐ … џ
    if (c >= 0x460 && c <= 0x481) return (c % 2 == 1) ? c - 1 : c;
    if (c >= 0x48A && c <= 0x4BF) return (c % 2 == 1) ? c - 1 : c;
    if (c >= 0x4D0 && c <= 0x52F) return (c % 2 == 1) ? c - 1 : c;
    if (c >= 0x1E00 && c <= 0x1E95) return (c % 2 == 1) ? c - 1 : c;  // Latin extended additional
    if (c >= 0x1EA0 && c <= 0x1EFF) return (c % 2 == 1) ? c - 1 : c;
    return c;
}

}  // namespace

std::string upper_case(std::string_view text) {
    std::u32string out;
    for (char32_t c : decode_utf8(text)) {
        // ß becomes two letters, so the output can be longer than the input; it is handled here
        // because upper() returns only one code point.
        if (c == 0xDF) {  // ß
            out += U"SS";
            continue;
        }
        if (c == 0xFB00) {  // ﬀ and the other Latin ligatures spelt out
            out += U"FF";
            continue;
        }
        if (c == 0xFB01) {
            out += U"FI";
            continue;
        }
        if (c == 0xFB02) {
            out += U"FL";
            continue;
        }
        out.push_back(upper(c));
    }
    // Invalid input bytes were decoded as U+FFFD and come out as EF BF BD.
    return encode_utf8(out);
}

}  // namespace bativa::core
