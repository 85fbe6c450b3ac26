// The Roboto faces of the page's PDF writer. The page's module carries no font: the
// page fetches the four TrueType files from its own assets and hands them over before
// its first drawing, so that loading the page does not compile 1.2 MB of fonts.
#include "wasm/supplied_fonts.hpp"

#include <array>
#include <vector>

#include "pdf/roboto_fonts.hpp"
#include "pdf/truetype_font.hpp"

namespace bativa::core::pdf {
namespace {

struct FaceFile {
    std::string_view name;
    FontFace face;
};

constexpr FaceFile kFaceFiles[] = {
    {"Roboto-Regular.ttf", FontFace::Regular},
    {"Roboto-Medium.ttf", FontFace::Medium},
    {"Roboto-Italic.ttf", FontFace::Italic},
    {"Roboto-MediumItalic.ttf", FontFace::MediumItalic},
};

std::array<std::vector<std::uint8_t>, kFaceCount>& supplied() {
    static std::array<std::vector<std::uint8_t>, kFaceCount> files;
    return files;
}

}  // namespace

// Empty until the page supplies the face.
std::span<const std::uint8_t> roboto_font_file(FontFace face) { return supplied()[static_cast<int>(face)]; }

bool supply_font_file(std::string_view name, std::string_view bytes) {
    for (const FaceFile& file : kFaceFiles) {
        if (file.name != name) continue;
        std::vector<std::uint8_t> font(bytes.begin(), bytes.end());
        if (!TrueTypeFont::parse(font)) return false;
        supplied()[static_cast<int>(file.face)] = std::move(font);
        return true;
    }
    return false;
}

}  // namespace bativa::core::pdf
