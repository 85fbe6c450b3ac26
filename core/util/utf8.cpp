/*
 * Decodes UTF-8 one character at a time, turning each invalid sequence into U+FFFD over the bytes
 * it validly began, and builds every text transform on top of that. The Utf8Chars iterator walks
 * the offsets from decode_utf8_at. Case mapping, accent removal, re-validation and the length
 * counts then re-encode the decoded code points through append_utf8, or count them. Because the
 * iterator advances by each character's byte size, invalid bytes are consumed rather than skipped
 * or causing a crash.
 */
#include "util/utf8.hpp"

namespace bativa::core {
namespace {

// Base letters of U+00C0–U+00FF, one per code point, a row of sixteen per line;
// '*' marks the two-letter ones, '.' the code points kept as they are.
constexpr std::string_view kLatin1Base =
    "AAAAAA*CEEEEIIII"
    "DNOOOOO.OUUUUY.*"
    "aaaaaa*ceeeeiiii"
    "dnooooo.ouuuuy.y";
static_assert(kLatin1Base.size() == 0x40);

// Base letters of U+0100–U+017F, as above.
constexpr std::string_view kLatinExtendedABase =
    "AaAaAaCcCcCcCcDd"
    "DdEeEeEeEeEeGgGg"
    "GgGgHhHhIiIiIiIi"
    "Ii**JjKkkLlLlLlL"
    "lLlNnNnNnnNnOoOo"
    "Oo**RrRrRrSsSsSs"
    "SsTtTtTtUuUuUuUu"
    "UuUuWwYyYZzZzZzs";
static_assert(kLatinExtendedABase.size() == 0x80);

}  // namespace

Utf8Char decode_utf8_at(std::string_view text, std::size_t offset) {
    // Past the end, byte(k) gives 0x100, which is outside every allowed continuation range, so a
    // truncated sequence ends as U+FFFD over the bytes present.
    auto byte = [&](std::size_t k) -> unsigned {
        return offset + k < text.size() ? static_cast<unsigned char>(text[offset + k]) : 0x100u;
    };
    const unsigned lead = byte(0);
    if (lead < 0x80) return {lead, offset, 1};
    std::size_t length = 0;
    char32_t code_point = 0;
    unsigned low = 0x80, high = 0xBF;  // allowed range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code_point = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code_point = lead & 0x0F;
        if (lead == 0xE0) low = 0xA0;   // no overlong forms
        if (lead == 0xED) high = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code_point = lead & 0x07;
        if (lead == 0xF0) low = 0x90;   // no overlong forms
        if (lead == 0xF4) high = 0x8F;  // nothing above U+10FFFF
    } else {
        return {kReplacementCharacter, offset, 1};
    }
    for (std::size_t k = 1; k < length; ++k) {
        const unsigned next = byte(k);
        // Size k covers only the lead and the continuation bytes that passed. For example,
        // "\xE2\x82x" stops at k = 2, giving U+FFFD over two bytes, then 'x'.
        if (next < low || next > high) return {kReplacementCharacter, offset, k};
        code_point = (code_point << 6) | (next & 0x3F);
        // The narrowed range applies only to the second byte; later bytes accept any continuation
        // byte.
        low = 0x80;
        high = 0xBF;
    }
    return {code_point, offset, length};
}

void append_utf8(std::string& out, char32_t code_point) {
    if ((code_point >= 0xD800 && code_point <= 0xDFFF) || code_point > 0x10FFFF)
        code_point = kReplacementCharacter;
    if (code_point < 0x80) {
        out += static_cast<char>(code_point);
    } else if (code_point < 0x800) {
        out += static_cast<char>(0xC0 | (code_point >> 6));
        out += static_cast<char>(0x80 | (code_point & 0x3F));
    } else if (code_point < 0x10000) {
        out += static_cast<char>(0xE0 | (code_point >> 12));
        out += static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code_point & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code_point >> 18));
        out += static_cast<char>(0x80 | ((code_point >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code_point & 0x3F));
    }
}

std::u32string decode_utf8(std::string_view text) {
    std::u32string out;
    // One code point per byte is the most a text can decode to.
    out.reserve(text.size());
    for (const Utf8Char& c : Utf8Chars(text)) out += c.code_point;
    return out;
}

std::string encode_utf8(std::u32string_view code_points) {
    std::string out;
    out.reserve(code_points.size());
    for (const char32_t c : code_points) append_utf8(out, c);
    return out;
}

std::string valid_utf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const Utf8Char& c : Utf8Chars(text)) append_utf8(out, c.code_point);
    return out;
}

// At or past the end, nothing is decoded and only the offset is set. That offset is all operator==
// compares, so Iterator(text, text.size()) is the end.
Utf8Chars::Iterator::Iterator(std::string_view text, std::size_t offset) : m_text(text) {
    m_char.offset = offset;
    if (offset < text.size()) m_char = decode_utf8_at(text, offset);
}

Utf8Chars::Iterator& Utf8Chars::Iterator::operator++() {
    *this = Iterator(m_text, m_char.offset + m_char.size);
    return *this;
}

// Latin Extended-A pairs alternate. In 0x100–0x12F, 0x132–0x137 and 0x14A–0x177 the even code
// point is upper case; in 0x139–0x148 and 0x179–0x17E the odd one is. For example, Ā 0x100 → ā
// 0x101 and Ĺ 0x139 → ĺ 0x13A.
char32_t to_lower(char32_t c) {
    if (c >= 'A' && c <= 'Z') return c + 0x20;
    if (c < 0xC0) return c;
    // Latin-1 capitals 0xC0–0xDE map by adding 0x20. ß at 0xDF lies past this range and falls
    // through unchanged.
    if (c <= 0xDE) return c == 0xD7 ? c : c + 0x20;  // × has no case
    if (c == 0x178) return 0xFF;                     // Ÿ
    if ((c >= 0x100 && c <= 0x12F) || (c >= 0x132 && c <= 0x137) || (c >= 0x14A && c <= 0x177))
        return (c % 2 == 0) ? c + 1 : c;
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return (c % 2 == 1) ? c + 1 : c;
    return c;
}

char32_t to_upper(char32_t c) {
    if (c >= 'a' && c <= 'z') return c - 0x20;
    // ß (0xDF) is below 0xE0, so it stays unchanged.
    if (c < 0xE0) return c;
    if (c <= 0xFE) return c == 0xF7 ? c : c - 0x20;  // ÷ has no case
    if (c == 0xFF) return 0x178;                     // ÿ
    if (c == 0x131) return 'I';                      // dotless ı
    if (c == 0x17F) return 'S';                      // long ſ
    if ((c >= 0x100 && c <= 0x12F) || (c >= 0x132 && c <= 0x137) || (c >= 0x14A && c <= 0x177))
        return (c % 2 == 1) ? c - 1 : c;
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return (c % 2 == 0) ? c - 1 : c;
    return c;
}

std::string to_lower(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const Utf8Char& c : Utf8Chars(text)) append_utf8(out, to_lower(c.code_point));
    return out;
}

std::string to_upper(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const Utf8Char& c : Utf8Chars(text)) append_utf8(out, to_upper(c.code_point));
    return out;
}

// Only the first character is decoded and re-encoded. The rest is appended as raw bytes, so
// invalid bytes after the first character are not replaced.
std::string capitalise_first(std::string_view text) {
    if (text.empty()) return {};
    const Utf8Char first = decode_utf8_at(text, 0);
    std::string out;
    append_utf8(out, to_upper(first.code_point));
    // first.size skips exactly the decoded bytes, including the bytes of a U+FFFD sequence.
    out.append(text.substr(first.size));
    return out;
}

std::string remove_accents(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const Utf8Char& ch : Utf8Chars(text)) {
        const char32_t c = ch.code_point;
        if (c >= 0x300 && c <= 0x36F) continue;  // combining marks
        char base = 0;
        // Table values: 0 outside both ranges, '.' for code points kept as they are, '*' for
        // ligatures expanded below, and otherwise the single ASCII base letter.
        if (c >= 0xC0 && c <= 0xFF) base = kLatin1Base[c - 0xC0];
        if (c >= 0x100 && c <= 0x17F) base = kLatinExtendedABase[c - 0x100];
        if (base == 0 || base == '.') {
            append_utf8(out, c);
        } else if (base != '*') {
            out += base;
        } else if (c == 0xC6 || c == 0xE6) {  // Æ æ
            out += c == 0xC6 ? "AE" : "ae";
        } else if (c == 0xDF) {  // ß
            out += "ss";
        } else if (c == 0x132 || c == 0x133) {  // Ĳ ĳ
            out += c == 0x132 ? "IJ" : "ij";
        } else {  // Œ œ
            out += c == 0x152 ? "OE" : "oe";
        }
    }
    return out;
}

bool is_js_white_space(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
           c == 0x3000 || c == 0xFEFF;
}

std::size_t utf16_length(std::string_view text) {
    std::size_t length = 0;
    // Each U+FFFD from an invalid sequence counts as one unit.
    for (const Utf8Char& c : Utf8Chars(text)) length += c.code_point > 0xFFFF ? 2 : 1;
    return length;
}

std::size_t utf16_length(std::u32string_view code_points) {
    std::size_t length = 0;
    for (const char32_t c : code_points) length += c > 0xFFFF ? 2 : 1;
    return length;
}

std::size_t code_point_count(std::string_view text) {
    std::size_t count = 0;
    for ([[maybe_unused]] const Utf8Char& c : Utf8Chars(text)) ++count;
    return count;
}

std::string first_code_points(std::string_view text, std::size_t count) {
    std::size_t taken = 0;
    for (const Utf8Char& ch : Utf8Chars(text)) {
        // Returns the bytes before the (count + 1)th character, so invalid sequences inside the
        // prefix stay as raw bytes. A count of 0 gives "".
        if (taken == count) return std::string(text.substr(0, ch.offset));
        ++taken;
    }
    return std::string(text);
}

}  // namespace bativa::core
