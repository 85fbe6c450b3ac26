/*
 * Tests the DEFLATE code against the system zlib. Streams written here must round-trip through
 * both this inflater and zlib's, and zlib streams at several levels must decode here. Output size
 * must stay close to zlib level 6 and Adler-32 must agree. Damaged or oversized streams must be
 * refused without exceeding the output limit. The samples cover empty and tiny inputs, long runs,
 * text, random bytes and a mix.
 */
#include "pdf/deflate.hpp"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>

namespace bativa::core::pdf {
namespace {

std::vector<std::uint8_t> bytes(std::string_view text) {
    return {text.begin(), text.end()};
}

// Linear congruential generator; the top byte is kept since the low bits of such a generator
// repeat with short periods.
std::vector<std::uint8_t> pseudo_random(std::size_t n, std::uint32_t seed) {
    std::vector<std::uint8_t> out(n);
    for (auto& b : out) {
        seed = seed * 1664525u + 1013904223u;
        b = static_cast<std::uint8_t>(seed >> 24);
    }
    return out;
}

// Text with the repetitions and variety of a PDF content stream.
std::vector<std::uint8_t> content_like(std::size_t rows) {
    std::string s;
    for (std::size_t i = 0; i < rows; ++i) {
        s += "BT\n0.067 0.075 0.094 rg\n/F0 8.2 Tf\n" + std::to_string(28 + (i * 37) % 500) + ".5 " +
             std::to_string(800 - (i * 13) % 700) + " Td\n<00" + std::to_string(10 + i % 89) + "0024003A00" +
             std::to_string(i % 97 + 10) + "> Tj\nET\n";
        // Every seventh row adds a line of non-ASCII text, so bytes above 127 appear among the
        // repeats.
        if (i % 7 == 0)
            s += "Chantier Mvoumvou — Dalle béton, reçu n° " + std::to_string(i * 7919 % 10007) + "\n";
    }
    return bytes(s);
}

struct Sample {
    const char* name;
    std::vector<std::uint8_t> data;
};

std::vector<Sample> samples() {
    // One byte repeated, broken every 1000 bytes, exercises back-to-back maximum-length matches.
    std::vector<std::uint8_t> runs(300000, 'a');
    for (std::size_t i = 0; i < runs.size(); i += 1000) runs[i] = 'b';
    // Compressible text followed by random bytes puts both kinds of data in one stream.
    std::vector<std::uint8_t> mixed = content_like(3000);
    const auto noise = pseudo_random(70000, 7);
    mixed.insert(mixed.end(), noise.begin(), noise.end());
    return {
        {"empty", {}},
        {"one byte", {42}},
        {"two bytes", {0, 255}},
        {"short text", bytes("Fait à Brazzaville, le 01/02/2025")},
        {"long runs", runs},
        {"content stream", content_like(20000)},
        {"random", pseudo_random(200000, 1)},
        {"text then random", mixed},
        {"all byte values",
         [] {
             std::vector<std::uint8_t> v;
             for (int r = 0; r < 50; ++r)
                 for (int i = 0; i < 256; ++i) v.push_back(static_cast<std::uint8_t>((i * (r + 1)) & 255));
             return v;
         }()},
    };
}

std::vector<std::uint8_t> zlib_reference_compress(const std::vector<std::uint8_t>& data, int level) {
    // compressBound gives room for any input; compress2 lowers size to the bytes written.
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    std::vector<std::uint8_t> out(size);
    EXPECT_EQ(compress2(out.data(), &size, data.data(), static_cast<uLong>(data.size()), level), Z_OK);
    out.resize(size);
    return out;
}

TEST(Deflate, RoundTripsAndZlibReadsOurStreams) {
    for (const auto& sample : samples()) {
        SCOPED_TRACE(sample.name);
        const auto packed = zlib_compress(sample.data);
        // The limit equals the exact size, so producing exactly max_output bytes must be accepted.
        auto back = zlib_decompress(packed, sample.data.size());
        ASSERT_TRUE(back) << back.error();
        EXPECT_EQ(*back, sample.data);

        // One spare byte means a stream that decodes too long shows up as a mismatch rather than a
        // buffer error.
        std::vector<std::uint8_t> by_zlib(sample.data.size() + 1);
        uLongf size = static_cast<uLongf>(by_zlib.size());
        ASSERT_EQ(uncompress(by_zlib.data(), &size, packed.data(), static_cast<uLong>(packed.size())), Z_OK);
        by_zlib.resize(size);
        EXPECT_EQ(by_zlib, sample.data);

        const auto raw = deflate_raw(sample.data);
        auto raw_back = inflate_raw(raw, sample.data.size());
        ASSERT_TRUE(raw_back) << raw_back.error();
        EXPECT_EQ(*raw_back, sample.data);
    }
}

TEST(Deflate, ReadsZlibStreamsOfEveryLevel) {
    for (const auto& sample : samples()) {
        // Level 0 gives stored blocks; the other levels give Huffman-coded ones.
        for (int level : {0, 1, 6, 9}) {
            SCOPED_TRACE(std::string(sample.name) + " level " + std::to_string(level));
            const auto packed = zlib_reference_compress(sample.data, level);
            auto back = zlib_decompress(packed, sample.data.size());
            ASSERT_TRUE(back) << back.error();
            EXPECT_EQ(*back, sample.data);
        }
    }
}

TEST(Deflate, CompressesAboutAsWellAsZlib) {
    const auto text = content_like(20000);
    const auto ours = zlib_compress(text);
    const auto reference = zlib_reference_compress(text, 6);
    // Within 15% of zlib level 6 and under a fifth of the input.
    EXPECT_LE(ours.size(), reference.size() * 115 / 100) << ours.size() << " vs " << reference.size();
    EXPECT_LT(ours.size(), text.size() / 5);
    // Incompressible data costs only the stored-block framing.
    const auto noise = pseudo_random(200000, 3);
    EXPECT_LE(zlib_compress(noise).size(), noise.size() + noise.size() / 1000 + 64);
}

TEST(Deflate, Adler32MatchesZlib) {
    for (const auto& sample : samples()) {
        const uLong reference =
            ::adler32(::adler32(0L, Z_NULL, 0), sample.data.data(), static_cast<uInt>(sample.data.size()));
        EXPECT_EQ(pdf::adler32(sample.data), reference) << sample.name;
    }
}

TEST(Inflate, RefusesDamagedStreams) {
    const auto text = content_like(500);
    const auto good = zlib_compress(text);

    auto truncated = good;
    truncated.resize(good.size() / 2);
    EXPECT_FALSE(zlib_decompress(truncated, text.size()));

    auto bad_checksum = good;
    bad_checksum.back() ^= 1;
    auto checked = zlib_decompress(bad_checksum, text.size());
    ASSERT_FALSE(checked);
    EXPECT_EQ(checked.error(), "Somme de contrôle des données compressées invalide.");

    auto bad_header = good;
    // Changes the compression method in the low four bits of the first byte from 8 to 9.
    bad_header[0] = 0x79;
    EXPECT_FALSE(zlib_decompress(bad_header, text.size()));

    EXPECT_FALSE(zlib_decompress(bytes("x"), 100));
    // Bits are read least significant first: final flag 1, then block type bits 11.
    EXPECT_FALSE(inflate_raw(std::vector<std::uint8_t>{0x07}, 100));  // reserved block type 3

    auto limited = zlib_decompress(good, text.size() - 1);
    ASSERT_FALSE(limited);
    EXPECT_EQ(limited.error(), "Données décompressées trop volumineuses.");
}

TEST(Inflate, SurvivesCorruptedBytes) {
    const auto text = content_like(2000);
    const auto good = zlib_compress(text);
    auto seed = 12345u;
    for (int trial = 0; trial < 300; ++trial) {
        auto damaged = good;
        for (int k = 0; k < 3; ++k) {
            seed = seed * 1664525u + 1013904223u;
            // Bytes after the two-byte header are changed by XOR with a nonzero value. A damaged
            // stream may still decode, but never beyond the limit.
            damaged[2 + seed % (damaged.size() - 2)] ^= static_cast<std::uint8_t>(1 + (seed >> 24) % 255);
        }
        auto result = zlib_decompress(damaged, text.size() * 2);
        if (result) {
            EXPECT_LE(result->size(), text.size() * 2);
        }
    }
}

}  // namespace
}  // namespace bativa::core::pdf
