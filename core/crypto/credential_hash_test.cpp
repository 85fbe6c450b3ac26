/*
 * Checks the credential hash against OpenSSL's PBKDF2 and that chunked and one-shot runs agree.
 * Also checks that salt case does not matter, which salts are refused, and the salt text produced.
 */
#include "crypto/credential_hash.hpp"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <string>

#include "crypto/hex.hpp"

namespace bativa::core {
namespace {

// PBKDF2-HMAC-SHA-256, 600 000 iterations, 32 bytes, by OpenSSL, salt given in hex.
std::string openssl_credential_hex(const std::string& secret, const std::string& sel_hex) {
    // value() throws if the salt text is not hex, failing the test there.
    const std::string salt = hex_decode(sel_hex).value();
    unsigned char out[32];
    // PKCS5_PBKDF2_HMAC returns 1 on success.
    EXPECT_EQ(PKCS5_PBKDF2_HMAC(secret.data(), static_cast<int>(secret.size()),
                                reinterpret_cast<const unsigned char*>(salt.data()),
                                static_cast<int>(salt.size()), 600000, EVP_sha256(), 32, out),
              1);
    return hex_encode(std::string(reinterpret_cast<const char*>(out), 32));
}

TEST(CredentialHash, HashesTheUtf8TextWithTheSaltBytesAsOpenSslDoes) {
    const std::string sel_hex = "00112233445566778899aabbccddeeff";
    // An ASCII PIN and a password with accented letters, so the UTF-8 bytes are hashed as typed.
    for (const std::string secret : {"123456", "Mot-de-passe été 2026"}) {
        const std::optional<std::string> hash = credential_hash(secret, sel_hex);
        ASSERT_TRUE(hash);
        EXPECT_EQ(*hash, openssl_credential_hex(secret, sel_hex)) << secret;
        EXPECT_EQ(hash->size(), 64u);
        EXPECT_EQ(hash->find_first_not_of("0123456789abcdef"), std::string::npos);
    }
}

TEST(CredentialHash, ChunkedHashEqualsOneShotAndTheSaltCaseDoesNotMatter) {
    const std::string sel_hex = "a1b2c3d4e5f60718293a4b5c6d7e8f90";
    std::optional<Pbkdf2State> state = credential_hash_start("654321", sel_hex);
    ASSERT_TRUE(state);
    int calls = 0;
    while (!pbkdf2_run(*state, 5000)) ++calls;
    EXPECT_EQ(calls, 119);  // 600 000 iterations in 120 chunks of 5000
    const std::string chunked = credential_hash_finish(*state);
    EXPECT_EQ(credential_hash("654321", sel_hex), chunked);
    EXPECT_EQ(credential_hash("654321", "A1BA13C7DCAF8846544503BE9A28BE30"), chunked);
}

TEST(CredentialHash, RefusesASaltThatIsNot16HexBytes) {
    // Refused: empty text, 31 characters, 34 characters, a non-hex letter, and a space among 32
    // characters.
    for (const char* sel_hex : {"", "00112233445566778899aabbccddeef", "00112233445566778899aabbccddeeff00",
                                "00112233445566778899aabbccddeefg", "0011223344556677 899aabbccddeeff"}) {
        EXPECT_FALSE(credential_hash("123456", sel_hex)) << sel_hex;
        EXPECT_FALSE(credential_hash_start("123456", sel_hex)) << sel_hex;
    }
}

TEST(CredentialHash, NewSaltIsThe16BytesInLowerCaseHex) {
    const std::array<std::uint8_t, 16> random = {0xde, 0xad, 0xbe, 0xef, 0, 1, 2,    3,
                                                 4,    5,    6,    7,    8, 9, 0xaa, 0xff};
    EXPECT_EQ(new_salt_hex(random), "deadbeef00010203040506070809aaff");
}

}  // namespace
}  // namespace bativa::core
