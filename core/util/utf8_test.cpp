/*
 * Checks the UTF-8 helpers: decoding of every sequence length, the U+FFFD rules for each kind of
 * invalid input, and an exhaustive sweep of short byte strings. Also covers iteration offsets,
 * French case mapping and capitalisation, accent removal, and JavaScript-style lengths and white
 * space.
 */
#include "util/utf8.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace bativa::core {
namespace {

TEST(Utf8, DecodesValidTextOfEveryLength) {
    const std::u32string expected = {U'a', U'é', U'€', U'😀'};
    EXPECT_EQ(decode_utf8("aé€😀"), expected);
    EXPECT_EQ(encode_utf8(expected), "aé€😀");
    EXPECT_EQ(valid_utf8("aé€😀"), "aé€😀");
}

TEST(Utf8, InvalidSequencesBecomeReplacementCharacters) {
    struct Case {
        std::string bytes;
        std::u32string expected;
    };
    // A byte that starts no sequence gives its own U+FFFD, while a valid prefix cut short gives a
    // single one. For example, the overlong "\xE0\x80\x80" fails at the second byte, so all three
    // bytes are replaced separately.
    const std::vector<Case> cases = {
        {"\x80", U"\uFFFD"},                                // lone continuation byte
        {"a\xC3", U"a\uFFFD"},                              // truncated at the end
        {"\xC3(", U"\uFFFD("},                              // missing continuation
        {"\xC0\xAF", U"\uFFFD\uFFFD"},                      // overlong "/"
        {"\xE0\x80\x80", U"\uFFFD\uFFFD\uFFFD"},            // overlong three-byte form
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},            // UTF-16 surrogate
        {"\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},  // above U+10FFFF
        {"\xE2\x82x", U"\uFFFDx"},                          // valid prefix taken as one
        {"\xF0\x9F\x98", U"\uFFFD"},                        // truncated four-byte form
        {"\xFF\xFE", U"\uFFFD\uFFFD"},
        {std::string("a\0b", 3), std::u32string(U"a\0b", 3)},
    };
    for (const Case& c : cases) EXPECT_EQ(decode_utf8(c.bytes), c.expected) << c.bytes;
}

// Covers 256 × 256 × 4 = 262,144 three-byte inputs. The third byte is ASCII, the lowest or highest
// continuation byte, or a two-byte lead, so sequences end in each possible way.
TEST(Utf8, EveryTwoAndThreeByteInputDecodesWholeAndReencodesValid) {
    for (unsigned first = 0; first < 256; ++first) {
        for (unsigned second = 0; second < 256; ++second) {
            for (const unsigned third : {0x00u, 0x80u, 0xBFu, 0xC3u}) {
                const std::string text = {static_cast<char>(first), static_cast<char>(second),
                                          static_cast<char>(third)};
                std::size_t covered = 0;
                for (const Utf8Char& c : Utf8Chars(text)) {
                    // Characters must tile the text with no gap or overlap, each at least one byte
                    // long.
                    ASSERT_EQ(c.offset, covered);
                    ASSERT_GE(c.size, 1u);
                    covered += c.size;
                }
                ASSERT_EQ(covered, text.size());
                const std::u32string decoded = decode_utf8(text);
                // Re-encoding the decoded text must give UTF-8 that decodes back to the same code
                // points, and valid_utf8 must equal that re-encoding.
                ASSERT_EQ(decode_utf8(encode_utf8(decoded)), decoded);
                ASSERT_EQ(valid_utf8(text), encode_utf8(decoded));
            }
        }
    }
}

TEST(Utf8, EncodingRefusesSurrogatesAndValuesAboveTheRange) {
    std::string out;
    append_utf8(out, 0xD800);
    append_utf8(out, 0x110000);
    EXPECT_EQ(out, "\uFFFD\uFFFD");
}

TEST(Utf8, IteratesWithOffsets) {
    // "é" takes bytes 0–1, the lone continuation byte is at offset 2, and 'z' is at offset 3.
    const std::string text = "é\x80z";
    std::vector<Utf8Char> seen;
    for (const Utf8Char& c : Utf8Chars(text)) seen.push_back(c);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].code_point, U'é');
    EXPECT_EQ(seen[0].size, 2u);
    EXPECT_EQ(seen[1].code_point, kReplacementCharacter);
    EXPECT_EQ(seen[1].offset, 2u);
    EXPECT_EQ(seen[2].code_point, U'z');
    EXPECT_EQ(seen[2].offset, 3u);
}

TEST(Utf8, CaseMappingOfFrenchText) {
    struct Case {
        std::string text, lower, upper;
    };
    const std::vector<Case> cases = {
        {"État Matériel", "état matériel", "ÉTAT MATÉRIEL"},
        {"Œuvre œil", "œuvre œil", "ŒUVRE ŒIL"},
        {"Ça À Ÿ ÿ", "ça à ÿ ÿ", "ÇA À Ÿ Ÿ"},
        {"Ĺ ĺ Ž ž Ā ā", "ĺ ĺ ž ž ā ā", "Ĺ Ĺ Ž Ž Ā Ā"},
        {"× ÷ 12 € ß", "× ÷ 12 € ß", "× ÷ 12 € ß"},
        {"a\xFF", "a\uFFFD", "A\uFFFD"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(to_lower(c.text), c.lower) << c.text;
        EXPECT_EQ(to_upper(c.text), c.upper) << c.text;
    }
}

TEST(Utf8, CapitalisesTheFirstCharacterOnly) {
    EXPECT_EQ(capitalise_first("état matériel"), "État matériel");
    EXPECT_EQ(capitalise_first("œuvre"), "Œuvre");
    EXPECT_EQ(capitalise_first("n° facture"), "N° facture");
    EXPECT_EQ(capitalise_first("12 jours"), "12 jours");
    EXPECT_EQ(capitalise_first(""), "");
    // A lone lead byte decodes to U+FFFD, which has no case.
    EXPECT_EQ(capitalise_first("\xC3"), "\uFFFD");
}

TEST(Utf8, RemovesAccentsForComparisons) {
    EXPECT_EQ(remove_accents("Référence à côté ç Œuvre cœur Æ ß"), "Reference a cote c OEuvre coeur AE ss");
    EXPECT_EQ(remove_accents("Ĺódź Ÿ"), "Lodz Y");
    // U+0301 and U+0300 are combining marks and are dropped, leaving only the base letters.
    EXPECT_EQ(remove_accents("e\u0301te\u0300"), "ete");  // decomposed accents
    EXPECT_EQ(remove_accents("× ÷ € m²"), "× ÷ € m²");
}

TEST(Utf8, LengthsCountLikeJavaScript) {
    EXPECT_EQ(utf16_length("Montant marché"), 14u);
    EXPECT_EQ(utf16_length("a😀"), 3u);
    EXPECT_EQ(utf16_length(std::u32string_view(U"a😀")), 3u);
    EXPECT_EQ(code_point_count("a😀"), 2u);
    // The two bytes of a truncated three-byte sequence form one U+FFFD, which is one UTF-16 unit.
    EXPECT_EQ(utf16_length("\xE2\x82"), 1u);  // one replacement character
    EXPECT_EQ(code_point_count(""), 0u);
}

TEST(Utf8, JavaScriptWhiteSpace) {
    for (const char32_t c : {U' ', U'\t', U'\n', U'\u00A0', U'\u202F', U'\u2003', U'\u3000', U'\uFEFF'})
        EXPECT_TRUE(is_js_white_space(c)) << static_cast<unsigned>(c);
    // U+200B lies just outside the U+2000–U+200A range, so it is not white space.
    for (const char32_t c : {U'a', U'_', U'\u200B', U'\u00B2'})
        EXPECT_FALSE(is_js_white_space(c)) << static_cast<unsigned>(c);
}

}  // namespace
}  // namespace bativa::core
