/*
 * Checks the Base64 pair against fixed vectors and covers every padding case through random round
 * trips. Then checks the lenient decoder's rules for skipping, stopping and refusing, case by
 * case.
 */
#include "util/base64.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace bativa::core {
namespace {

// One encode/decode pair: the raw bytes and their padded text.
struct Vector {
    std::string bytes;
    std::string text;
};

// The test vectors of RFC 4648, section 10.
const Vector kRfcVectors[] = {
    {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},        {"foo", "Zm9v"},
    {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
};

TEST(Base64, EncodesAndDecodesTheRfcVectors) {
    for (const auto& v : kRfcVectors) {
        EXPECT_EQ(base64_encode(v.bytes), v.text) << v.bytes;
        EXPECT_EQ(base64_decode_lenient(v.text), v.bytes) << v.text;
    }
}

// The first input reaches indices 62 and 63 ('+' and '/'), the last two table entries; three zero
// bytes give index 0 throughout.
TEST(Base64, HighBytesUseTheWholeAlphabet) {
    EXPECT_EQ(base64_encode(std::string("\xFB\xFF\xBF", 3)), "+/+/");
    EXPECT_EQ(base64_encode(std::string("\x00\x00\x00", 3)), "AAAA");
    EXPECT_EQ(base64_decode_lenient("+/+/"), std::string("\xFB\xFF\xBF", 3));
}

// A fixed seed makes any failing length reproducible, and lengths 0 to 300 hit every remainder of
// length modulo 3 many times.
TEST(Base64, RoundTripsRandomBytesOfEveryLengthUpTo300) {
    std::mt19937 generator(20240611);
    std::uniform_int_distribution<int> byte(0, 255);
    for (std::size_t length = 0; length <= 300; ++length) {
        std::string bytes;
        for (std::size_t i = 0; i < length; ++i) bytes += static_cast<char>(byte(generator));
        const std::string text = base64_encode(bytes);
        // For example, length 4 gives (4 + 2) / 3 * 4 = 8 characters: two groups, the second one
        // padded.
        ASSERT_EQ(text.size(), (length + 2) / 3 * 4);
        ASSERT_EQ(base64_decode_lenient(text), bytes) << "length " << length;
    }
}

TEST(Base64, LenientDecodingSkipsLineBreaksAndWhiteSpace) {
    std::string bytes;
    for (int i = 0; i < 200; ++i) bytes += static_cast<char>(i * 7);
    const std::string text = base64_encode(bytes);
    std::string wrapped;
    // Wraps the text every 76 characters with CRLF, so the decoder must skip both line-break
    // characters between groups.
    for (std::size_t i = 0; i < text.size(); i += 76) wrapped += text.substr(i, 76) + "\r\n";
    EXPECT_EQ(base64_decode_lenient(wrapped), bytes);
    EXPECT_EQ(base64_decode_lenient(" Zm\t9v\fYm\nFy\r "), "foobar");
}

// An expected value of nullopt means the decoder must refuse the whole text.
struct LenientCase {
    const char* name;
    std::string text;
    std::optional<std::string> bytes;
};

TEST(Base64, LenientDecodingCases) {
    const LenientCase cases[] = {
        {"empty", "", ""},
        {"only white space", " \r\n\t", ""},
        {"stops at the first =", "Zm9v=Zm9v", "foo"},
        {"ignores invalid characters after =", "Zg==!é\x01", "f"},
        {"= at the start gives nothing", "=Zm9v", ""},
        {"missing padding", "Zm9vYg", "foob"},
        {"lone last character dropped", "Zm9vY", "foo"},
        {"spare low bits dropped", "Zh==", "f"},
        {"a single character gives nothing", "Z", ""},
        {"invalid punctuation", "Zm9v!", std::nullopt},
        {"url-safe alphabet refused", "-_8=", std::nullopt},
        {"accented letter refused", "Zm9v\xC3\xA9", std::nullopt},
        {"vertical tab is not skipped", "Zm9v\vYg", std::nullopt},
        {"no-break space is not skipped", "Zm\xC2\xA0" "9v", std::nullopt},
        {"nul byte refused", std::string("Zm\0" "9v", 5), std::nullopt},
        {"invalid before = refuses even with valid text after", "Zm*9v=", std::nullopt},
    };
    // The case name is streamed into each failure message, so the failing row can be identified.
    for (const auto& c : cases) EXPECT_EQ(base64_decode_lenient(c.text), c.bytes) << c.name;
}

}  // namespace
}  // namespace bativa::core
