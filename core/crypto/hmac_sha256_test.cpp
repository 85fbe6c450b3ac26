/*
 * Checks HMAC-SHA-256 against the RFC 4231 vectors and against OpenSSL on random keys and
 * messages, for one-off keys and for a prepared key used many times.
 */
#include "crypto/hmac_sha256.hpp"

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <random>
#include <string>

#include "crypto/hex.hpp"

namespace bativa::core {
namespace {

// OpenSSL's one-shot HMAC returns null on failure; the digest size it writes sets the length of
// the hex text.
std::string openssl_hmac_hex(const std::string& key, const std::string& message) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EXPECT_NE(HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
                   reinterpret_cast<const unsigned char*>(message.data()), message.size(), digest, &size),
              nullptr);
    return hex_encode(std::string(reinterpret_cast<const char*>(digest), size));
}

// Draws from the given generator, so a fixed seed repeats the same bytes on every run.
std::string random_bytes(std::mt19937& generator, std::size_t length) {
    std::uniform_int_distribution<int> byte(0, 255);
    std::string bytes;
    for (std::size_t i = 0; i < length; ++i) bytes += static_cast<char>(byte(generator));
    return bytes;
}

// Bytes 1 to 25 in order, the key of test case 4.
std::string key_1_to_25() {
    std::string key;
    for (char c = 1; c <= 25; ++c) key += c;
    return key;
}

struct Vector {
    std::string key;
    std::string message;
    const char* mac;  // test case 5 keeps only its first 128 bits
};

// RFC 4231, test cases 1 to 7 (HMAC-SHA-256).
const Vector kRfc4231[] = {
    {std::string(20, '\x0b'), "Hi There", "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
    {"Jefe", "what do ya want for nothing?",
     "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
    {std::string(20, '\xaa'), std::string(50, '\xdd'),
     "773ea91e36800e46854db8ebd09181a72959098b3ef8c122d9635514ced565fe"},
    {key_1_to_25(), std::string(50, '\xcd'),
     "82558a389a443c0ea4cc819899f2083a85f0faa3e578f8077a2e3ff46729665b"},
    {std::string(20, '\x0c'), "Test With Truncation", "a3b6167473100ee06e0c796c2955552b"},
    {std::string(131, '\xaa'), "Test Using Larger Than Block-Size Key - Hash Key First",
     "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"},
    {std::string(131, '\xaa'),
     "This is a test using a larger than block-size key and a larger than block-size data. The key needs "
     "to be hashed before being used by the HMAC algorithm.",
     "9b09ffa71b942fcb27635fbcd5b0e944bfdc63644f0713938a7f51535c3a35e2"},
};

TEST(HmacSha256, GivesTheRfc4231Results) {
    int number = 1;
    for (const auto& v : kRfc4231) {
        const std::string mac = hex_encode(hmac_sha256(v.key, v.message));
        // Only as many hex characters as the expected text holds are compared: 32 for the
        // truncated test case 5, all 64 for the rest.
        EXPECT_EQ(mac.substr(0, std::string_view(v.mac).size()), v.mac) << "test case " << number;
        ++number;
    }
}

// Key lengths 0 to 140 cover keys below, at and over the 64-byte block, each with a random message
// of 0 to 200 bytes.
TEST(HmacSha256, MatchesOpenSslForKeysAroundTheBlockSize) {
    std::mt19937 generator(31337);
    for (std::size_t key_length = 0; key_length <= 140; ++key_length) {
        const std::string key = random_bytes(generator, key_length);
        const std::string message =
            random_bytes(generator, std::uniform_int_distribution<std::size_t>(0, 200)(generator));
        // ASSERT stops at the first key length whose result differs.
        ASSERT_EQ(hex_encode(hmac_sha256(key, message)), openssl_hmac_hex(key, message))
            << "key length " << key_length;
    }
}

// An 80-byte key is over the block size and so is hashed when prepared. The one prepared key then
// serves messages of 0, 13 and so on up to 130 bytes.
TEST(HmacSha256, PreparedKeyServesManyMessages) {
    std::mt19937 generator(5);
    const std::string key = random_bytes(generator, 80);
    const HmacSha256Key prepared = hmac_sha256_key(key);
    for (std::size_t length = 0; length <= 130; length += 13) {
        const std::string message = random_bytes(generator, length);
        ASSERT_EQ(hex_encode(hmac_sha256(prepared, message)), openssl_hmac_hex(key, message));
    }
}

}  // namespace
}  // namespace bativa::core
