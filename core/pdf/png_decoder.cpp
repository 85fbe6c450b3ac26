/*
 * Decodes a PNG file into 8-bit gray or RGB samples plus an optional alpha plane. decode_png first
 * walks the chunks, keeping the header fields, the palette, the tRNS data and the concatenated
 * IDAT bytes. It then checks the colour type and depth against the size limit and inflates all
 * passes at once. Each pass's rows are unfiltered in place and scattered into the full image. The
 * alpha plane is dropped at the end when no pixel came out below 255.
 */
#include "pdf/png_decoder.hpp"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "pdf/deflate.hpp"
#include "pdf/truetype_font.hpp"

namespace bativa::core::pdf {
namespace {

constexpr std::array<std::uint8_t, 8> kSignature = {137, 80, 78, 71, 13, 10, 26, 10};

// Origin (x0, y0) and step (dx, dy) of one interlace pass; the pixels of a pass are (x0 + i·dx, y0
// + j·dy).
struct Pass {
    int x0, y0, dx, dy;
};
constexpr std::array<Pass, 7> kAdam7 = {
    {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4}, {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}}};

// Every structural fault reports this same message; only an unsupported format and an oversized
// image have their own.
Failure damaged() {
    return {"Image PNG illisible."};
}

// Returns whichever of left, above or upper-left is closest to a + b − c, with ties going to a,
// then b. For example, a=10, b=20, c=15 gives p=15 and distances 5, 5, 0, so c wins.
std::uint8_t paeth(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a);
    const int pb = std::abs(p - b);
    const int pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return static_cast<std::uint8_t>(a);
    if (pb <= pc) return static_cast<std::uint8_t>(b);
    return static_cast<std::uint8_t>(c);
}

// Undoes the filter of each row in place; rows are `1 + row_bytes` long, the first
// byte the filter type. False on an unknown filter type.
bool unfilter(std::uint8_t* data, std::size_t rows, std::size_t row_bytes, std::size_t bpp) {
    // Null for the first row, so the above and upper-left neighbours count as 0 there.
    const std::uint8_t* prior = nullptr;
    for (std::size_t y = 0; y < rows; ++y) {
        std::uint8_t* row = data + y * (row_bytes + 1);
        const std::uint8_t type = row[0];
        std::uint8_t* cur = row + 1;
        for (std::size_t i = 0; i < row_bytes; ++i) {
            // The left neighbour lies bpp bytes back in the same row, and it is already unfiltered
            // because i runs left to right.
            const int a = i >= bpp ? cur[i - bpp] : 0;
            const int b = prior ? prior[i] : 0;
            const int c = prior && i >= bpp ? prior[i - bpp] : 0;
            switch (type) {
                case 0:
                    break;
                case 1:
                    cur[i] = static_cast<std::uint8_t>(cur[i] + a);
                    break;
                case 2:
                    cur[i] = static_cast<std::uint8_t>(cur[i] + b);
                    break;
                case 3:
                    // The sum is taken in int, so a+b up to 510 is averaged without wrapping; the
                    // uint8_t cast then wraps the result modulo 256 as the format expects.
                    cur[i] = static_cast<std::uint8_t>(cur[i] + (a + b) / 2);
                    break;
                case 4:
                    cur[i] = static_cast<std::uint8_t>(cur[i] + paeth(a, b, c));
                    break;
                default:
                    return false;
            }
        }
        // This row, now restored, becomes the above row for the next one; rows are contiguous, so
        // the next row starts row_bytes + 1 bytes later.
        prior = cur;
    }
    return true;
}

}  // namespace

bool is_png(std::span<const std::uint8_t> file) {
    return file.size() >= 8 && std::equal(kSignature.begin(), kSignature.end(), file.begin());
}

Result<RasterImage> decode_png(std::span<const std::uint8_t> file) {
    if (!is_png(file)) return damaged();
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    int depth = 0;
    int color_type = -1;
    int interlace = 0;
    std::vector<std::array<std::uint8_t, 3>> palette;
    std::vector<std::uint8_t> palette_alpha;
    std::vector<std::uint8_t> transparent_key;  // tRNS of gray or RGB images
    std::vector<std::uint8_t> compressed;
    bool seen_header = false;
    std::size_t pos = 8;
    // A chunk needs at least 12 bytes: length, type and a trailing CRC, which is stepped over and
    // never read.
    while (pos + 12 <= file.size()) {
        const std::uint32_t length = read_u32(file, pos);
        // Written as a subtraction so that a huge length cannot overflow pos + 12 + length; the
        // loop condition keeps file.size() − pos − 12 from going negative.
        if (length > file.size() - pos - 12) return damaged();
        const auto type = file.subspan(pos + 4, 4);
        const auto data = file.subspan(pos + 8, length);
        pos += 12 + std::size_t{length};
        // Compares only the four type bytes with the first four characters of name.
        const auto is = [&](const char* name) { return std::equal(type.begin(), type.end(), name); };
        if (is("IHDR")) {
            if (length < 13) return damaged();
            width = read_u32(data, 0);
            height = read_u32(data, 4);
            depth = data[8];
            color_type = data[9];
            interlace = data[12];
            // Compression and filter method must both be 0, and interlace may only be 0 (none) or
            // 1 (Adam7).
            if (data[10] != 0 || data[11] != 0 || interlace > 1) return damaged();
            seen_header = true;
        } else if (!seen_header) {
            return damaged();
        } else if (is("PLTE")) {
            if (length % 3 != 0 || length / 3 > 256) return damaged();
            for (std::uint32_t i = 0; i < length; i += 3)
                palette.push_back({data[i], data[i + 1], data[i + 2]});
        } else if (is("tRNS")) {
            // For palette images, tRNS holds one alpha per palette entry. For gray and RGB images,
            // it holds one 16-bit big-endian key sample per channel.
            if (color_type == 3)
                palette_alpha.assign(data.begin(), data.end());
            else
                transparent_key.assign(data.begin(), data.end());
        } else if (is("IDAT")) {
            // All IDAT chunks form one zlib stream, so their data is joined before inflating.
            compressed.insert(compressed.end(), data.begin(), data.end());
        } else if (is("IEND")) {
            // Anything after IEND is ignored, and chunk types not named here are skipped.
            break;
        }
    }
    if (!seen_header || width == 0 || height == 0) return damaged();
    int channels = 0;
    bool depth_ok = false;
    // channels counts stored samples per pixel; a palette pixel is a single index sample.
    switch (color_type) {
        case 0:
            channels = 1, depth_ok = depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
            break;
        case 2:
            channels = 3, depth_ok = depth == 8 || depth == 16;
            break;
        case 3:
            channels = 1, depth_ok = depth == 1 || depth == 2 || depth == 4 || depth == 8;
            break;
        case 4:
            channels = 2, depth_ok = depth == 8 || depth == 16;
            break;
        case 6:
            channels = 4, depth_ok = depth == 8 || depth == 16;
            break;
        default:
            break;
    }
    // An unknown colour type leaves depth_ok false and lands here too.
    if (!depth_ok) return Failure{"Image PNG de format non pris en charge."};
    if (color_type == 3 && palette.empty()) return damaged();
    // The product is taken in 64 bits and checked before any pixel buffer is allocated.
    if (std::uint64_t{width} * height > kMaxImagePixels) return Failure{"Image trop grande."};

    const std::size_t bits_per_pixel = static_cast<std::size_t>(channels * depth);
    // The filter's left distance in whole bytes, at least 1. For example, RGBA at 16 bits is 64
    // bits, giving 8, while gray at 2 bits gives 0, raised to 1.
    const std::size_t bpp = std::max<std::size_t>(1, bits_per_pixel / 8);
    // Rounds up to whole bytes: 13 pixels at 1 bit need 2 bytes.
    auto row_bytes = [&](std::size_t pixels) { return (pixels * bits_per_pixel + 7) / 8; };
    struct PassSize {
        Pass pass;
        std::size_t w, h;
    };
    std::vector<PassSize> passes;
    if (interlace == 0) {
        // A plain image is handled as one pass with step 1, so the loop below serves both layouts.
        passes.push_back({{0, 0, 1, 1}, width, height});
    } else {
        for (const Pass& p : kAdam7) {
            // Counts the pass columns, rounding up, or 0 when the image is no wider than the pass
            // origin. For example, width 13 with x0=4, dx=8 gives (13−4+7)/8 = 2 columns, 4 and
            // 12.
            const std::size_t w =
                width > static_cast<std::uint32_t>(p.x0) ? (width - p.x0 + p.dx - 1) / p.dx : 0;
            const std::size_t h =
                height > static_cast<std::uint32_t>(p.y0) ? (height - p.y0 + p.dy - 1) / p.dy : 0;
            passes.push_back({p, w, h});
        }
    }
    // Empty passes contribute no rows at all, not even filter bytes.
    std::size_t expected = 0;
    for (const auto& p : passes)
        if (p.w > 0 && p.h > 0) expected += p.h * (1 + row_bytes(p.w));
    auto raw = zlib_decompress(compressed, expected);
    if (!raw) return damaged();
    // Fewer bytes than the passes need is damage; extra bytes are ignored.
    if (raw->size() < expected) return damaged();

    RasterImage image;
    image.width = static_cast<int>(width);
    image.height = static_cast<int>(height);
    // Gray and gray-with-alpha give 1 channel; palette, RGB and RGBA give 3.
    image.channels = (color_type == 0 || color_type == 4) ? 1 : 3;
    const std::size_t pixel_count = std::size_t{width} * height;
    image.pixels.assign(pixel_count * static_cast<std::size_t>(image.channels), 0);
    image.alpha.assign(pixel_count, 255);
    bool translucent = false;
    // The largest sample value for depths below 8; for example, 4 bits gives 15.
    const int max_sample = (1 << depth) - 1;

    std::uint8_t* data = raw->data();
    for (const auto& p : passes) {
        if (p.w == 0 || p.h == 0) continue;
        const std::size_t rb = row_bytes(p.w);
        // The pass's rows are unfiltered in place; data is moved past them at the end of the pass.
        if (!unfilter(data, p.h, rb, bpp)) return damaged();
        for (std::size_t y = 0; y < p.h; ++y) {
            const std::uint8_t* row = data + y * (rb + 1) + 1;
            // Sample c of pixel x at the image's own depth.
            auto sample = [&](std::size_t x, int c) -> int {
                const std::size_t index =
                    x * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c);
                if (depth == 8) return row[index];
                if (depth == 16) return row[index * 2] << 8 | row[index * 2 + 1];
                const std::size_t bit = index * static_cast<std::size_t>(depth);
                // Samples are packed high bits first. For example, at depth 2, index 5 starts at
                // bit 10, so it sits in byte 1 shifted right by 8−2−2 = 4.
                const int shift = 8 - depth - static_cast<int>(bit % 8);
                return (row[bit / 8] >> shift) & max_sample;
            };
            auto to8 = [&](int v) -> std::uint8_t {
                if (depth == 16) return static_cast<std::uint8_t>(v >> 8);
                if (depth == 8) return static_cast<std::uint8_t>(v);
                // Stretches a small sample to the full 0..255 range: at 4 bits, 15 becomes 255 and
                // 7 becomes 119.
                return static_cast<std::uint8_t>(v * 255 / max_sample);
            };
            // Maps a pass row back to its row in the full image.
            const std::size_t out_y =
                static_cast<std::size_t>(p.pass.y0) + y * static_cast<std::size_t>(p.pass.dy);
            for (std::size_t x = 0; x < p.w; ++x) {
                const std::size_t out_x =
                    static_cast<std::size_t>(p.pass.x0) + x * static_cast<std::size_t>(p.pass.dx);
                const std::size_t at = out_y * width + out_x;
                std::uint8_t* px = image.pixels.data() + at * static_cast<std::size_t>(image.channels);
                std::uint8_t alpha = 255;
                switch (color_type) {
                    case 0: {
                        const int g = sample(x, 0);
                        px[0] = to8(g);
                        // The key is compared with the raw sample before scaling, always read as
                        // two bytes whatever the depth.
                        if (transparent_key.size() >= 2 &&
                            g == (transparent_key[0] << 8 | transparent_key[1]))
                            alpha = 0;
                        break;
                    }
                    case 2: {
                        const int r = sample(x, 0), g = sample(x, 1), b = sample(x, 2);
                        px[0] = to8(r), px[1] = to8(g), px[2] = to8(b);
                        if (transparent_key.size() >= 6 &&
                            r == (transparent_key[0] << 8 | transparent_key[1]) &&
                            g == (transparent_key[2] << 8 | transparent_key[3]) &&
                            b == (transparent_key[4] << 8 | transparent_key[5]))
                            alpha = 0;
                        break;
                    }
                    case 3: {
                        const auto index = static_cast<std::size_t>(sample(x, 0));
                        // An index beyond the palette leaves the pixel at its initial 0, and an
                        // index beyond the tRNS entries stays opaque.
                        if (index < palette.size())
                            px[0] = palette[index][0], px[1] = palette[index][1], px[2] = palette[index][2];
                        if (index < palette_alpha.size()) alpha = palette_alpha[index];
                        break;
                    }
                    case 4:
                        px[0] = to8(sample(x, 0));
                        alpha = to8(sample(x, 1));
                        break;
                    // Only colour type 6 reaches here, since other types were refused above.
                    default:
                        px[0] = to8(sample(x, 0)), px[1] = to8(sample(x, 1)), px[2] = to8(sample(x, 2));
                        alpha = to8(sample(x, 3));
                        break;
                }
                image.alpha[at] = alpha;
                if (alpha != 255) translucent = true;
            }
        }
        data += p.h * (rb + 1);
    }
    // An empty alpha plane tells callers that the image is fully opaque.
    if (!translucent) image.alpha.clear();
    return image;
}

}  // namespace bativa::core::pdf
