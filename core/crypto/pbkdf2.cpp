/*
 * Derives keys with PBKDF2-HMAC-SHA-256 in resumable steps. pbkdf2_start prepares the password's
 * HMAC pads once. pbkdf2_run spends a budget of iterations across blocks: it computes each block's
 * U1 through the generic hash and the rest through pbkdf2_kernel on words, then appends each
 * finished block. pbkdf2_finish and pbkdf2_hmac_sha256 run until the derived key has its length.
 * All progress lives in Pbkdf2State, so a caller can stop between calls and resume with the same
 * state.
 */
#include "crypto/pbkdf2.hpp"

#include <algorithm>

#include "crypto/sha256_block.hpp"

namespace bativa::core {
namespace {

using Words = std::array<std::uint32_t, 8>;

// Runs `count` PBKDF2 iterations on 32-byte values held as words: u = HMAC(u) and
// t ^= u, each HMAC being two compressions of one padded block from the prepared
// pad states. Kept out of line so that the engine can swap in optimised code
// between chunks, and free of allocation.
[[gnu::noinline]] void pbkdf2_kernel(const Words& inner, const Words& outer, Words& u, Words& t,
                                     std::uint32_t count) {
    // One block holding a 32-byte message after a 64-byte pad: 0x80, zeros, 768 bits.
    std::uint32_t block[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0x80000000u, 0, 0, 0, 0, 0, 0, (64 + 32) * 8};
    // Words 0-7 of block are overwritten each step with a 32-byte value; words 8-15 hold the fixed
    // padding and never change.
    std::uint32_t state[8];
    for (std::uint32_t n = 0; n < count; ++n) {
        // Inner hash: the inner pad midstate compressed with U gives HMAC's inner digest in state.
        for (int i = 0; i < 8; ++i) block[i] = u[i];
        for (int i = 0; i < 8; ++i) state[i] = inner[i];
        sha256_detail::compress_words(state, block);
        // Outer hash of that inner digest from the outer midstate; the result is the next U.
        for (int i = 0; i < 8; ++i) block[i] = state[i];
        for (int i = 0; i < 8; ++i) state[i] = outer[i];
        sha256_detail::compress_words(state, block);
        for (int i = 0; i < 8; ++i) {
            u[i] = state[i];
            t[i] ^= state[i];
        }
    }
}

// U1 = HMAC(password, salt || INT(block)).
Words first_u(const Pbkdf2State& state) {
    // The block index as 4 big-endian bytes, hashed after the salt.
    const std::uint8_t index[4] = {
        static_cast<std::uint8_t>(state.block >> 24), static_cast<std::uint8_t>(state.block >> 16),
        static_cast<std::uint8_t>(state.block >> 8), static_cast<std::uint8_t>(state.block)};
    Sha256 inner = Sha256::resume(state.key.inner, 64);
    inner.update(state.salt);
    inner.update(index);
    const Sha256Digest inner_digest = inner.finish();
    Sha256 outer = Sha256::resume(state.key.outer, 64);
    outer.update(inner_digest);
    const Sha256Digest digest = outer.finish();
    Words words;
    // Words are read big-endian so that the kernel works on the same value the digest bytes spell.
    for (int i = 0; i < 8; ++i) words[i] = sha256_detail::load_be32(digest.data() + 4 * i);
    return words;
}

void append_block(Pbkdf2State& state) {
    std::uint8_t bytes[32];
    for (int i = 0; i < 8; ++i) sha256_detail::store_be32(bytes + 4 * i, state.t[i]);
    // Only the bytes still needed are taken, so the last block is cut: a length of 40 takes 32
    // bytes from block 1 and 8 from block 2.
    const std::size_t take = std::min<std::size_t>(32, state.length - state.derived.size());
    state.derived.append(reinterpret_cast<const char*>(bytes), take);
}

// A length of 0 is complete from the start, so pbkdf2_run returns true without doing any work.
bool complete(const Pbkdf2State& state) { return state.derived.size() >= state.length; }

}  // namespace

Pbkdf2State pbkdf2_start(std::string_view password, std::string_view salt, std::uint32_t iterations,
                         std::size_t length) {
    Pbkdf2State state;
    state.key = hmac_sha256_key(password);
    state.salt = std::string(salt);
    // An iteration count of 0 is raised to 1.
    state.iterations = std::max<std::uint32_t>(iterations, 1);
    state.length = std::min(length, kPbkdf2MaxLength);
    state.derived.reserve(state.length);
    return state;
}

bool pbkdf2_run(Pbkdf2State& state, std::uint32_t max_iterations) {
    std::uint32_t budget = max_iterations;
    while (budget > 0 && !complete(state)) {
        // U1 counts as one iteration of the budget, like each kernel step.
        if (state.done == 0) {
            state.u = first_u(state);
            state.t = state.u;
            state.done = 1;
            --budget;
        } else {
            // The count stops at the block's end, so leftover budget starts the next block within
            // the same call.
            const std::uint32_t count = std::min(budget, state.iterations - state.done);
            pbkdf2_kernel(state.key.inner, state.key.outer, state.u, state.t, count);
            state.done += count;
            budget -= count;
        }
        // A finished block is appended and the next starts from done 0, which keeps done below
        // iterations between calls.
        if (state.done == state.iterations) {
            append_block(state);
            ++state.block;
            state.done = 0;
        }
    }
    return complete(state);
}

std::uint64_t pbkdf2_remaining(const Pbkdf2State& state) {
    if (complete(state)) return 0;
    // Rounded up to whole blocks, counting the current one. With length 32, 600 000 iterations and
    // done 5000, 1 × 600 000 − 5000 = 595 000 remain.
    const std::uint64_t blocks_left = (state.length - state.derived.size() + 31) / 32;
    return blocks_left * state.iterations - state.done;
}

// Runs chunks of kPbkdf2ChunkIterations until complete, then returns a copy of the derived bytes,
// which the state also keeps.
std::string pbkdf2_finish(Pbkdf2State& state) {
    while (!pbkdf2_run(state, kPbkdf2ChunkIterations)) {
    }
    return state.derived;
}

std::string pbkdf2_hmac_sha256(std::string_view password, std::string_view salt, std::uint32_t iterations,
                               std::size_t length) {
    Pbkdf2State state = pbkdf2_start(password, salt, iterations, length);
    return pbkdf2_finish(state);
}

}  // namespace bativa::core
