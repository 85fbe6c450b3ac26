/*
 * Checks that uuid_v4_text changes only the version and variant bits and groups the rest
 * unchanged.
 */
#include "crypto/uuid.hpp"

#include <gtest/gtest.h>

namespace bativa::core {
namespace {

TEST(Uuid, SetsVersionAndVariantBitsAndKeepsTheRest) {
    struct Case {
        std::array<std::uint8_t, 16> random;
        const char* text;
    };
    // Third case: byte 6, 0xcd, becomes 0x4d, giving "4def". Byte 8, 0x10, becomes 0x90, giving
    // "9032".
    const Case cases[] = {
        {{}, "00000000-0000-4000-8000-000000000000"},
        {{0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff},
         "ffffffff-ffff-4fff-bfff-ffffffffffff"},
        {{0x01, 0x23, 0x45, 0x67, 0x89, 0xab, 0xcd, 0xef, 0x10, 0x32, 0x54, 0x76, 0x98, 0xba, 0xdc, 0xfe},
         "01234567-89ab-4def-9032-547698badcfe"},
    };
    for (const auto& c : cases) EXPECT_EQ(uuid_v4_text(c.random), c.text);
}

}  // namespace
}  // namespace bativa::core
