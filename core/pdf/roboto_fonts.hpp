#pragma once
// The Roboto TrueType files compiled into the library.
#include <cstdint>
#include <span>

#include "pdf/pdf_types.hpp"

namespace bativa::core::pdf {

// The whole TrueType file of one face (about 300 KB each).
std::span<const std::uint8_t> roboto_font_file(FontFace face);

}  // namespace bativa::core::pdf
