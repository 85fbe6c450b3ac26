// Identifiant case folding, trimming, device-label cut, constant-time equality,
// the loose JSON readings and the nesting limit of request bodies.
#include "wifi/text_rules.hpp"

#include <gtest/gtest.h>

namespace bativa::wifi {
namespace {

TEST(TextRules, LowerIdentifiantIsFullUnicode) {
    struct Case {
        std::string text;
        std::string lowered;
    };
    // Besides plain Latin letters, the cases cover Cyrillic, Greek sigma in final, initial and
    // lone positions, a fullwidth letter and an invalid byte.
    const Case cases[] = {
        {"AWA", "awa"},
        {"\xC3\x89lodie", "\xC3\xA9lodie"},                      // Élodie → élodie
        {"\xC3\x96MER", "\xC3\xB6mer"},                          // ÖMER → ömer
        {"\xC5\x92UVRE", "\xC5\x93uvre"},                        // ŒUVRE → œuvre
        {"\xD0\x98\xD0\xB2\xD0\xB0\xD0\x9D", "\xD0\xB8\xD0\xB2\xD0\xB0\xD0\xBD"},  // ИваН → иван
        {"\xC4\xB0ZMIR", "i\xCC\x87zmir"},                        // İ → i + combining dot
        {"\xCE\x9F\xCE\x94\xCE\x9F\xCE\xA3", "\xCE\xBF\xCE\xB4\xCE\xBF\xCF\x82"},  // ΟΔΟΣ → οδος (final ς)
        {"\xCE\xA3\xCE\x91", "\xCF\x83\xCE\xB1"},                // ΣΑ → σα
        {"\xCE\xA3", "\xCF\x83"},                                // a sigma alone is not final
        {"\xEF\xBC\xA1", "\xEF\xBD\x81"},                        // fullwidth Ａ → ａ
        {"x\xFFy", "x\xEF\xBF\xBDy"},                            // invalid byte → U+FFFD
        {"d\xC3\xA9j\xC3\xA0", "d\xC3\xA9j\xC3\xA0"},
    };
    // Streaming c.text names the input of any case that fails.
    for (const Case& c : cases) EXPECT_EQ(lower_identifiant(c.text), c.lowered) << c.text;
}

TEST(TextRules, TrimAndFirstCharacters) {
    // The no-break space U+00A0 is trimmed along with tab, CR and LF.
    EXPECT_EQ(trim_text(" \t\xC2\xA0 awa \r\n"), "awa");
    EXPECT_EQ(trim_text(""), "");
    const std::string hundred_e_acute = [] {
        std::string text;
        for (int i = 0; i < 100; ++i) text += "\xC3\xA9";
        return text;
    }();
    // Each é is two bytes, so 80 characters come to 160 bytes.
    EXPECT_EQ(first_characters(hundred_e_acute, 80).size(), 160u);  // 80 characters, not 80 bytes
    EXPECT_EQ(first_characters("court", 80), "court");
    EXPECT_EQ(first_characters("", 80), "");
    // The four-byte emoji counts as one character, so a cut after two characters keeps it whole
    // and drops b.
    EXPECT_EQ(first_characters("a\xF0\x9F\x98\x80" "b", 2), "a\xF0\x9F\x98\x80");
}

TEST(TextRules, ConstantTimeEqual) {
    EXPECT_TRUE(constant_time_equal("abc", "abc"));
    EXPECT_TRUE(constant_time_equal("", ""));
    EXPECT_FALSE(constant_time_equal("abc", "abd"));
    EXPECT_FALSE(constant_time_equal("abc", "xbc"));
    EXPECT_FALSE(constant_time_equal("abc", "abcd"));
    EXPECT_FALSE(constant_time_equal("", "a"));
}

TEST(TextRules, LooseJsonReadings) {
    // big is 2^64−1, which only nlohmann's unsigned type can hold.
    const Json object = Json::parse(R"({"n":3,"z":0,"neg":-1,"f":2.5,"t":"4","yes":true,"one":1,"big":18446744073709551615})");
    EXPECT_EQ(non_negative_integer_at(object, "n"), 3u);
    EXPECT_EQ(non_negative_integer_at(object, "z"), 0u);
    EXPECT_EQ(non_negative_integer_at(object, "big"), 18446744073709551615u);
    // A negative number, a fraction, a numeric string, a boolean and a missing key all give
    // nothing.
    for (const char* key : {"neg", "f", "t", "yes", "missing"}) {
        EXPECT_FALSE(non_negative_integer_at(object, key).has_value()) << key;
    }
    EXPECT_TRUE(is_true_at(object, "yes"));
    // The integer 1 is not the literal true.
    EXPECT_FALSE(is_true_at(object, "one"));
    EXPECT_FALSE(is_true_at(object, "t"));
    EXPECT_FALSE(is_true_at(Json::array(), "yes"));
    EXPECT_EQ(text_or(object, "t", "d"), "4");
    EXPECT_EQ(text_or(object, "n", "d"), "d");
    // A string value is not an object, so the fallback is used.
    EXPECT_EQ(text_or(Json("text"), "t", "d"), "d");
}

TEST(TextRules, ParseBodyRefusesDeepNesting) {
    // The brackets inside the string value are not counted by the depth scan.
    EXPECT_TRUE(parse_body(R"({"a":[1,{"b":"[[[["}]})").has_value());
    EXPECT_FALSE(parse_body("{").has_value());
    EXPECT_FALSE(parse_body("").has_value());
    // The depth scan passes this body, and the parser then refuses the invalid byte.
    EXPECT_FALSE(parse_body("{\"a\":\"\xFF\"}").has_value());  // invalid UTF-8
    const auto nested = [](std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    // Exactly kMaxBodyDepth levels pass; one more level is refused.
    EXPECT_TRUE(parse_body(nested(kMaxBodyDepth)).has_value());
    EXPECT_FALSE(parse_body(nested(kMaxBodyDepth + 1)).has_value());
    EXPECT_FALSE(parse_body(nested(1000000)).has_value());
}

TEST(TextRules, CompactWritesKeysInOrderAndSurvivesBadText) {
    // Keys come out sorted at every level, whatever order they were built in.
    EXPECT_EQ(compact(Json{{"z", 1}, {"a", {{"y", true}, {"b", nullptr}}}}), R"({"a":{"b":null,"y":true},"z":1})");
    // The invalid byte is written as the three bytes of U+FFFD.
    EXPECT_EQ(compact(Json(std::string("a\xFF"))), "\"a\xEF\xBF\xBD\"");
}

}  // namespace
}  // namespace bativa::wifi
