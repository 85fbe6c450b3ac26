#include "store/identifiant_case.hpp"

#include <gtest/gtest.h>

namespace bativa::core {
namespace {

TEST(IdentifiantCase, LowerCasesAsciiAndLatinLetters) {
    struct Case {
        const char* text;
        const char* lower;
    };
    const Case cases[] = {
        {"Paul", "paul"},
        {"KONÉ-ÇA_01", "koné-ça_01"},
        {"ŒUVRE ÆON ØRE ÞORN", "œuvre æon øre þorn"},
        {"ŸVES", "ÿves"},
        {"ĲĿŁŃŇŊŹŽ", "ĳŀłńňŋźž"},
        {"İ", "i\xCC\x87"},          // capital I with dot: i + combining dot above
        {"×ßĸŉſ", "×ßĸŉſ"},          // not upper-case letters: unchanged
        {"ΑΒΓ", "ΑΒΓ"},              // beyond the Latin letters: unchanged
        {"a\xFF\xC3", "a\xFF\xC3"},  // invalid bytes are kept
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(identifiant_lower(c.text), c.lower) << c.text;
    EXPECT_TRUE(same_identifiant("Éric", "éRIC"));
    EXPECT_FALSE(same_identifiant("eric", "éric"));
}

}  // namespace
}  // namespace bativa::core
