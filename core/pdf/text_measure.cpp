/*
 * Maps code points to glyphs of the four embedded faces, with a second font for whatever a face
 * lacks, and turns glyph advance widths into points. shape() and wrap() both turn tabs and line
 * breaks into spaces and drop the same invisible characters, then rely on glyph(). glyph() fills a
 * per-face lookup table for code points below U+10000 the first time each is asked for. width()
 * and advance() scale each glyph by the units per em of its own font.
 */
#include "pdf/text_measure.hpp"

#include <stdexcept>

#include "pdf/roboto_fonts.hpp"
#include "util/utf8.hpp"

namespace bativa::core::pdf {
namespace {

// Added to a cached glyph number to mark that it came from the fallback font. Glyph numbers are
// 16-bit, so the flag never collides with a face glyph: fallback glyph 42 is cached as 65578 and
// read back as 42 with fallback set.
constexpr std::int32_t kFromFallback = 0x10000;

// Throws instead of returning an empty optional, so a TextMeasure is never built with a missing
// font.
TrueTypeFont load(std::span<const std::uint8_t> file) {
    auto font = TrueTypeFont::parse(file);
    if (!font) throw std::logic_error("embedded font unreadable");
    return *font;
}

// Code points that glyph() draws as the face's own plain space when the face has none of its own.
// Such a space keeps a face width instead of coming from the fallback font.
bool is_space_character(char32_t cp) {
    return cp == 0x20 || cp == 0xA0 || cp == 0x1680 || (cp >= 0x2000 && cp <= 0x200A) || cp == 0x202F ||
           cp == 0x205F || cp == 0x3000;
}

// Control characters, and the format characters that have no look of their own: zero-width
// space and joiners, direction marks, word joiner, variation selectors (an emoji's U+FE0F),
// byte order mark, tags.
bool is_invisible(char32_t cp) {
    // Callers turn tab and line breaks into spaces before this check, so those characters are kept
    // even though they are below 0x20.
    return cp < 0x20 || (cp >= 0x7F && cp < 0xA0) || (cp >= 0x200B && cp <= 0x200F) ||
           (cp >= 0x2060 && cp <= 0x2064) || (cp >= 0xFE00 && cp <= 0xFE0F) || cp == 0xFEFF ||
           (cp >= 0xE0000 && cp <= 0xE01EF);
}

}  // namespace

// The array order must match the enum's integer values, since font() and m_bmp_cache index by
// casting the face to int.
TextMeasure::TextMeasure()
    : m_fonts{load(roboto_font_file(FontFace::Regular)), load(roboto_font_file(FontFace::Medium)),
              load(roboto_font_file(FontFace::Italic)), load(roboto_font_file(FontFace::MediumItalic))},
      m_fallback(load(fallback_font_file())) {}

ShapedGlyph TextMeasure::glyph(FontFace face, char32_t cp) const {
    const int f = static_cast<int>(face);
    auto& cache = m_bmp_cache[f];
    if (cp < 0x10000) {
        // Allocated on the first lookup below U+10000, with 65536 entries per face. m_bmp_cache is
        // mutable so that const callers can fill it.
        if (cache.empty()) cache.assign(0x10000, -1);
        // A cache hit skips both character maps. The low 16 bits are the glyph, and a value at or
        // above kFromFallback marks the fallback font.
        if (const std::int32_t known = cache[cp]; known >= 0)
            return {static_cast<std::uint16_t>(known & 0xFFFF), cp, known >= kFromFallback};
    }
    ShapedGlyph found{m_fonts[f].glyph_for(cp), cp, false};
    if (found.glyph == 0 && is_space_character(cp)) found.glyph = m_fonts[f].glyph_for(U' ');
    if (found.glyph == 0) {
        found.fallback = true;
        found.glyph = m_fallback.glyph_for(cp);
        // When neither font maps the code point, the fallback font's replacement glyph is drawn,
        // while code_point keeps the original value.
        if (found.glyph == 0) found.glyph = m_fallback.glyph_for(kReplacementCharacter);
    }
    // Only code points below U+10000 are cached; higher ones go through the character maps on
    // every call.
    if (cp < 0x10000) cache[cp] = found.glyph + (found.fallback ? kFromFallback : 0);
    return found;
}

double TextMeasure::advance(FontFace face, char32_t cp, double size) const {
    const ShapedGlyph g = glyph(face, cp);
    const TrueTypeFont& f = font_of(g, face);
    // Font units scaled to points: an advance of 1200 units at 10 points in a 2048-unit em gives
    // 5.859375.
    return f.advance(g.glyph) * size / f.units_per_em();
}

std::vector<ShapedGlyph> TextMeasure::shape(std::string_view text, FontFace face) const {
    std::vector<ShapedGlyph> out;
    out.reserve(text.size());
    for (char32_t cp : decode_utf8(text)) {
        if (cp == '\t' || cp == '\n' || cp == '\r') cp = ' ';
        if (is_invisible(cp)) continue;
        out.push_back(glyph(face, cp));
    }
    return out;
}

double TextMeasure::width(std::string_view text, FontFace face, double size) const {
    std::uint64_t face_units = 0;
    std::uint64_t fallback_units = 0;
    // Integer units are summed per font and scaled once at the end, because the face and the
    // fallback font may have different units per em.
    for (const auto& g : shape(text, face))
        (g.fallback ? fallback_units : face_units) += font_of(g, face).advance(g.glyph);
    return static_cast<double>(face_units) * size / font(face).units_per_em() +
           static_cast<double>(fallback_units) * size / m_fallback.units_per_em();
}

double TextMeasure::ascent(FontFace face, double size) const {
    const TrueTypeFont& f = font(face);
    return f.ascender() * size / f.units_per_em();
}

double TextMeasure::line_height(FontFace face, double size) const {
    const TrueTypeFont& f = font(face);
    return (f.ascender() - f.descender() + f.line_gap()) * size / f.units_per_em();
}

std::vector<std::string> TextMeasure::wrap(std::string_view text, FontFace face, double size,
                                           double max_width) const {
    // Each character goes through glyph(), so a fallback character is measured in the fallback
    // font.
    auto advance = [&](char32_t cp) { return this->advance(face, cp, size); };
    const double space = advance(U' ');
    std::vector<std::string> lines;
    const std::u32string all = decode_utf8(text);
    std::size_t start = 0;
    // The loop runs while start <= size, so empty text or text ending in a line break still yields
    // a final empty paragraph.
    while (start <= all.size()) {
        std::size_t end = all.find(U'\n', start);
        if (end == std::u32string::npos) end = all.size();
        std::u32string paragraph = all.substr(start, end - start);
        start = end + 1;
        for (char32_t& cp : paragraph)
            if (cp == U'\t' || cp == U'\r') cp = U' ';
        std::erase_if(paragraph, is_invisible);
        // A width that is zero, negative or NaN turns wrapping off: each paragraph becomes one
        // line, spaces included.
        if (!(max_width > 0)) {
            lines.push_back(encode_utf8(paragraph));
            continue;
        }
        std::u32string line;
        double line_width = 0;
        bool placed_any = false;
        std::size_t i = 0;
        while (i < paragraph.size()) {
            // Runs of spaces, and leading or trailing ones, are skipped, and words are rejoined
            // with exactly one space. For example, "béton   béton" becomes "béton béton".
            if (paragraph[i] == U' ') {
                ++i;
                continue;
            }
            std::size_t j = i;
            double word_width = 0;
            while (j < paragraph.size() && paragraph[j] != U' ') word_width += advance(paragraph[j++]);
            std::u32string word = paragraph.substr(i, j - i);
            i = j;
            // A word that fits exactly still joins the line, since the test is <=.
            if (!line.empty() && line_width + space + word_width <= max_width) {
                line += U' ';
                line += word;
                line_width += space + word_width;
                continue;
            }
            if (!line.empty()) {
                lines.push_back(encode_utf8(line));
                line.clear();
                line_width = 0;
            }
            // Reached with an empty line: either this is the paragraph's first word, or the
            // previous line was just flushed.
            if (word_width <= max_width) {
                line = word;
                line_width = word_width;
                placed_any = true;
                continue;
            }
            // A word wider than the line: cut it between characters.
            for (char32_t cp : word) {
                const double w = advance(cp);
                if (!line.empty() && line_width + w > max_width) {
                    lines.push_back(encode_utf8(line));
                    line.clear();
                    line_width = 0;
                }
                line += cp;
                line_width += w;
            }
            placed_any = true;
        }
        // An empty or all-space paragraph places nothing and still gives one empty line, which
        // keeps the blank lines between consecutive line breaks.
        if (!line.empty() || !placed_any) lines.push_back(encode_utf8(line));
    }
    return lines;
}

}  // namespace bativa::core::pdf
