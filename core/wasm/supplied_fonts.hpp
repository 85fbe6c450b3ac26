#pragma once
// The font files the page hands to its module (see supplied_fonts.cpp).
#include <string_view>

namespace bativa::core::pdf {

// Keeps the bytes of one font, named by its file ("Roboto-Regular.ttf", "Roboto-Medium.ttf",
// "Roboto-Italic.ttf", "Roboto-MediumItalic.ttf", and the fallback font "DejaVuSans.ttf");
// false, keeping nothing, for any other name or for bytes that are no readable TrueType font.
bool supply_font_file(std::string_view name, std::string_view bytes);

}  // namespace bativa::core::pdf
