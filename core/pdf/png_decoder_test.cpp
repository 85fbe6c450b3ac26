/*
 * Builds PNG files with zlib from a known sample pattern and checks that decode_png returns every
 * pixel as predicted. encode lays out the rows of each pass with raw_rows, filters them with
 * append_filtered (cycling all five filter types), compresses them and writes the chunks. The
 * first test runs a table of colour types, depths, palettes, tRNS data and Adam7 cases and
 * recomputes each expected pixel from sample_of. The second test edits known header bytes or
 * removes chunks to produce refusals.
 */
#include "pdf/png_decoder.hpp"

#include <gtest/gtest.h>
#include <zlib.h>

#include <array>
#include <cstdlib>
#include <string>

namespace bativa::core::pdf {
namespace {

// Appends v big-endian, as every PNG integer field is stored.
void put_u32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

void chunk(std::vector<std::uint8_t>& png, const char* type, const std::vector<std::uint8_t>& data) {
    put_u32(png, static_cast<std::uint32_t>(data.size()));
    std::vector<std::uint8_t> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    png.insert(png.end(), body.begin(), body.end());
    // The CRC covers the type and the data but not the length field, computed with zlib's crc32.
    put_u32(png, static_cast<std::uint32_t>(crc32(0, body.data(), static_cast<uInt>(body.size()))));
}

int channel_count(int color_type) {
    // Stored samples per pixel in the file: palette 1, gray-with-alpha 2, and anything else not
    // listed 4.
    return color_type == 0 || color_type == 3 ? 1 : color_type == 2 ? 3 : color_type == 4 ? 2 : 4;
}

// Sample value of channel c of pixel (x, y) at the given depth: varied, covering the range.
int sample_of(int x, int y, int c, int depth) {
    // Wrapped to the depth's range. For example, x=1, y=2, c=0 at depth 4 gives (37+202+0+2) % 16
    // = 1.
    return (x * 37 + y * 101 + c * 59 + x * y) % (1 << depth);
}

int paeth(int a, int b, int c) {
    const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

// One test image: size, colour type, depth, Adam7 flag, raw tRNS bytes and the number of palette
// entries to write.
struct PngFixture {
    PngFixture(int w, int h, int type, int bits, bool adam7 = false,
               std::vector<std::uint8_t> transparency = {}, int palette = 0)
        : width(w),
          height(h),
          color_type(type),
          depth(bits),
          interlaced(adam7),
          trns(std::move(transparency)),
          palette_size(palette) {}
    int width;
    int height;
    int color_type;
    int depth;
    bool interlaced;
    std::vector<std::uint8_t> trns;
    int palette_size;
};

// Raw (unfiltered) rows of a sub-image made of the pixels (x0 + i·dx, y0 + j·dy).
std::vector<std::vector<std::uint8_t>> raw_rows(const PngFixture& fixture, int x0, int y0, int dx, int dy) {
    const int channels = channel_count(fixture.color_type);
    std::vector<std::vector<std::uint8_t>> rows;
    // A pass whose y0 is past the height yields no rows.
    for (int y = y0; y < fixture.height; y += dy) {
        std::vector<std::uint8_t> row;
        int bit = 0;
        for (int x = x0; x < fixture.width; x += dx) {
            for (int c = 0; c < channels; ++c) {
                int v = sample_of(x, y, c, fixture.depth);
                // Palette indices are kept below palette_size, so every index has an entry.
                if (fixture.color_type == 3) v %= fixture.palette_size;
                if (fixture.depth == 16) {
                    row.push_back(static_cast<std::uint8_t>(v >> 8));
                    row.push_back(static_cast<std::uint8_t>(v));
                } else if (fixture.depth == 8) {
                    row.push_back(static_cast<std::uint8_t>(v));
                } else {
                    // bit restarts at 0 for each row, so every row begins on a fresh byte, as in
                    // the decoder's row_bytes.
                    if (bit % 8 == 0) row.push_back(0);
                    row.back() |= static_cast<std::uint8_t>(v << (8 - fixture.depth - bit % 8));
                    bit += fixture.depth;
                }
            }
        }
        // Columns past the width give an empty row, which is dropped so that the pass contributes
        // nothing, matching the decoder's skipping of empty passes.
        if (!row.empty()) rows.push_back(row);
    }
    return rows;
}

// Filters each row with types 0..4 in turn and appends filter byte + data.
void append_filtered(std::vector<std::uint8_t>& out, const std::vector<std::vector<std::uint8_t>>& rows,
                     int bpp) {
    for (std::size_t r = 0; r < rows.size(); ++r) {
        // Row r of each pass uses filter type r % 5, so any pass with five or more rows exercises
        // every type.
        const int type = static_cast<int>(r % 5);
        out.push_back(static_cast<std::uint8_t>(type));
        const auto& cur = rows[r];
        for (std::size_t i = 0; i < cur.size(); ++i) {
            const int a = i >= static_cast<std::size_t>(bpp) ? cur[i - bpp] : 0;
            // Neighbours come from the unfiltered rows, which is what the decoder sees after
            // restoring the previous row; rows of one pass have equal length.
            const int b = r > 0 ? rows[r - 1][i] : 0;
            const int c = r > 0 && i >= static_cast<std::size_t>(bpp) ? rows[r - 1][i - bpp] : 0;
            const int predictor = type == 0   ? 0
                                  : type == 1 ? a
                                  : type == 2 ? b
                                  : type == 3 ? (a + b) / 2
                                              : paeth(a, b, c);
            // The uint8_t cast wraps the difference modulo 256, undone by the decoder's wrapping
            // addition.
            out.push_back(static_cast<std::uint8_t>(cur[i] - predictor));
        }
    }
}

std::vector<std::uint8_t> encode(const PngFixture& fixture) {
    std::vector<std::uint8_t> png = {137, 80, 78, 71, 13, 10, 26, 10};
    std::vector<std::uint8_t> header;
    put_u32(header, static_cast<std::uint32_t>(fixture.width));
    put_u32(header, static_cast<std::uint32_t>(fixture.height));
    header.insert(header.end(),
                  {static_cast<std::uint8_t>(fixture.depth), static_cast<std::uint8_t>(fixture.color_type), 0,
                   0, static_cast<std::uint8_t>(fixture.interlaced ? 1 : 0)});
    chunk(png, "IHDR", header);
    if (fixture.color_type == 3) {
        std::vector<std::uint8_t> palette;
        for (int i = 0; i < fixture.palette_size; ++i)
            palette.insert(palette.end(),
                           {static_cast<std::uint8_t>(i * 40), static_cast<std::uint8_t>(255 - i * 30),
                            static_cast<std::uint8_t>(i * 7)});
        chunk(png, "PLTE", palette);
    }
    if (!fixture.trns.empty()) chunk(png, "tRNS", fixture.trns);
    // Same byte distance as the decoder's bpp, so both sides agree on the left neighbour.
    const int bpp = std::max(1, channel_count(fixture.color_type) * fixture.depth / 8);
    std::vector<std::uint8_t> raw;
    if (!fixture.interlaced) {
        append_filtered(raw, raw_rows(fixture, 0, 0, 1, 1), bpp);
    } else {
        const std::array<std::array<int, 4>, 7> passes = {{{0, 0, 8, 8},
                                                           {4, 0, 8, 8},
                                                           {0, 4, 4, 8},
                                                           {2, 0, 4, 4},
                                                           {0, 2, 2, 4},
                                                           {1, 0, 2, 2},
                                                           {0, 1, 1, 2}}};
        // Each pass is filtered on its own, so the first row of each pass has no row above it.
        for (const auto& p : passes) append_filtered(raw, raw_rows(fixture, p[0], p[1], p[2], p[3]), bpp);
    }
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::vector<std::uint8_t> packed(size);
    // compress2 writes a zlib stream and sets size to its real length.
    compress2(packed.data(), &size, raw.data(), static_cast<uLong>(raw.size()), 9);
    packed.resize(size);
    // Split the data over two IDAT chunks, as encoders do.
    const std::size_t half = packed.size() / 2;
    chunk(png, "IDAT", {packed.begin(), packed.begin() + static_cast<long>(half)});
    chunk(png, "IDAT", {packed.begin() + static_cast<long>(half), packed.end()});
    chunk(png, "IEND", {});
    return png;
}

std::uint8_t to8(int v, int depth) {
    if (depth == 16) return static_cast<std::uint8_t>(v >> 8);
    // At depth 8 this reduces to v·255/255 = v.
    return static_cast<std::uint8_t>(v * 255 / ((1 << depth) - 1));
}

TEST(PngDecoder, DecodesEveryColourTypeAndDepth) {
    const std::vector<PngFixture> fixtures = {
        {13, 7, 0, 1},
        {13, 7, 0, 2},
        {13, 7, 0, 4},
        {13, 7, 0, 8},
        {13, 7, 0, 16},
        {9, 5, 2, 8},
        {9, 5, 2, 16},
        {11, 6, 3, 1, false, {}, 2},
        {11, 6, 3, 2, false, {0, 128}, 4},
        {11, 6, 3, 4, false, {}, 16},
        {11, 6, 3, 8, false, {255, 10, 20, 30}, 200},
        {7, 4, 4, 8},
        {7, 4, 4, 16},
        {6, 9, 6, 8},
        {6, 9, 6, 16},
        {13, 11, 6, 8, true},
        {10, 9, 3, 4, true, {}, 16},
        {1, 1, 0, 1, true},
        {3, 2, 2, 16, true},
        {5, 3, 0, 8, false, {0, 7}},
        {5, 3, 2, 8, false, {0, 37, 0, 96, 0, 155}},
    };
    for (const auto& fixture : fixtures) {
        SCOPED_TRACE("type " + std::to_string(fixture.color_type) + " depth " +
                     std::to_string(fixture.depth) + (fixture.interlaced ? " interlaced" : ""));
        auto image = decode_png(encode(fixture));
        ASSERT_TRUE(image) << image.error();
        ASSERT_EQ(image->width, fixture.width);
        ASSERT_EQ(image->height, fixture.height);
        const bool gray = fixture.color_type == 0 || fixture.color_type == 4;
        ASSERT_EQ(image->channels, gray ? 1 : 3);
        bool any_transparent = false;
        for (int y = 0; y < fixture.height; ++y) {
            for (int x = 0; x < fixture.width; ++x) {
                const std::size_t at = static_cast<std::size_t>(y * fixture.width + x);
                const std::uint8_t* px =
                    image->pixels.data() + at * static_cast<std::size_t>(image->channels);
                int expected_alpha = 255;
                if (fixture.color_type == 3) {
                    const int index = sample_of(x, y, 0, fixture.depth) % fixture.palette_size;
                    ASSERT_EQ(px[0], static_cast<std::uint8_t>(index * 40));
                    ASSERT_EQ(px[1], static_cast<std::uint8_t>(255 - index * 30));
                    ASSERT_EQ(px[2], static_cast<std::uint8_t>(index * 7));
                    if (index < static_cast<int>(fixture.trns.size()))
                        expected_alpha = fixture.trns[static_cast<std::size_t>(index)];
                } else {
                    const int colours = gray ? 1 : 3;
                    bool key_match = !fixture.trns.empty();
                    for (int c = 0; c < colours; ++c) {
                        const int v = sample_of(x, y, c, fixture.depth);
                        ASSERT_EQ(px[c], to8(v, fixture.depth))
                            << "pixel " << x << "," << y << " channel " << c;
                        // The key holds two bytes per channel, compared at the native sample
                        // value.
                        if (key_match && v != (fixture.trns[2 * c] << 8 | fixture.trns[2 * c + 1]))
                            key_match = false;
                    }
                    if (fixture.color_type == 4 || fixture.color_type == 6)
                        expected_alpha = to8(sample_of(x, y, colours, fixture.depth), fixture.depth);
                    if (key_match) expected_alpha = 0;
                }
                if (expected_alpha != 255) any_transparent = true;
                // Per-pixel alpha is checked only when present; the check after the loop asserts
                // that emptiness matches whether any pixel was expected to be transparent.
                if (!image->alpha.empty()) {
                    ASSERT_EQ(image->alpha[at], expected_alpha) << x << "," << y;
                }
            }
        }
        EXPECT_EQ(image->alpha.empty(), !any_transparent);
    }
}

TEST(PngDecoder, RefusesDamagedOrUnsupportedFiles) {
    const auto good = encode({8, 8, 6, 8});
    ASSERT_TRUE(decode_png(good));

    auto truncated = good;
    // Losing the tail leaves either a chunk length running past the end or too little compressed
    // data, and both must fail.
    truncated.resize(good.size() - 30);
    EXPECT_FALSE(decode_png(truncated));

    auto wrong_signature = good;
    wrong_signature[1] = 'Q';
    EXPECT_FALSE(decode_png(wrong_signature));

    auto bad_depth = encode({4, 4, 2, 8});
    // Offset 24 is the depth byte: 8 signature bytes, 8 bytes of IHDR length and type, then 8
    // bytes of width and height.
    bad_depth[8 + 8 + 8] = 4;  // RGB at 4 bits does not exist
    auto refused = decode_png(bad_depth);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(), "Image PNG de format non pris en charge.");

    // An IHDR announcing 100000 × 100000 pixels is refused before any allocation.
    auto huge = encode({4, 4, 0, 8});
    // Bytes 16–19 and 20–23 are the big-endian width and height; their product of 10^10 pixels
    // exceeds kMaxImagePixels.
    huge[16] = 0, huge[17] = 0x01, huge[18] = 0x86, huge[19] = 0xA0;
    huge[20] = 0, huge[21] = 0x01, huge[22] = 0x86, huge[23] = 0xA0;
    auto too_big = decode_png(huge);
    ASSERT_FALSE(too_big);
    EXPECT_EQ(too_big.error(), "Image trop grande.");

    // A palette image without its palette.
    PngFixture fixture{4, 4, 3, 8, false, {}, 4};
    auto no_palette = encode(fixture);
    const std::string text(no_palette.begin(), no_palette.end());
    const std::size_t plte = text.find("PLTE");
    // Removes the whole PLTE chunk: its 4-byte length before the type, then 4 type bytes, 12 data
    // bytes for 4 entries, and 4 CRC bytes.
    no_palette.erase(no_palette.begin() + static_cast<long>(plte) - 4,
                     no_palette.begin() + static_cast<long>(plte) + 4 + 12 + 4);
    EXPECT_FALSE(decode_png(no_palette));

    // Empty input fails the signature check.
    EXPECT_FALSE(decode_png({}));
}

}  // namespace
}  // namespace bativa::core::pdf
