#include "pdf/text_measure.hpp"

#include <stdexcept>

#include "pdf/roboto_fonts.hpp"
#include "util/utf8.hpp"

namespace bativa::core::pdf {
namespace {

TrueTypeFont load(FontFace face) {
    auto font = TrueTypeFont::parse(roboto_font_file(face));
    if (!font) throw std::logic_error("embedded Roboto font unreadable");
    return *font;
}

bool is_space_character(char32_t cp) {
    return cp == 0x20 || cp == 0xA0 || cp == 0x1680 || (cp >= 0x2000 && cp <= 0x200A) || cp == 0x202F ||
           cp == 0x205F || cp == 0x3000;
}

}  // namespace

TextMeasure::TextMeasure()
    : m_fonts{load(FontFace::Regular), load(FontFace::Medium), load(FontFace::Italic),
              load(FontFace::MediumItalic)} {}

std::uint16_t TextMeasure::glyph(FontFace face, char32_t cp) const {
    const int f = static_cast<int>(face);
    auto& cache = m_bmp_cache[f];
    if (cp < 0x10000) {
        if (cache.empty()) cache.assign(0x10000, -1);
        if (cache[cp] >= 0) return static_cast<std::uint16_t>(cache[cp]);
    }
    std::uint16_t g = m_fonts[f].glyph_for(cp);
    if (g == 0 && is_space_character(cp)) g = m_fonts[f].glyph_for(U' ');
    if (cp < 0x10000) cache[cp] = g;
    return g;
}

std::vector<ShapedGlyph> TextMeasure::shape(std::string_view text, FontFace face) const {
    std::vector<ShapedGlyph> out;
    out.reserve(text.size());
    for (char32_t cp : decode_utf8(text)) {
        if (cp == '\t' || cp == '\n' || cp == '\r') cp = ' ';
        if (cp < 0x20 || (cp >= 0x7F && cp < 0xA0)) continue;
        out.push_back({glyph(face, cp), cp});
    }
    return out;
}

double TextMeasure::width(std::string_view text, FontFace face, double size) const {
    const TrueTypeFont& f = font(face);
    std::uint64_t units = 0;
    for (const auto& g : shape(text, face)) units += f.advance(g.glyph);
    return static_cast<double>(units) * size / f.units_per_em();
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
    const TrueTypeFont& f = font(face);
    const double scale = size / f.units_per_em();
    auto advance = [&](char32_t cp) { return f.advance(glyph(face, cp)) * scale; };
    const double space = advance(U' ');
    std::vector<std::string> lines;
    const std::u32string all = decode_utf8(text);
    std::size_t start = 0;
    while (start <= all.size()) {
        std::size_t end = all.find(U'\n', start);
        if (end == std::u32string::npos) end = all.size();
        std::u32string paragraph = all.substr(start, end - start);
        start = end + 1;
        for (char32_t& cp : paragraph)
            if (cp == U'\t' || cp == U'\r') cp = U' ';
        std::erase_if(paragraph, [](char32_t cp) { return cp < 0x20 || (cp >= 0x7F && cp < 0xA0); });
        if (!(max_width > 0)) {
            lines.push_back(encode_utf8(paragraph));
            continue;
        }
        std::u32string line;
        double line_width = 0;
        bool placed_any = false;
        std::size_t i = 0;
        while (i < paragraph.size()) {
            if (paragraph[i] == U' ') {
                ++i;
                continue;
            }
            std::size_t j = i;
            double word_width = 0;
            while (j < paragraph.size() && paragraph[j] != U' ') word_width += advance(paragraph[j++]);
            std::u32string word = paragraph.substr(i, j - i);
            i = j;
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
        if (!line.empty() || !placed_any) lines.push_back(encode_utf8(line));
    }
    return lines;
}

}  // namespace bativa::core::pdf
