#pragma once
// Text measurement with the embedded Roboto faces: glyphs from each font's character
// map, widths from its own advance widths (no kerning, so what is measured is drawn). A
// character a face lacks comes from the fallback font, so that no text is ever drawn as
// empty boxes.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "pdf/pdf_types.hpp"
#include "pdf/truetype_font.hpp"

namespace bativa::core::pdf {

// One glyph of a text with the code point it stands for, and the font it comes from: the
// face asked for, or the fallback font.
struct ShapedGlyph {
    std::uint16_t glyph;
    char32_t code_point;
    bool fallback = false;
};

class TextMeasure {
public:
    // Reads the four embedded faces and the fallback font (throws std::logic_error only if
    // the build embedded a broken font).
    TextMeasure();

    const TrueTypeFont& font(FontFace face) const { return m_fonts[static_cast<int>(face)]; }
    const TrueTypeFont& fallback() const { return m_fallback; }
    // The font a glyph comes from.
    const TrueTypeFont& font_of(const ShapedGlyph& glyph, FontFace face) const {
        return glyph.fallback ? m_fallback : font(face);
    }

    // Glyphs of one line of UTF-8 text: tab and line breaks as spaces, other control
    // characters and invisible format characters (zero-width spaces and joiners,
    // variation selectors) dropped, space characters the face lacks as a plain space,
    // other characters the face lacks from the fallback font, and a character neither
    // has as the fallback font's replacement character "�".
    std::vector<ShapedGlyph> shape(std::string_view text, FontFace face) const;

    // Width in points of one line of text at `size` points.
    double width(std::string_view text, FontFace face, double size) const;

    // Height above the baseline of the face's ascender, in points.
    double ascent(FontFace face, double size) const;
    // Distance between two baselines: ascender - descender + line gap, in points.
    double line_height(FontFace face, double size) const;

    // Lines of at most max_width points: explicit line breaks kept, words (separated by
    // spaces) kept whole unless one alone is too wide, in which case it is cut between
    // characters. Always at least one line (possibly empty).
    std::vector<std::string> wrap(std::string_view text, FontFace face, double size, double max_width) const;

private:
    ShapedGlyph glyph(FontFace face, char32_t code_point) const;
    // Advance of a code point's glyph in points at `size`.
    double advance(FontFace face, char32_t code_point, double size) const;

    std::array<TrueTypeFont, kFaceCount> m_fonts;
    TrueTypeFont m_fallback;
    // Per face and code point below U+10000: -1 = not looked up yet, else the glyph, with
    // kFromFallback added when it comes from the fallback font.
    mutable std::array<std::vector<std::int32_t>, kFaceCount> m_bmp_cache;
};

}  // namespace bativa::core::pdf
