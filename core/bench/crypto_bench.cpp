// One credential hash (PBKDF2-HMAC-SHA-256, 600,000 iterations, 32 bytes): the core's
// own implementation and OpenSSL's on the same input.
#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include "crypto/credential_hash.hpp"

namespace {

// Hex text of the same sixteen bytes that OpenSslPbkdf2 passes as its salt array, so both
// benchmarks hash identical input.
constexpr const char* kSaltHex = "00112233445566778899aabbccddeeff";

void CorePbkdf2(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(bativa::core::credential_hash("123456", kSaltHex));
}
// A fixed five iterations, timed in milliseconds, since each 600,000-round hash is slow.
BENCHMARK(CorePbkdf2)->Unit(benchmark::kMillisecond)->Iterations(5);

void OpenSslPbkdf2(benchmark::State& state) {
    const unsigned char salt[16] = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77,
                                    0x88, 0x99, 0xaa, 0xbb, 0xcc, 0xdd, 0xee, 0xff};
    unsigned char out[32];
    for (auto _ : state) {
        // The password length 6 is passed explicitly, and the 32-byte output matches the length
        // the core hash produces.
        PKCS5_PBKDF2_HMAC("123456", 6, salt, sizeof salt, 600000, EVP_sha256(), sizeof out, out);
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(OpenSslPbkdf2)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
