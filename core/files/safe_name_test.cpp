#include "files/safe_name.hpp"

#include <gtest/gtest.h>

#include <string>

namespace bativa::core {
namespace {

struct SafeNameCase {
    std::string requested;
    std::string expected;  // "<défaut>" stands for the default name
};

constexpr std::string_view kDefault = "document-kolvar.pdf";

const SafeNameCase kCases[] = {
    {"KOLVAR Bativa", "KOLVAR Bativa"},
    {"Reçu n°5.pdf", "Re_u n_5.pdf"},  // one "_" per character, whatever its UTF-8 length
    {"../notes.txt", "_notes.txt"},
    {"..\\..\\x", "<défaut>"},  // _.._x still holds ".."
    {"...", "<défaut>"},
    {"a..b", "<défaut>"},
    {"", "<défaut>"},
    {"   ", "<défaut>"},
    {" . . . ", "<défaut>"},  // dots and spaces only
    {". . .", "<défaut>"},
    {"devis.2024.pdf", "devis.2024.pdf"},  // single inner dots stay
    {"  .cache.  ", "cache"},
    {"..\\facture.pdf", "_facture.pdf"},
    {"C:\\Windows\\x.pdf", "C__Windows_x.pdf"},
    {"a/b:c*d?e\"f<g>h|i\tj", "a_b_c_d_e_f_g_h_i_j"},
    {"éèà", "___"},  // accented letters become underscores, not the default
    {"€", "_"},  // three UTF-8 bytes, one character
    {"😀x", "_x"},  // four bytes, one character
    {std::string("a\xFF"
                 "b",
                 3),
     "a_b"},  // an invalid byte counts as one character
    {std::string("a\0b", 3), "a_b"},
    {"_-_", "_-_"},
};

TEST(SafeName, FollowsTheRuleOnItsTable) {
    for (const auto& c : kCases) {
        const std::string expected = c.expected == "<défaut>" ? std::string(kDefault) : c.expected;
        EXPECT_EQ(safe_name(c.requested, kDefault), expected) << '"' << c.requested << '"';
    }
}

TEST(SafeName, ResultsNeverNameAParentOrAPath) {
    // Whatever the input, the result is a single path component that is not "." or "..".
    const std::string pieces[] = {".", "..", "/", "\\", " ", "a", "é", ":"};
    for (const auto& a : pieces) {
        for (const auto& b : pieces) {
            for (const auto& c : pieces) {
                const std::string name = safe_name(a + b + c, "défaut");
                EXPECT_EQ(name.find('/'), std::string::npos) << a + b + c;
                EXPECT_EQ(name.find('\\'), std::string::npos) << a + b + c;
                EXPECT_NE(name, ".");
                EXPECT_NE(name, "..");
                EXPECT_FALSE(name.empty());
            }
        }
    }
}

TEST(SafeName, TheDefaultIsReturnedAsItStands) {
    EXPECT_EQ(safe_name("..", "KOLVAR"), "KOLVAR");
    EXPECT_EQ(safe_name("", ""), "");
}

}  // namespace
}  // namespace bativa::core
