// Every image is rendered with rsvg-convert and read back with the zbarimg scanner.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "qr/qr_image.hpp"

namespace bativa::core {
namespace {

namespace fs = std::filesystem;

// Every address from qr_image must start with this exact prefix; the rest is the percent-encoded
// SVG.
constexpr std::string_view kPrefix = "data:image/svg+xml;charset=utf-8,";

// Each "%" with two more characters after it is replaced by the byte those two hex digits give, so
// "%C3%A9" becomes the two bytes of "é". A "%" with fewer than two characters after it is copied
// as it is.
std::string percent_decode(std::string_view text) {
  std::string decoded;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size()) {
      decoded += static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16));
      // Skips the two hex digits just read; the loop's ++i then steps past the second one.
      i += 2;
      continue;
    }
    decoded += text[i];
  }
  return decoded;
}

class QrScan : public ::testing::Test {
 protected:
  void SetUp() override {
    // Both tools must be found on the shell's path; otherwise every test of this fixture is
    // skipped rather than failed.
    if (std::system("command -v rsvg-convert >/dev/null 2>&1 && command -v zbarimg >/dev/null 2>&1") != 0) {
      GTEST_SKIP() << "rsvg-convert (Debian librsvg2-bin) or zbarimg (Debian zbar-tools) is missing: "
                      "scanner round trips not run";
    }
    // mkdtemp replaces the trailing XXXXXX in place, so each run gets its own folder, which
    // TearDown removes along with everything in it.
    std::string pattern = (fs::temp_directory_path() / "bativa-qr-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    m_folder = pattern;
  }
  void TearDown() override {
    // m_folder stays empty when SetUp skipped before creating it, and then there is nothing to
    // remove.
    if (m_folder.empty()) return;
    std::error_code ignored;
    fs::remove_all(m_folder, ignored);
  }

  // The bytes the scanner reads from the image, or nothing when it finds no code.
  std::optional<std::string> scan(const std::string& svg) {
    const fs::path svg_file = m_folder / "code.svg";
    const fs::path png_file = m_folder / "code.png";
    const fs::path out_file = m_folder / "read.bin";
    std::ofstream(svg_file, std::ios::binary) << svg;
    // The SVG is rasterised 400 pixels wide, and the scanner writes only the decoded bytes (raw,
    // binary mode) into read.bin; the && skips the scan when the render fails.
    const std::string command = "rsvg-convert -w 400 '" + svg_file.string() + "' -o '" + png_file.string() +
                                "' && zbarimg --raw -q -Sbinary '" + png_file.string() + "' > '" +
                                out_file.string() + "' 2>/dev/null";
    // Any nonzero exit of the command, including a scan that finds no code, yields nothing.
    if (std::system(command.c_str()) != 0) return std::nullopt;
    std::ifstream in(out_file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  // Scans the symbol with the given modules made light.
  std::optional<std::string> scan_cleared(QrCode code, const std::vector<std::pair<int, int>>& modules) {
    // The code is taken by value, so each call clears modules in a fresh copy; module (row,
    // column) sits at row * size + column, so (8, 0) is at index 8 * size.
    for (auto [row, column] : modules) code.modules[static_cast<std::size_t>(row * code.size + column)] = 0;
    return scan(qr_svg(code, 400));
  }

  fs::path m_folder;
};

TEST_F(QrScan, EveryVersionReadsBackAsTheTextFromTheImageAddress) {
  std::string cut_in_character = "a";
  // "a" followed by 130 two-byte "é" makes 261 bytes; the first 192 bytes end with the lead byte
  // of an "é", so the expected read-back ends inside a character.
  for (int i = 0; i < 130; ++i) cut_in_character += "é";  // byte 192 is the first byte of an "é"
  std::string long_accented;
  while (long_accented.size() < 250) long_accented += "Clôture à Kégué ; ";
  const std::pair<std::string, int> cases[] = {
      {"", 1},
      {"Reçu n°12", 1},
      {"Reçu n°12 — 250 000 FCFA", 2},
      {"http://10.0.0.7:47820/rejoindre-equipe?invite=042917", 3},
      {"http://192.168.1.20:47820/rejoindre-equipe?invite=123456", 4},
      {"Façade nord : enduit, élévation et chaînage terminés ; reste la clôture.", 4},
      {"Dalle coulée à Lomé, réception prévue le 14/03/2025. Maître d'ouvrage : M. Kodjo Amégan.", 5},
      {"Devis n°DV-2025-014 : élévation des murs en agglos de 15, chaînage haut, dalle pleine de 12 cm — "
       "total 4 850 000 FCFA.",
       6},
      {"Pointage du 17/03/2025 : Kossi (maçon, 1 journée), Afi (manœuvre, ½ journée), Édouard "
       "(ferrailleur, 1 journée) — acompte versé.",
       7},
      {"Livraison de ciment CPJ 42,5 : 120 sacs reçus sur le chantier « Villa Agbodjan » à Kégué ; bon signé "
       "par le chef d'équipe, écart de 2 sacs à régulariser.",
       8},
      {std::string(192, 'z'), 8},
      {long_accented, 8},
      {cut_in_character, 8},
  };
  for (const auto& [text, version] : cases) {
    EXPECT_EQ(encode_qr(text).version, version) << text;
    const std::string address = qr_image(text, 200);
    ASSERT_EQ(address.substr(0, kPrefix.size()), kPrefix);
    const std::optional<std::string> read = scan(percent_decode(address.substr(kPrefix.size())));
    ASSERT_TRUE(read.has_value()) << "no code found for: " << text;
    // Only the first 192 bytes of a text come back, so longer texts such as long_accented and
    // cut_in_character are compared with their 192-byte prefix; the text of 192 'z' is exactly
    // that long and comes back whole.
    EXPECT_EQ(*read, text.substr(0, 192)) << text;
  }
}

// Clearing one copy (at least 5 bits away from every valid word) leaves the scanner the other
// one; clearing both makes the code unreadable, which shows the scanner relies on them.
TEST_F(QrScan, EachFormatCopyIsReadableOnItsOwn) {
  const std::string texts[] = {"Reçu n°12", "Livraison de ciment CPJ 42,5 : 120 sacs reçus sur le chantier "
                                           "« Villa Agbodjan » à Kégué ; reste 2 sacs à régulariser."};
  for (const std::string& text : texts) {
    const QrCode code = encode_qr(text);
    const int n = code.size;
    // The 15 modules of the first format copy lie around the top-left finder: column 8 down to row
    // 8, then row 8 back to column 0. Row 6 and column 6 are skipped because they hold the timing
    // patterns.
    std::vector<std::pair<int, int>> first{{0, 8}, {1, 8}, {2, 8}, {3, 8}, {4, 8}, {5, 8}, {7, 8}, {8, 8},
                                           {8, 7}, {8, 5}, {8, 4}, {8, 3}, {8, 2}, {8, 1}, {8, 0}};
    std::vector<std::pair<int, int>> second;
    // The second copy has 8 modules along row 8 in from the right edge, then 7 along column 8 from
    // row n - 7 to n - 1, for 15 in all.
    for (int i = 0; i < 8; ++i) second.push_back({8, n - 1 - i});
    for (int i = 0; i < 7; ++i) second.push_back({n - 7 + i, 8});
    std::vector<std::pair<int, int>> both = first;
    both.insert(both.end(), second.begin(), second.end());

    EXPECT_EQ(scan_cleared(code, first), text) << "second copy, version " << code.version;
    EXPECT_EQ(scan_cleared(code, second), text) << "first copy, version " << code.version;
    EXPECT_EQ(scan_cleared(code, both), std::nullopt) << "version " << code.version;
  }
}

TEST_F(QrScan, EachVersionBlockIsReadableOnItsOwn) {
  for (std::size_t length : {140u, 170u}) {
    const std::string text(length, 'v');
    const QrCode code = encode_qr(text);
    std::vector<std::pair<int, int>> bottom_left;
    std::vector<std::pair<int, int>> top_right;
    // Each version block is 6 by 3: i / 3 runs 0..5 along one side, and i % 3 covers the three
    // rows or columns size-11..size-9. The two blocks mirror each other across the diagonal.
    for (int i = 0; i < 18; ++i) {
      bottom_left.push_back({code.size - 11 + i % 3, i / 3});
      top_right.push_back({i / 3, code.size - 11 + i % 3});
    }
    std::vector<std::pair<int, int>> both = bottom_left;
    both.insert(both.end(), top_right.begin(), top_right.end());

    EXPECT_EQ(scan_cleared(code, bottom_left), text) << "top-right block, version " << code.version;
    EXPECT_EQ(scan_cleared(code, top_right), text) << "bottom-left block, version " << code.version;
    // Clearing both blocks must leave the symbol unreadable, which shows that the scanner relies
    // on them.
    EXPECT_EQ(scan_cleared(code, both), std::nullopt) << "version " << code.version;
  }
}

}  // namespace
}  // namespace bativa::core
