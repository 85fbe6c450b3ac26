#pragma once
// Small value types shared by the drawing layer: faces, colours, orientation, alignment.
#include <cstdint>

namespace bativa::core::pdf {

// The four embedded Roboto faces.
enum class FontFace { Regular, Medium, Italic, MediumItalic };
inline constexpr int kFaceCount = 4;
// The fonts a PDF may embed: the four faces, then the fallback font for the characters
// they lack (one face for all four).
inline constexpr int kFallbackFont = kFaceCount;
inline constexpr int kFontCount = kFaceCount + 1;

// A colour with 8-bit red, green and blue components.
struct Rgb {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// The colour written as 0xRRGGBB.
constexpr Rgb rgb(std::uint32_t hex) {
    return {static_cast<std::uint8_t>(hex >> 16), static_cast<std::uint8_t>(hex >> 8),
            static_cast<std::uint8_t>(hex)};
}

enum class PageOrientation { Portrait, Landscape };

enum class Align { Left, Center, Right };

// A4 in points (1/72 inch).
inline constexpr double kA4ShortSide = 595.28;
inline constexpr double kA4LongSide = 841.89;

}  // namespace bativa::core::pdf
