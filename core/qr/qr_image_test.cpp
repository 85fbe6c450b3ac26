/*
 * Tests the percent encoder on fixed cases. It parses the SVG path back into squares and compares
 * them with the symbol's dark modules, and it decodes a data address and compares the result with
 * qr_svg for the same side.
 */
#include "qr/qr_image.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <utility>

namespace bativa::core {
namespace {

constexpr std::string_view kPrefix = "data:image/svg+xml;charset=utf-8,";

// Turns each %XX into its byte with stoi in base 16. A '%' not followed by two characters is kept
// as it is.
std::string percent_decode(std::string_view text) {
  std::string decoded;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size()) {
      decoded += static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16));
      i += 2;
      continue;
    }
    decoded += text[i];
  }
  return decoded;
}

bool starts_with(std::string_view text, std::string_view start) {
  return text.substr(0, start.size()) == start;
}

TEST(QrImage, PercentEncodingKeepsOnlyTheUnreservedCharacters) {
  // Multi-byte characters are escaped byte by byte, and NUL, 0x7F and 0xFF are escaped like any
  // other byte.
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},
      {"AZaz09-_.!~*'()", "AZaz09-_.!~*'()"},
      {"<svg a=\"#\">", "%3Csvg%20a%3D%22%23%22%3E"},
      {"100% /:,;?&+$@[]", "100%25%20%2F%3A%2C%3B%3F%26%2B%24%40%5B%5D"},
      {"é—", "%C3%A9%E2%80%94"},
      {std::string("\0\x7f\xff", 3), "%00%7F%FF"},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(percent_encode_component(text), expected) << text;
}

TEST(QrImage, SvgHasTheFixedStructureAndOneSquarePerDarkModule) {
  struct Case {
    std::string text;
    int side;
    std::string view;
  } cases[] = {{"bativa", 200, "29"}, {std::string(192, 'x'), 220, "57"}};
  for (const Case& c : cases) {
    const QrCode code = encode_qr(c.text);
    const std::string svg = qr_svg(code, c.side);
    const std::string side = std::to_string(c.side);
    const std::string head = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + side +
                             "\" height=\"" + side + "\" viewBox=\"0 0 " + c.view + " " + c.view +
                             "\"><rect width=\"100%\" height=\"100%\" fill=\"#FFFFFF\"/><path d=\"";
    const std::string tail = "\" fill=\"#111318\"/></svg>";
    ASSERT_TRUE(starts_with(svg, head)) << svg.substr(0, 200);
    ASSERT_GE(svg.size(), head.size() + tail.size());
    ASSERT_EQ(svg.substr(svg.size() - tail.size()), tail);
    // The top-left finder's first row comes first: columns 0 to 6 of row 0, shifted by the quiet zone.
    EXPECT_TRUE(starts_with(svg.substr(head.size()),
                            "M4,4h1v1h-1zM5,4h1v1h-1zM6,4h1v1h-1zM7,4h1v1h-1zM8,4h1v1h-1zM9,4h1v1h-1z"
                            "M10,4h1v1h-1z"));

    // Read the path back: squares in row-major order, exactly the dark modules.
    const std::string path = svg.substr(head.size(), svg.size() - head.size() - tail.size());
    std::set<std::pair<int, int>> squares;
    std::pair<int, int> previous{-1, -1};
    std::size_t at = 0;
    while (at < path.size()) {
      int x = 0;
      int y = 0;
      int consumed = 0;
      // sscanf returns 2 only when both coordinates are read, and %n stores how many characters
      // one square took so that at can advance past it.
      ASSERT_EQ(std::sscanf(path.c_str() + at, "M%d,%dh1v1h-1z%n", &x, &y, &consumed), 2)
          << path.substr(at, 30);
      ASSERT_GT(consumed, 0);
      at += static_cast<std::size_t>(consumed);
      // Strictly increasing (y, x) pairs prove row-major order and no repeated square.
      EXPECT_LT(previous, std::make_pair(y, x));
      previous = {y, x};
      // Removes the 4-module border to get back symbol coordinates.
      squares.insert({y - 4, x - 4});
    }
    std::set<std::pair<int, int>> dark;
    for (int row = 0; row < code.size; ++row) {
      for (int column = 0; column < code.size; ++column) {
        if (qr_module(code, row, column)) dark.insert({row, column});
      }
    }
    EXPECT_EQ(squares, dark);
  }
}

TEST(QrImage, AddressIsThePercentEncodedSvgWithTheDefaultSide) {
  const std::string link = "http://192.168.1.20:47820/rejoindre-equipe?invite=123456";
  // The 56-byte link gives version 4 (33 modules), so the view box is 41; the default side of 220
  // is used.
  const std::string address = qr_image(link);
  ASSERT_TRUE(starts_with(address, kPrefix));
  const std::string encoded = address.substr(kPrefix.size());
  EXPECT_TRUE(starts_with(encoded,
                          "%3Csvg%20xmlns%3D%22http%3A%2F%2Fwww.w3.org%2F2000%2Fsvg%22%20"
                          "width%3D%22220%22%20height%3D%22220%22%20viewBox%3D%220%200%2041%2041%22%3E"
                          "%3Crect%20width%3D%22100%25%22"));
  const std::string allowed = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_.!~*'()%";
  // Only unreserved characters and '%' may appear after the prefix.
  EXPECT_EQ(encoded.find_first_not_of(allowed), std::string::npos);
  EXPECT_EQ(percent_decode(encoded), qr_svg(encode_qr(link), 220));
  // An explicit side decodes to the SVG that qr_svg draws with that side.
  EXPECT_EQ(percent_decode(qr_image(link, 200).substr(kPrefix.size())), qr_svg(encode_qr(link), 200));
}

}  // namespace
}  // namespace bativa::core
