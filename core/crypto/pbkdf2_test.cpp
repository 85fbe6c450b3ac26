/*
 * Checks PBKDF2-HMAC-SHA-256 against published vectors and against OpenSSL's PKCS5_PBKDF2_HMAC on
 * random inputs. It then checks that the chunked path (start, run, finish) gives the one-shot
 * result and reports the remaining work exactly. Random inputs come from fixed-seed mt19937
 * generators, so a failing round can be replayed. Edge cases cover an iteration count of zero, an
 * empty key and a length above kPbkdf2MaxLength.
 */
#include "crypto/pbkdf2.hpp"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <random>
#include <string>

#include "crypto/hex.hpp"

namespace bativa::core {
namespace {

// Reference key from OpenSSL, hex-encoded so that it compares directly with the tested output. A
// return other than 1 records a non-fatal failure in the calling test.
std::string openssl_pbkdf2_hex(const std::string& password, const std::string& salt, int iterations,
                               std::size_t length) {
    std::string out(length, '\0');
    EXPECT_EQ(PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()),
                                reinterpret_cast<const unsigned char*>(salt.data()),
                                static_cast<int>(salt.size()), iterations, EVP_sha256(),
                                static_cast<int>(length), reinterpret_cast<unsigned char*>(out.data())),
              1);
    return hex_encode(out);
}

// Bytes uniform over 0..255 from the caller's generator, so the same seed always gives the same
// inputs.
std::string random_bytes(std::mt19937& generator, std::size_t length) {
    std::uniform_int_distribution<int> byte(0, 255);
    std::string bytes;
    for (std::size_t i = 0; i < length; ++i) bytes += static_cast<char>(byte(generator));
    return bytes;
}

// password and salt are std::string so that they can hold NUL bytes, as in the "pass\0word"
// vector. derived is the expected hex.
struct Vector {
    std::string password;
    std::string salt;
    std::uint32_t iterations;
    const char* derived;
};

// Published PBKDF2-HMAC-SHA-256 vectors (RFC 7914 section 11 for the 64-byte ones).
const Vector kKnownVectors[] = {
    {"password", "salt", 1, "1205e6fc161dddfb14f8287977a37bcd63783cab6d92f937beb974ae29ac28af"},
    {"password", "salt", 2, "ae47278a53b4057655595c429dcdabb20d3bd8ece4dcaa1d80193424c1e15c69"},
    {"password", "salt", 4096, "c5e99f135ad1f1ab1a7a8b1647f2e6c444cbc2788dc83cdd2b05aa5405d79f43"},
    {"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096,
     "348c89dbcbd32b2f32d814b8116e84cf2b17347ebc1800181c4e2a1fb8dd53e1c635518c7dac47e9"},
    {std::string("pass\0word", 9), std::string("sa\0lt", 5), 4096, "89b69d0516f829893c696226650a8687"},
    {"passwd", "salt", 1,
     "55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc49ca9cccf179b645991664b39d77ef317c71b8"
     "45b1e30bd509112041d3a19783"},
    {"Password", "NaCl", 80000,
     "4ddcd8f60b98be21830cee5ef22701f9641a4418d04c0414aeff08876b34ab56a1d425a1225833549adb841b51c9b3176a272b"
     "debba1d078478f62b397f33c8d"},
};

TEST(Pbkdf2, GivesThePublishedResults) {
    for (const auto& v : kKnownVectors) {
        // The requested length is half the hex length. For example, 64 hex characters ask for 32
        // bytes (one block), and 80 ask for 40 bytes (two blocks, the second cut).
        const std::size_t length = std::string_view(v.derived).size() / 2;
        EXPECT_EQ(hex_encode(pbkdf2_hmac_sha256(v.password, v.salt, v.iterations, length)), v.derived)
            << v.password << " / " << v.iterations;
    }
}

TEST(Pbkdf2, MatchesOpenSslOnRandomInputs) {
    std::mt19937 generator(8018);
    // 150 rounds use passwords of 0..100 bytes, salts of 0..80 bytes, 1..60 iterations and 1..100
    // output bytes, so up to four 32-byte blocks.
    for (int round = 0; round < 150; ++round) {
        // Passwords beyond 64 bytes are hashed first; lengths beyond 32 take several blocks.
        const std::string password =
            random_bytes(generator, std::uniform_int_distribution<std::size_t>(0, 100)(generator));
        const std::string salt =
            random_bytes(generator, std::uniform_int_distribution<std::size_t>(0, 80)(generator));
        const auto iterations = std::uniform_int_distribution<std::uint32_t>(1, 60)(generator);
        const auto length = std::uniform_int_distribution<std::size_t>(1, 100)(generator);
        // ASSERT stops at the first mismatch; the round number plus seed 8018 reproduce it.
        ASSERT_EQ(hex_encode(pbkdf2_hmac_sha256(password, salt, iterations, length)),
                  openssl_pbkdf2_hex(password, salt, static_cast<int>(iterations), length))
            << "round " << round;
    }
    // Iteration counts that are not a multiple of the chunk, over more than one chunk.
    EXPECT_EQ(hex_encode(pbkdf2_hmac_sha256("123456", "0123456789abcdef", 10001, 32)),
              openssl_pbkdf2_hex("123456", "0123456789abcdef", 10001, 32));
}

TEST(Pbkdf2, ChunkedRunsGiveTheOneShotResult) {
    const std::string password = "Mot de passe élevé";
    const std::string salt = "sel-16-octets!!!";
    const std::uint32_t iterations = 1000;
    // 70 = 32 + 32 + 6, so the work is three blocks of 1000 iterations each.
    const std::size_t length = 70;  // three blocks, the last one cut
    const std::string expected = pbkdf2_hmac_sha256(password, salt, iterations, length);
    // Chunk sizes lie below, at and above one block's 1000 iterations and the whole 3000. 1001 and
    // 2500 cross block boundaries, and 100000 finishes in a single run.
    for (const std::uint32_t chunk : {1u, 2u, 7u, 999u, 1000u, 1001u, 2500u, 100000u}) {
        Pbkdf2State state = pbkdf2_start(password, salt, iterations, length);
        std::uint64_t remaining = pbkdf2_remaining(state);
        EXPECT_EQ(remaining, 3u * iterations);
        while (!pbkdf2_run(state, chunk)) {
            const std::uint64_t now_remaining = pbkdf2_remaining(state);
            // Every run that does not finish does exactly chunk iterations, even across a block
            // boundary. For example, chunk 1001 takes remaining from 3000 to 1999 to 998.
            ASSERT_EQ(now_remaining, remaining - chunk) << "chunk " << chunk;
            remaining = now_remaining;
        }
        EXPECT_EQ(pbkdf2_remaining(state), 0u);
        EXPECT_EQ(pbkdf2_finish(state), expected) << "chunk " << chunk;
    }
}

TEST(Pbkdf2, ZeroIterationsRunNothingAndFinishCompletesTheWork) {
    Pbkdf2State state = pbkdf2_start("pin", "salt", 5000, 32);
    // A run of zero iterations is not done, and the 5000 iterations of the single 32-byte block
    // stay pending.
    EXPECT_FALSE(pbkdf2_run(state, 0));
    EXPECT_EQ(pbkdf2_remaining(state), 5000u);
    EXPECT_FALSE(pbkdf2_run(state, 123));
    // finish after only 123 of 5000 iterations still equals the one-shot key, so finish runs
    // whatever work is left.
    EXPECT_EQ(pbkdf2_finish(state), pbkdf2_hmac_sha256("pin", "salt", 5000, 32));
}

TEST(Pbkdf2, EdgeParameters) {
    // An iteration count of 0 counts as 1; an empty key is done at once.
    EXPECT_EQ(pbkdf2_hmac_sha256("password", "salt", 0, 32), pbkdf2_hmac_sha256("password", "salt", 1, 32));
    // A zero-length key has no blocks, so even a run of zero iterations reports done and finish
    // returns an empty string.
    Pbkdf2State empty = pbkdf2_start("password", "salt", 10, 0);
    EXPECT_TRUE(pbkdf2_run(empty, 0));
    EXPECT_EQ(pbkdf2_finish(empty), "");
    // A length above kPbkdf2MaxLength is cut to the maximum rather than refused.
    EXPECT_EQ(pbkdf2_hmac_sha256("p", "s", 1, kPbkdf2MaxLength + 5).size(), kPbkdf2MaxLength);
}

}  // namespace
}  // namespace bativa::core
