#pragma once
// Text measurement with the embedded Roboto faces: glyphs from each font's character
// map, widths from its own advance widths (no kerning, so what is measured is drawn).
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "pdf/pdf_types.hpp"
#include "pdf/truetype_font.hpp"

namespace bativa::core::pdf {

// One glyph of a text with the code point it stands for.
struct ShapedGlyph {
    std::uint16_t glyph;
    char32_t code_point;
};

class TextMeasure {
public:
    // Reads the four embedded faces (throws std::logic_error only if the build embedded a broken font).
    TextMeasure();

    const TrueTypeFont& font(FontFace face) const { return m_fonts[static_cast<int>(face)]; }

    // Glyphs of one line of UTF-8 text: tab and line breaks as spaces, other control
    // characters dropped, space characters the font lacks as a plain space, other
    // missing characters as the missing glyph.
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
    std::uint16_t glyph(FontFace face, char32_t code_point) const;

    std::array<TrueTypeFont, kFaceCount> m_fonts;
    mutable std::array<std::vector<std::int32_t>, kFaceCount> m_bmp_cache;  // -1 = not looked up yet
};

}  // namespace bativa::core::pdf
