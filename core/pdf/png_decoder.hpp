#pragma once
// PNG decoding into 8-bit gray or RGB samples with an optional 8-bit alpha channel.
#include <cstdint>
#include <span>
#include <vector>

#include "pdf/result.hpp"

namespace bativa::core::pdf {

// Most pixels accepted in one image (about 40 million: 8000 × 5000).
inline constexpr std::uint64_t kMaxImagePixels = 40'000'000;

struct RasterImage {
    int width = 0;
    int height = 0;
    int channels = 3;                  // 1 (gray) or 3 (RGB)
    std::vector<std::uint8_t> pixels;  // width × height × channels, rows top to bottom
    std::vector<std::uint8_t> alpha;   // width × height, empty when every pixel is opaque
};

// Decodes every PNG colour type and bit depth (1, 2, 4, 8 and 16 bits; palettes; tRNS
// transparency; Adam7 interlacing). 16-bit samples keep their high byte. Fails with a
// French message on a damaged or unsupported file, or one above kMaxImagePixels.
Result<RasterImage> decode_png(std::span<const std::uint8_t> file);

// True when the bytes start with the PNG signature.
bool is_png(std::span<const std::uint8_t> file);

}  // namespace bativa::core::pdf
