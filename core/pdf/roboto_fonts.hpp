#pragma once
// The TrueType files compiled into the library: the four Roboto faces, and the font that
// draws the characters Roboto lacks (arrows, signs, other scripts).
#include <cstdint>
#include <span>

#include "pdf/pdf_types.hpp"

namespace bativa::core::pdf {

// The whole TrueType file of one face (about 300 KB each).
std::span<const std::uint8_t> roboto_font_file(FontFace face);

// The whole TrueType file of the fallback font (DejaVu Sans, about 760 KB).
std::span<const std::uint8_t> fallback_font_file();

}  // namespace bativa::core::pdf
