/*
 * Checks the embedded faces and the measuring built on them: character coverage and metrics,
 * widths as scaled sums of advance widths, word wrapping, the filtering done by shape(), and
 * fallback glyphs. Most expected widths are derived from the fonts' own advances, so the tests do
 * not fix Roboto's exact widths.
 */
#include "pdf/text_measure.hpp"

#include <gtest/gtest.h>

namespace bativa::core::pdf {
namespace {

class TextMeasureTest : public ::testing::Test {
protected:
    // A function-local static, so the fonts are parsed once and shared by every test in this
    // fixture.
    static const TextMeasure& fonts() {
        static const TextMeasure measure;
        return measure;
    }
};

TEST_F(TextMeasureTest, FacesMapFrenchTextToGlyphs) {
    for (FontFace face : {FontFace::Regular, FontFace::Medium, FontFace::Italic, FontFace::MediumItalic}) {
        const TrueTypeFont& font = fonts().font(face);
        // Every face must use a 2048-unit em; the line height and ascent expectations below depend
        // on it.
        EXPECT_EQ(font.units_per_em(), 2048);
        for (char32_t cp : {U'A', U'z', U'0', U'é', U'è', U'à', U'ç', U'Ç', U'œ', U'Œ', U'É',
                            U'ê', U'ô', U'û', U'«', U'»', U'€', U'—', U'·', U'°', U'№'}) {
            // The hex code point is printed on failure to name the unmapped character.
            EXPECT_NE(font.glyph_for(cp), 0) << "U+" << std::hex << static_cast<unsigned>(cp);
        }
        EXPECT_EQ(font.glyph_for(0x0378), 0);  // unassigned code point
        EXPECT_EQ(font.glyph_for(0x10FFFF), 0);
    }
    EXPECT_EQ(fonts().font(FontFace::Regular).italic_angle(), 0.0);
    EXPECT_LT(fonts().font(FontFace::MediumItalic).italic_angle(), 0.0);
    // Medium must report a heavier weight class than Italic.
    EXPECT_GT(fonts().font(FontFace::Medium).weight_class(), fonts().font(FontFace::Italic).weight_class());
}

TEST_F(TextMeasureTest, WidthsComeFromTheAdvanceWidths) {
    const TrueTypeFont& regular = fonts().font(FontFace::Regular);
    double units = 0;
    for (char32_t cp : {U'D', U'a', U'l', U'l', U'e', U' ', U'b', U'é', U't', U'o', U'n'})
        units += regular.advance(regular.glyph_for(cp));
    // Exact equality holds because width() sums integer units before scaling once.
    EXPECT_DOUBLE_EQ(fonts().width("Dalle béton", FontFace::Regular, 10), units * 10 / 2048);
    EXPECT_DOUBLE_EQ(fonts().width("", FontFace::Regular, 10), 0);
    // Medium is wider than Regular; a narrow no-break space measures like a space at most.
    EXPECT_GT(fonts().width("Maçonnerie", FontFace::Medium, 9),
              fonts().width("Maçonnerie", FontFace::Regular, 9));
    EXPECT_LE(fonts().width("1\u202F000", FontFace::Regular, 9),
              fonts().width("1 000", FontFace::Regular, 9));
    // Wider than the digits alone, so the narrow space is measured rather than dropped as
    // invisible.
    EXPECT_GT(fonts().width("1\u202F000", FontFace::Regular, 9), fonts().width("1000", FontFace::Regular, 9));
    // Line height of Roboto: (1900 + 500) / 2048 of the size.
    EXPECT_NEAR(fonts().line_height(FontFace::Regular, 10), 11.71875, 1e-9);
    // 1900 units of ascent at 10 points over a 2048-unit em.
    EXPECT_NEAR(fonts().ascent(FontFace::Regular, 10), 9.27734375, 1e-9);
}

TEST_F(TextMeasureTest, WrapsAtSpacesAndCutsOverlongWords) {
    // Measured rather than fixed, so the cases stay valid for whatever widths the face has.
    const double word = fonts().width("béton", FontFace::Regular, 10);
    const double space = fonts().width(" ", FontFace::Regular, 10);
    struct Case {
        const char* text;
        double width;
        std::vector<std::string> lines;
    };
    // Traced: in "béton\r\n\nbéton" the '\r' becomes a trailing space that is dropped, and the
    // empty middle paragraph becomes an empty line. "a bétonbéton" flushes "a" before cutting the
    // overlong word, and width 0 turns wrapping off.
    const std::vector<Case> cases = {
        {"", 100, {""}},
        {"béton", word, {"béton"}},
        {"béton béton", 2 * word + space, {"béton béton"}},
        {"béton béton", 2 * word + space - 0.01, {"béton", "béton"}},
        {"béton   béton", 2 * word + space, {"béton béton"}},
        {"béton\nbéton", 1000, {"béton", "béton"}},
        {"béton\r\n\nbéton", 1000, {"béton", "", "béton"}},
        {"bétonbéton", word + 0.01, {"béton", "béton"}},
        {"a bétonbéton", word + 0.01, {"a", "béton", "béton"}},
        {"béton", 0, {"béton"}},
    };
    for (const auto& c : cases) {
        // The text and width are printed on failure to identify the case.
        EXPECT_EQ(fonts().wrap(c.text, FontFace::Regular, 10, c.width), c.lines)
            << c.text << " / " << c.width;
    }
}

TEST_F(TextMeasureTest, ShapingDropsControlsAndKeepsCodePoints) {
    // Expected: a, the tab as a space, b, the 0x01 control dropped, é from two bytes, and the
    // stray 0xFF byte decoded as U+FFFD, giving five glyphs.
    const auto glyphs = fonts().shape(
        "a\tb\x01"
        "\xC3\xA9\xFF",
        FontFace::Regular);
    ASSERT_EQ(glyphs.size(), 5u);
    EXPECT_EQ(glyphs[1].code_point, U' ');
    EXPECT_EQ(glyphs[3].code_point, U'é');
    EXPECT_EQ(glyphs[4].code_point, U'\uFFFD');
}

TEST_F(TextMeasureTest, CharactersTheFaceLacksComeFromTheFallbackFont) {
    // "→" and "✓" are not in Roboto; U+10FFFD is in neither font; U+FE0F (an emoji's
    // variation selector) and U+200B have no look of their own.
    const auto glyphs = fonts().shape("a→✓\u200B\U0010FFFD\uFE0F", FontFace::Medium);
    // U+200B and U+FE0F are dropped, leaving a, the arrow, the check mark and the unmapped code
    // point.
    ASSERT_EQ(glyphs.size(), 4u);
    EXPECT_FALSE(glyphs[0].fallback);
    const TrueTypeFont& fallback = fonts().fallback();
    EXPECT_TRUE(glyphs[1].fallback);
    EXPECT_EQ(glyphs[1].glyph, fallback.glyph_for(U'→'));
    EXPECT_NE(glyphs[1].glyph, 0);
    EXPECT_TRUE(glyphs[2].fallback);
    EXPECT_NE(glyphs[2].glyph, 0);
    EXPECT_TRUE(glyphs[3].fallback);
    // Drawn with the fallback font's replacement glyph, yet the glyph keeps its own code point.
    EXPECT_EQ(glyphs[3].glyph, fallback.glyph_for(U'\uFFFD'));
    EXPECT_EQ(glyphs[3].code_point, U'\U0010FFFD');
    // Measured with each glyph's own font.
    const double arrow = fallback.advance(fallback.glyph_for(U'→')) * 10.0 / fallback.units_per_em();
    EXPECT_DOUBLE_EQ(fonts().width("→", FontFace::Medium, 10), arrow);
    EXPECT_DOUBLE_EQ(fonts().width("a→", FontFace::Medium, 10), fonts().width("a", FontFace::Medium, 10) + arrow);
    // A max width equal to "a →" keeps the arrow on the first line, since fitting uses <=, and
    // pushes b to the next line.
    EXPECT_EQ(fonts().wrap("a → b", FontFace::Regular, 10, fonts().width("a →", FontFace::Regular, 10)),
              (std::vector<std::string>{"a →", "b"}));
}

}  // namespace
}  // namespace bativa::core::pdf
