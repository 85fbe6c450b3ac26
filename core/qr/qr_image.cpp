/*
 * Renders a QrCode as SVG with a 4-module light border and turns it into a data address. qr_image
 * runs encode_qr, qr_svg and percent_encode_component in that order.
 */
#include "qr/qr_image.hpp"

namespace bativa::core {
namespace {

// The border in modules is added to every coordinate and counted twice in the view box side.
constexpr int kQuietZone = 4;
constexpr std::string_view kImagePrefix = "data:image/svg+xml;charset=utf-8,";

// Bytes of 0x80 and above fail every test here and are escaped.
bool is_unreserved(unsigned char byte) {
  if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9')) {
    return true;
  }
  return std::string_view("-_.!~*'()").find(static_cast<char>(byte)) != std::string_view::npos;
}

}  // namespace

std::string percent_encode_component(std::string_view text) {
  constexpr std::string_view kHex = "0123456789ABCDEF";
  std::string encoded;
  // Reserves for the worst case, where every byte becomes three characters.
  encoded.reserve(text.size() * 3);
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (is_unreserved(byte)) {
      encoded += c;
      continue;
    }
    encoded += '%';
    // High nibble first: '<' (0x3C) becomes %3C.
    encoded += kHex[byte >> 4];
    encoded += kHex[byte & 0x0F];
  }
  return encoded;
}

std::string qr_svg(const QrCode& code, int side) {
  const std::string side_text = std::to_string(side);
  // The size plus both borders; version 1 gives 21 + 8 = 29.
  const std::string view = std::to_string(code.size + 2 * kQuietZone);
  std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + side_text + "\" height=\"" +
                    side_text + "\" viewBox=\"0 0 " + view + " " + view + "\">";
  svg += "<rect width=\"100%\" height=\"100%\" fill=\"#FFFFFF\"/>";
  svg += "<path d=\"";
  for (int row = 0; row < code.size; ++row) {
    for (int column = 0; column < code.size; ++column) {
      if (!qr_module(code, row, column)) continue;
      svg += 'M';
      svg += std::to_string(column + kQuietZone);
      svg += ',';
      svg += std::to_string(row + kQuietZone);
      // Moves to the module's top-left corner and traces a unit square; module (0, 0) gives
      // M4,4h1v1h-1z.
      svg += "h1v1h-1z";
    }
  }
  svg += "\" fill=\"#111318\"/></svg>";
  return svg;
}

std::string qr_image(std::string_view text, int side) {
  // Every quote, '#', space, '<' and '>' of the SVG becomes %XX.
  return std::string(kImagePrefix) + percent_encode_component(qr_svg(encode_qr(text), side));
}

}  // namespace bativa::core
