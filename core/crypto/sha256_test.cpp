/*
 * Tests SHA-256 against the FIPS 180-4 example digests and against OpenSSL's EVP_Digest. The cases
 * cover every message length from 0 to 300 bytes, a few large messages, random split points for
 * update, and the reset after finish. Random messages come from fixed seeds, so failures repeat.
 */
#include "crypto/sha256.hpp"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <random>
#include <string>

#include "crypto/hex.hpp"

namespace bativa::core {
namespace {

// Reference digest from OpenSSL, hex-encoded. size is the digest length OpenSSL reports, 32 bytes
// for SHA-256.
std::string openssl_sha256_hex(const std::string& message) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EXPECT_EQ(EVP_Digest(message.data(), message.size(), digest, &size, EVP_sha256(), nullptr), 1);
    return hex_encode(std::string(reinterpret_cast<const char*>(digest), size));
}

std::string random_bytes(std::mt19937& generator, std::size_t length) {
    std::uniform_int_distribution<int> byte(0, 255);
    std::string bytes;
    for (std::size_t i = 0; i < length; ++i) bytes += static_cast<char>(byte(generator));
    return bytes;
}

struct Vector {
    std::string message;
    const char* digest;
};

// FIPS 180-4 examples: one block, empty, two blocks (448 bits), 896 bits, a million "a".
const Vector kPublishedVectors[] = {
    {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
    {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
    {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
     "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
    {"abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnopqrsmnop"
     "qrstnopqrstu",
     "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
    {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
};

TEST(Sha256, GivesThePublishedDigests) {
    for (const auto& v : kPublishedVectors) {
        EXPECT_EQ(sha256_hex(v.message), v.digest) << v.message.substr(0, 20);
        // The million-'a' message takes 1000 updates here. Shorter messages arrive in one update,
        // because substr clips at the end.
        Sha256 hash;  // the same message fed in runs of 1000 bytes and a remainder
        for (std::size_t i = 0; i < v.message.size(); i += 1000)
            hash.update(std::string_view(v.message).substr(i, 1000));
        EXPECT_EQ(hex_encode(hash.finish()), v.digest) << v.message.substr(0, 20);
    }
}

TEST(Sha256, MatchesOpenSslOnRandomMessagesAroundEveryPaddingCase) {
    std::mt19937 generator(4242);
    // Lengths 0..300 reach every branch of finish: a last block under 56 bytes, one of 56..63
    // bytes that needs an extra padding block, and exact multiples of 64.
    for (std::size_t length = 0; length <= 300; ++length) {
        const std::string message = random_bytes(generator, length);
        ASSERT_EQ(sha256_hex(message), openssl_sha256_hex(message)) << "length " << length;
    }
    // Longer messages with and without a partial last block. For example, 4096 is exactly 64
    // blocks, and 250000 is 3906 blocks plus 16 bytes.
    for (const std::size_t length : {1023u, 4096u, 65537u, 250000u}) {
        const std::string message = random_bytes(generator, length);
        ASSERT_EQ(sha256_hex(message), openssl_sha256_hex(message)) << "length " << length;
    }
}

TEST(Sha256, IncrementalFeedingAtRandomSplitsEqualsOneShot) {
    std::mt19937 generator(777);
    for (int round = 0; round < 200; ++round) {
        const std::string message =
            random_bytes(generator, std::uniform_int_distribution<std::size_t>(0, 700)(generator));
        Sha256 hash;
        std::size_t at = 0;
        while (at < message.size()) {
            // Runs of 0..130 bytes include empty updates and runs spanning two whole blocks. A run
            // past the end is clipped by substr, and the loop then ends.
            const std::size_t run = std::uniform_int_distribution<std::size_t>(0, 130)(generator);
            hash.update(std::string_view(message).substr(at, run));
            at += run;
        }
        ASSERT_EQ(hex_encode(hash.finish()), openssl_sha256_hex(message)) << "round " << round;
    }
}

// After finish the object hashes "abc" as if newly made. A finish with nothing fed gives the
// empty-message digest, so finish resets even when no input came between calls.
TEST(Sha256, FinishStartsTheObjectOverEmpty) {
    Sha256 hash;
    hash.update("first message");
    hash.finish();
    hash.update("abc");
    EXPECT_EQ(hex_encode(hash.finish()), kPublishedVectors[0].digest);
    EXPECT_EQ(hex_encode(hash.finish()), kPublishedVectors[1].digest);
}

}  // namespace
}  // namespace bativa::core
