/*
 * Checks subsets of two Roboto faces: numbering in order of first use, recorded text, and
 * component glyphs joining the subset. It then checks that the built file has correct file and
 * table checksums, parses back with the same glyph count and metrics, keeps simple glyphs byte for
 * byte, and has component references that map back to the original components.
 */
#include "pdf/font_subset.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "pdf/roboto_fonts.hpp"

namespace bativa::core::pdf {
namespace {

// Big-endian 32-bit word sum with the last word zero-padded, used here to check the whole file and
// each directory entry.
std::uint32_t checksum(std::span<const std::uint8_t> data) {
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i < data.size(); i += 4) {
        std::uint32_t word = 0;
        for (std::size_t k = 0; k < 4; ++k) word = (word << 8) | (i + k < data.size() ? data[i + k] : 0);
        sum += word;
    }
    return sum;
}

TEST(FontSubset, KeepsUsedGlyphsAndTheirComponentsRenumbered) {
    for (FontFace face : {FontFace::Regular, FontFace::MediumItalic}) {
        auto font = TrueTypeFont::parse(roboto_font_file(face));
        ASSERT_TRUE(font);
        FontSubset subset(*font);
        std::vector<std::uint16_t> numbers;
        for (char32_t cp : std::u32string(U"Déjà reçu Œuvre à 5 €"))
            numbers.push_back(subset.use(font->glyph_for(cp), cp));
        // Accented letters are composites in Roboto: their parts join the subset.
        ASSERT_FALSE(font->components(font->glyph_for(U'é')).empty());
        // The text has 13 distinct characters, so with glyph 0 at most 14 numbers come from them
        // directly; more than 17 needs component glyphs to have joined.
        EXPECT_GT(subset.size(), 17u);
        EXPECT_EQ(subset.originals()[0], 0);
        EXPECT_EQ(numbers[0], 1);                                  // first glyph used after the missing glyph
        EXPECT_EQ(subset.use(font->glyph_for(U'é')), numbers[1]);  // same glyph, same number
        EXPECT_EQ(subset.texts()[numbers[1]], U'é');

        const auto file = subset.build();
        EXPECT_LT(file.size(), 12000u);
        EXPECT_EQ(checksum(file), 0xB1B0AFBAu);  // head.checkSumAdjustment makes the file sum right
        auto parsed = TrueTypeFont::parse(file);
        ASSERT_TRUE(parsed);
        EXPECT_EQ(parsed->glyph_count(), subset.size());
        EXPECT_EQ(parsed->units_per_em(), font->units_per_em());
        EXPECT_EQ(parsed->ascender(), font->ascender());
        for (std::size_t i = 0; i < subset.size(); ++i) {
            const auto n = static_cast<std::uint16_t>(i);
            const std::uint16_t original = subset.originals()[i];
            EXPECT_EQ(parsed->advance(n), font->advance(original));
            EXPECT_EQ(parsed->left_side_bearing(n), font->left_side_bearing(original));
            const auto components = font->components(original);
            const auto renumbered = parsed->components(n);
            ASSERT_EQ(renumbered.size(), components.size());
            for (std::size_t k = 0; k < components.size(); ++k)
                EXPECT_EQ(subset.originals()[renumbered[k]], components[k]);
            const auto a = font->glyph_data(original);
            const auto b = parsed->glyph_data(n);
            // Padding to 4 bytes can make a copied glyph longer, never shorter; only simple glyphs
            // are compared byte for byte, since composites carry rewritten component indices.
            ASSERT_GE(b.size(), a.size());
            if (components.empty()) {
                EXPECT_TRUE(std::equal(a.begin(), a.end(), b.begin()));
            }
        }
        // Every table checksum in the directory is right.
        const std::uint16_t tables = static_cast<std::uint16_t>(file[4] << 8 | file[5]);
        for (std::uint16_t t = 0; t < tables; ++t) {
            const std::size_t at = 12 + std::size_t{t} * 16;
            const std::string tag(file.begin() + static_cast<long>(at),
                                  file.begin() + static_cast<long>(at) + 4);
            // head's directory checksum was taken with checkSumAdjustment zeroed, so it does not
            // match the final bytes.
            if (tag == "head") continue;
            const auto offset = read_u32(file, at + 8);
            const auto length = read_u32(file, at + 12);
            EXPECT_EQ(read_u32(file, at + 4), checksum(std::span(file).subspan(offset, length))) << tag;
        }
        const std::string tag = subset.tag();
        EXPECT_EQ(tag.size(), 6u);
        EXPECT_TRUE(std::all_of(tag.begin(), tag.end(), [](char c) { return c >= 'A' && c <= 'Z'; }));
    }
}

}  // namespace
}  // namespace bativa::core::pdf
