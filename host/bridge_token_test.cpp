/*
 * Checks the token text on a known byte pattern, that twenty fresh tokens are well-formed and
 * distinct, and that only the exact same text matches.
 */
#include "bridge_token.hpp"

#include <gtest/gtest.h>

#include <set>

namespace bativa::host {
namespace {

TEST(BridgeToken, IsSixtyFourLowerCaseHexDigitsOfFreshRandomBytes) {
    std::array<std::uint8_t, 32> bytes{};
    // Byte i is i·8+7, from 7 ("07") through 31·8+7 = 255 ("ff"), so the expected text shows where
    // each byte lands.
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 8 + 7);
    EXPECT_EQ(token_text(bytes), "070f171f272f373f474f575f676f777f878f979fa7afb7bfc7cfd7dfe7eff7ff");

    std::set<std::string> seen;
    for (int i = 0; i < 20; ++i) {
        const auto token = new_bridge_token();
        ASSERT_TRUE(token.has_value());
        ASSERT_EQ(token->size(), 64u);
        EXPECT_EQ(token->find_first_not_of("0123456789abcdef"), std::string::npos);
        seen.insert(*token);
    }
    EXPECT_EQ(seen.size(), 20u);
}

TEST(BridgeToken, OnlyTheSameTokenMatches) {
    const std::string token(64, 'a');
    struct Case {
        std::string given;
        bool matches;
    };
    // Covers a change in the last character, a shorter and a longer text, the empty text, a change
    // of case, and a trailing NUL.
    const Case cases[] = {
        {token, true},
        {std::string(63, 'a') + "b", false},
        {std::string(63, 'a'), false},
        {token + "a", false},
        {"", false},
        {std::string(64, 'A'), false},
        {std::string(63, 'a') + std::string(1, '\0'), false},
    };
    for (const Case& c : cases) EXPECT_EQ(same_token(c.given, token), c.matches) << c.given;
}

}  // namespace
}  // namespace bativa::host
