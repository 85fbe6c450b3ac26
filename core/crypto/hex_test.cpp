/*
 * Checks encoding, decoding of either case, refusal of bad text, and a round trip of every byte
 * value.
 */
#include "crypto/hex.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace bativa::core {
namespace {

TEST(Hex, EncodesLowerCase) {
    EXPECT_EQ(hex_encode(std::string_view("")), "");
    // The length 6 is given so that the embedded zero byte stays in the string.
    EXPECT_EQ(hex_encode(std::string("\x00\x01\x7f\x80\xab\xff", 6)), "00017f80abff");
}

TEST(Hex, DecodesEitherCaseAndRefusesAnythingElse) {
    struct Case {
        const char* text;
        std::optional<std::string> bytes;
    };
    const Case cases[] = {
        {"", std::string()},
        {"00017f80abff", std::string("\x00\x01\x7f\x80\xab\xff", 6)},
        {"ABff", std::string("\xab\xff", 2)},
        {"abc", std::nullopt},  // odd length
        {"0g", std::nullopt},   // not a digit
        {"0 ", std::nullopt},   // space
        {" 00", std::nullopt},  // odd with a space
        {"-1", std::nullopt},
    };
    // Empty text decodes to an empty string, not to nothing.
    for (const auto& c : cases) EXPECT_EQ(hex_decode(c.text), c.bytes) << '"' << c.text << '"';
}

TEST(Hex, RoundTripsEveryByte) {
    std::string bytes;
    // All 256 byte values, 0x00 to 0xff.
    for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
    EXPECT_EQ(hex_decode(hex_encode(bytes)), bytes);
}

}  // namespace
}  // namespace bativa::core
