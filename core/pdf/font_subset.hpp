#pragma once
// A TrueType subset holding only the glyphs a document uses, renumbered in order of
// first use (glyph 0, the missing glyph, stays 0).
#include <cstdint>
#include <string>
#include <vector>

#include "pdf/truetype_font.hpp"

namespace bativa::core::pdf {

class FontSubset {
public:
    explicit FontSubset(const TrueTypeFont& font);

    // New number of a glyph of the font, adding it (and the glyphs it is built from)
    // on first use; `code_point` is remembered as its text when it is the first one.
    std::uint16_t use(std::uint16_t glyph, char32_t code_point = 0);

    // Glyphs in the subset (at least 1).
    std::size_t size() const { return m_originals.size(); }
    // Original glyph of each new number.
    const std::vector<std::uint16_t>& originals() const { return m_originals; }
    // Text of each new number (0 when it only serves as part of another glyph).
    const std::vector<char32_t>& texts() const { return m_texts; }

    // The subset as a TrueType file: head, hhea, maxp, hmtx, loca, glyf, post, OS/2
    // (and cvt, fpgm, prep when the font has them); no character map.
    std::vector<std::uint8_t> build() const;

    // Six capital letters naming this subset, the same for the same glyphs.
    std::string tag() const;

private:
    const TrueTypeFont* m_font;
    std::vector<std::int32_t> m_new_number;  // per original glyph, -1 when unused
    std::vector<std::uint16_t> m_originals;
    std::vector<char32_t> m_texts;
};

}  // namespace bativa::core::pdf
