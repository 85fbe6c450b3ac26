#pragma once
// The SHA-256 compression function (FIPS 180-4, section 6.2.2), shared by the
// incremental hash and the PBKDF2 kernel. Internal to the crypto area.
#include <cstdint>

namespace bativa::core::sha256_detail {

inline constexpr std::uint32_t kInitialState[8] = {
    0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a, 0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19,
};

inline constexpr std::uint32_t kRoundConstants[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2,
};

inline std::uint32_t rotr(std::uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }

// Big-endian 32-bit word at p[0..3].
inline std::uint32_t load_be32(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
           std::uint32_t{p[3]};
}

inline void store_be32(std::uint8_t* p, std::uint32_t v) {
    p[0] = static_cast<std::uint8_t>(v >> 24);
    p[1] = static_cast<std::uint8_t>(v >> 16);
    p[2] = static_cast<std::uint8_t>(v >> 8);
    p[3] = static_cast<std::uint8_t>(v);
}

inline std::uint32_t big_sigma0(std::uint32_t x) { return rotr(x, 2) ^ rotr(x, 13) ^ rotr(x, 22); }
inline std::uint32_t big_sigma1(std::uint32_t x) { return rotr(x, 6) ^ rotr(x, 11) ^ rotr(x, 25); }
inline std::uint32_t small_sigma0(std::uint32_t x) { return rotr(x, 7) ^ rotr(x, 18) ^ (x >> 3); }
inline std::uint32_t small_sigma1(std::uint32_t x) { return rotr(x, 17) ^ rotr(x, 19) ^ (x >> 10); }

// One round on the working variables; the caller rotates their roles instead of
// moving values, so each round only writes d and h.
inline void sha_round(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t& d, std::uint32_t e,
                      std::uint32_t f, std::uint32_t g, std::uint32_t& h, std::uint32_t k_plus_w) {
    const std::uint32_t t1 = h + big_sigma1(e) + (g ^ (e & (f ^ g))) + k_plus_w;
    const std::uint32_t t2 = big_sigma0(a) + ((a & b) | (c & (a | b)));
    d += t1;
    h = t1 + t2;
}

// Folds one 512-bit block, given as 16 big-endian words, into `state`. The rounds are
// unrolled so that every index into the schedule is a constant: it then lives in
// registers (wasm locals) instead of memory, about a fifth faster in wasm and a little
// natively. Inlining it as well makes the native kernel slower.
inline void compress_words(std::uint32_t state[8], const std::uint32_t block[16]) {
    std::uint32_t w[16];
    for (int i = 0; i < 16; ++i) w[i] = block[i];
    std::uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
    std::uint32_t e = state[4], f = state[5], g = state[6], h = state[7];
#pragma GCC unroll 8
    for (int i = 0; i < 64; i += 8) {
        if (i >= 16) {
#pragma GCC unroll 8
            for (int j = 0; j < 8; ++j) {
                const int n = (i + j) & 15;
                w[n] += small_sigma1(w[(n + 14) & 15]) + w[(n + 9) & 15] + small_sigma0(w[(n + 1) & 15]);
            }
        }
        const std::uint32_t* k = kRoundConstants + i;
        const std::uint32_t* x = w + (i & 15);
        sha_round(a, b, c, d, e, f, g, h, k[0] + x[0]);
        sha_round(h, a, b, c, d, e, f, g, k[1] + x[1]);
        sha_round(g, h, a, b, c, d, e, f, k[2] + x[2]);
        sha_round(f, g, h, a, b, c, d, e, k[3] + x[3]);
        sha_round(e, f, g, h, a, b, c, d, k[4] + x[4]);
        sha_round(d, e, f, g, h, a, b, c, k[5] + x[5]);
        sha_round(c, d, e, f, g, h, a, b, k[6] + x[6]);
        sha_round(b, c, d, e, f, g, h, a, k[7] + x[7]);
    }
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
    state[4] += e;
    state[5] += f;
    state[6] += g;
    state[7] += h;
}

// Folds one 64-byte block into `state`.
inline void compress_bytes(std::uint32_t state[8], const std::uint8_t block[64]) {
    std::uint32_t words[16];
    for (int i = 0; i < 16; ++i) words[i] = load_be32(block + 4 * i);
    compress_words(state, words);
}

}  // namespace bativa::core::sha256_detail
