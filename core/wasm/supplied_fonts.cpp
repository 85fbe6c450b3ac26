// The Roboto faces and the fallback font of the page's PDF writer. The page's module
// carries no font: the page fetches the five TrueType files from its own assets and hands
// them over before its first drawing, so that loading the page does not compile 2 MB of
// fonts.
#include "wasm/supplied_fonts.hpp"

#include <array>
#include <vector>

#include "pdf/roboto_fonts.hpp"
#include "pdf/truetype_font.hpp"

namespace bativa::core::pdf {
namespace {

struct FontFile {
    std::string_view name;
    int slot;  // a FontFace, or kFallbackFont
};

constexpr FontFile kFontFiles[] = {
    {"Roboto-Regular.ttf", static_cast<int>(FontFace::Regular)},
    {"Roboto-Medium.ttf", static_cast<int>(FontFace::Medium)},
    {"Roboto-Italic.ttf", static_cast<int>(FontFace::Italic)},
    {"Roboto-MediumItalic.ttf", static_cast<int>(FontFace::MediumItalic)},
    {"DejaVuSans.ttf", kFallbackFont},
};

std::array<std::vector<std::uint8_t>, kFontCount>& supplied() {
    static std::array<std::vector<std::uint8_t>, kFontCount> files;
    return files;
}

}  // namespace

// Empty until the page supplies the face.
std::span<const std::uint8_t> roboto_font_file(FontFace face) { return supplied()[static_cast<int>(face)]; }

std::span<const std::uint8_t> fallback_font_file() { return supplied()[kFallbackFont]; }

bool supply_font_file(std::string_view name, std::string_view bytes) {
    for (const FontFile& file : kFontFiles) {
        if (file.name != name) continue;
        std::vector<std::uint8_t> font(bytes.begin(), bytes.end());
        if (!TrueTypeFont::parse(font)) return false;
        supplied()[file.slot] = std::move(font);
        return true;
    }
    return false;
}

}  // namespace bativa::core::pdf
