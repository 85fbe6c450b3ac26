#pragma once
// The QR code of a text drawn as an SVG image, and that image as a data address
// usable directly as the source of an image element.
#include <string>
#include <string_view>

#include "qr/qr_encoder.hpp"

namespace bativa::core {

// Side of the image in pixels when the caller gives none.
inline constexpr int kQrDefaultSide = 220;

// The SVG document of a symbol: a quiet zone of 4 modules on every side (view box 0 0 W W,
// W = size + 8, 29 to 57), `width` and `height` equal to side (written as given), a white
// background and one path of unit squares for the dark modules.
std::string qr_svg(const QrCode& code, int side);

// "data:image/svg+xml;charset=utf-8," followed by the percent-encoded SVG of the text's
// QR code (see encode_qr: never fails, at most 192 bytes held).
std::string qr_image(std::string_view text, int side = kQrDefaultSide);

// Percent-encodes every byte except ASCII letters, digits and - _ . ! ~ * ' ( ),
// as %XX with upper-case hexadecimal digits.
std::string percent_encode_component(std::string_view text);

}  // namespace bativa::core
