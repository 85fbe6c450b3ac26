/*
 * Checks the encoder against values computed here without it: separate GF(256) arithmetic and
 * polynomial evaluation, a copy of the level-L layout table, and a reader that deinterleaves the
 * codewords and parses the byte segment back. The remaining tests render rectangles of modules as
 * rows of '#' and '.' through qr_module and compare them with fixed pictures of the finders,
 * format copies, timing, alignment and version blocks.
 */
#include "qr/qr_encoder.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace bativa::core {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Shifts a within 8 bits and XORs 0x1D when the top bit falls out. This gives the same products as
// reducing by 285, without sharing code with the encoder.
std::uint8_t gf_times(std::uint8_t a, std::uint8_t b) {
  std::uint8_t product = 0;
  for (int i = 0; i < 8; ++i) {
    if (b & (1 << i)) product ^= a;
    a = static_cast<std::uint8_t>((a << 1) ^ ((a & 0x80) ? 0x1D : 0));
  }
  return product;
}

// Value at x of the polynomial whose coefficients (highest power first) are the codewords.
std::uint8_t evaluate(const Bytes& codewords, std::uint8_t x) {
  // Horner's rule computes value = value × x + c over the codewords. A correct block followed by
  // its error-correction codewords evaluates to zero at each generator root.
  std::uint8_t value = 0;
  for (std::uint8_t c : codewords) value = gf_times(value, x) ^ c;
  return value;
}

// Repeats a fixed ASCII pattern cyclically up to exactly length characters, so each character is
// one byte and length equals byte count.
std::string text_of_length(std::size_t length) {
  const std::string pattern = "http://192.168.1.20:47820/rejoindre-equipe?invite=";
  std::string text;
  while (text.size() < length) text += pattern[text.size() % pattern.size()];
  return text;
}

// Rows of a rectangle of the symbol, "#" for dark and "." for light.
std::vector<std::string> region(const QrCode& code, int top, int left, int height, int width) {
  // Cells outside the symbol read as light through qr_module.
  std::vector<std::string> rows;
  for (int r = top; r < top + height; ++r) {
    std::string line;
    for (int c = left; c < left + width; ++c) line += qr_module(code, r, c) ? '#' : '.';
    rows.push_back(line);
  }
  return rows;
}

struct Layout {
  int version;
  int data_codewords;
  int blocks;
  int ec_per_block;
};
// A copy of the encoder's level-L layout, indexed by version − 1.
constexpr Layout kLayouts[] = {{1, 19, 1, 7},   {2, 34, 1, 10},  {3, 55, 1, 15},  {4, 80, 1, 20},
                               {5, 108, 1, 26}, {6, 136, 2, 18}, {7, 156, 2, 20}, {8, 194, 2, 24}};

struct Blocks {
  std::vector<Bytes> data;
  std::vector<Bytes> ec;
};

// Undoes interleaving. The first data_codewords entries go round robin to the data blocks, and the
// rest go round robin to the error-correction blocks. Example: with two blocks, sequence index 5
// goes to data block 1. This relies on equal block lengths.
Blocks deinterleave(const Bytes& sequence, const Layout& layout) {
  Blocks blocks{std::vector<Bytes>(layout.blocks), std::vector<Bytes>(layout.blocks)};
  const std::size_t data_total = static_cast<std::size_t>(layout.data_codewords);
  for (std::size_t i = 0; i < sequence.size(); ++i) {
    if (i < data_total) {
      blocks.data[i % layout.blocks].push_back(sequence[i]);
    } else {
      blocks.ec[(i - data_total) % layout.blocks].push_back(sequence[i]);
    }
  }
  return blocks;
}

// Reads a byte-mode segment back: mode 0100, 8-bit count, bytes, 4-bit terminator, then
// pad codewords 236/17 alternately. Fails the test on any deviation; returns the bytes.
std::string read_byte_segment(const Bytes& data) {
  // Bit i of the data, most significant first, the order in which BitStream writes.
  auto bit = [&](std::size_t i) { return (data[i / 8] >> (7 - i % 8)) & 1; };
  auto read = [&](std::size_t& at, int count) {
    int value = 0;
    for (int i = 0; i < count; ++i) value = (value << 1) | bit(at++);
    return value;
  };
  std::size_t at = 0;
  EXPECT_EQ(read(at, 4), 0b0100);
  const int count = read(at, 8);
  std::string bytes;
  for (int i = 0; i < count; ++i) bytes += static_cast<char>(read(at, 8));
  EXPECT_EQ(read(at, 4), 0) << "terminator";
  while (at % 8 != 0) EXPECT_EQ(read(at, 1), 0) << "bit padding";
  // k counts pad codewords from 0, so even k must be 236 and odd k must be 17.
  for (std::size_t i = at / 8, k = 0; i < data.size(); ++i, ++k) {
    EXPECT_EQ(data[i], k % 2 == 0 ? 236 : 17) << "pad codeword " << k;
  }
  return bytes;
}

TEST(QrEncoder, VersionFollowsUtf8ByteCount) {
  const std::string accented = "Maçonnerie générale à Lomé";  // 26 characters, 31 bytes
  // Each version's largest count is data_codewords − 2 (17, 32, 53, 78, 106, 134, 154, 192); one
  // more byte moves the text up a version, and 250 bytes are cut to 192.
  struct Case {
    std::string text;
    int version;
    int byte_count;
  } cases[] = {
      {"", 1, 0},
      {text_of_length(17), 1, 17},
      {text_of_length(18), 2, 18},
      {text_of_length(32), 2, 32},
      {text_of_length(33), 3, 33},
      {text_of_length(53), 3, 53},
      {"http://192.168.1.20:47820/rejoindre-equipe?invite=123456", 4, 56},
      {text_of_length(78), 4, 78},
      {text_of_length(79), 5, 79},
      {text_of_length(106), 5, 106},
      {text_of_length(107), 6, 107},
      {text_of_length(134), 6, 134},
      {text_of_length(135), 7, 135},
      {text_of_length(154), 7, 154},
      {text_of_length(155), 8, 155},
      {text_of_length(192), 8, 192},
      {text_of_length(250), 8, 192},
      {"éééééééé", 1, 16},    // 8 characters, 16 bytes
      {"ééééééééé", 2, 18},   // 9 characters, 18 bytes
      {accented, 2, 31},
  };
  for (const Case& c : cases) {
    const QrCode code = encode_qr(c.text);
    EXPECT_EQ(code.version, c.version) << c.text.size() << " bytes";
    EXPECT_EQ(code.size, 4 * c.version + 17);
    EXPECT_EQ(code.byte_count, c.byte_count);
    // The module vector must hold size × size entries, as qr_module's indexing expects.
    EXPECT_EQ(code.modules.size(), static_cast<std::size_t>(code.size * code.size));
  }
}

TEST(QrEncoder, CodewordsHoldTheBytesThenTerminatorAndPadsWithValidErrorCorrection) {
  const std::string accented = "Reçu n°12 — façade coulée, élévation du mur de clôture à Lomé";
  std::string long_accented = "a";
  while (long_accented.size() < 260) long_accented += "é";  // byte 192 is the first of an "é"
  const std::string texts[] = {"", "bativa", text_of_length(17), text_of_length(53), accented,
                               text_of_length(100), text_of_length(120), text_of_length(150),
                               text_of_length(192), text_of_length(250), long_accented};
  for (const std::string& text : texts) {
    const QrCode code = encode_qr(text);
    // The version comes from the encoder, and the layout comes from the test's own table.
    const Layout& layout = kLayouts[code.version - 1];
    const Bytes sequence = qr_codewords(text);
    // Data codewords plus blocks × error-correction codewords; version 1 gives 19 + 7 = 26.
    ASSERT_EQ(sequence.size(),
              static_cast<std::size_t>(layout.data_codewords + layout.blocks * layout.ec_per_block));
    const Blocks blocks = deinterleave(sequence, layout);
    Bytes data;
    for (const Bytes& block : blocks.data) {
      EXPECT_EQ(block.size(), static_cast<std::size_t>(layout.data_codewords / layout.blocks));
      data.insert(data.end(), block.begin(), block.end());
    }
    // substr(0, 192) cuts bytes as held_bytes does, so for long_accented both sides end with a
    // lone lead byte.
    EXPECT_EQ(read_byte_segment(data), text.substr(0, 192)) << text;
    // Each block followed by its error-correction codewords is a codeword polynomial with
    // roots α^0 … α^(k−1).
    for (int b = 0; b < layout.blocks; ++b) {
      Bytes whole = blocks.data[b];
      whole.insert(whole.end(), blocks.ec[b].begin(), blocks.ec[b].end());
      // The roots α^0 … α^(k−1) are produced by doubling from 1.
      std::uint8_t root = 1;
      for (int i = 0; i < layout.ec_per_block; ++i, root = gf_times(root, 2)) {
        EXPECT_EQ(evaluate(whole, root), 0) << "version " << code.version << " block " << b << " root " << i;
      }
    }
  }
}

TEST(QrEncoder, EmptyAndFullVersionOneCodewordsAreExact) {
  const Bytes empty = qr_codewords("");
  // The first 19 codewords are version 1's data. 0x40 is mode 0100 with the count's high nibble,
  // 0x00 is the count's low nibble with the terminator, and 17 alternating pads follow.
  const Bytes empty_data(empty.begin(), empty.begin() + 19);
  EXPECT_EQ(empty_data, (Bytes{0x40, 0x00, 236, 17, 236, 17, 236, 17, 236, 17, 236, 17, 236, 17, 236, 17,
                               236, 17, 236}));
  // 17 bytes fill version 1 exactly: no pad codeword, the terminator closes the last byte.
  const Bytes full = qr_codewords("AAAAAAAAAAAAAAAAA");
  // 'A' is 0x41. Mode 0100 and the count's high nibble give 0x41. The count's low nibble 0001 with
  // A's high nibble 0100 gives 0x14, and each following byte pairs one A's low nibble with the
  // next A's high nibble. The last byte is 0001 with the terminator 0000, which gives 0x10.
  Bytes expected{0x41, 0x14};
  for (int i = 0; i < 16; ++i) expected.push_back(0x14);
  expected.push_back(0x10);
  EXPECT_EQ(Bytes(full.begin(), full.begin() + 19), expected);
}

TEST(QrEncoder, ReedSolomonMatchesTheStandardsWorkedExample) {
  // Version 1-M symbol of "01234567": 16 data codewords and their 10 error-correction codewords.
  const Bytes data{16, 32, 12, 86, 97, 128, 236, 17, 236, 17, 236, 17, 236, 17, 236, 17};
  // Exercises qr_error_correction alone, on a block outside any symbol this encoder builds.
  EXPECT_EQ(qr_error_correction(data, 10), (Bytes{165, 36, 212, 193, 237, 54, 199, 135, 44, 85}));
}

using Picture = std::vector<std::string>;

TEST(QrEncoder, FindersTimingDarkModuleAndBothFormatCopies) {
  // Format information of level L with mask 0: 111011111000100, bit 14 first.
  const QrCode code = encode_qr("bativa");
  // "bativa" is 6 bytes, so version 1 and n = 21.
  const int n = code.size;
  EXPECT_EQ(region(code, 0, 0, 9, 9), (Picture{"#######..", "#.....#..", "#.###.#.#", "#.###.#..",
                                               "#.###.#..", "#.....#..", "#######.#", "........#",
                                               "###.#####"}));
  // Nine rows by eight columns: the separator column on the left and the format row 8 at the
  // bottom.
  EXPECT_EQ(region(code, 0, n - 8, 9, 8), (Picture{".#######", ".#.....#", ".#.###.#", ".#.###.#",
                                                   ".#.###.#", ".#.....#", ".#######", "........",
                                                   "##...#.."}));
  // The first row shows the dark module at column 8.
  EXPECT_EQ(region(code, n - 8, 0, 8, 9), (Picture{"........#", "#######.#", "#.....#.#", "#.###.#.#",
                                                   "#.###.#..", "#.###.#.#", "#.....#.#", "#######.#"}));
  // Row 6 from column 8 to n − 9 lies between the separators and starts dark because column 8 is
  // even.
  EXPECT_EQ(region(code, 6, 8, 1, n - 16), (Picture{"#.#.#"}));
  EXPECT_EQ(region(code, 8, 6, n - 16, 1), (Picture{"#", ".", "#", ".", "#"}));
}

TEST(QrEncoder, AlignmentPatternsSkipTheFinderCorners) {
  const Picture alignment{"#####", "#...#", "#.#.#", "#...#", "#####"};
  // 20 bytes give version 2, whose only alignment centre is (18, 18), so the 5 × 5 region starts
  // at 16.
  const QrCode two = encode_qr(text_of_length(20));
  ASSERT_EQ(two.version, 2);
  EXPECT_EQ(region(two, 16, 16, 5, 5), alignment);

  // 140 bytes fall in version 7's range of 135 to 154.
  const QrCode seven = encode_qr(text_of_length(140));
  ASSERT_EQ(seven.version, 7);
  for (int row : {6, 22, 38}) {
    for (int column : {6, 22, 38}) {
      const bool finder_corner = (row == 6 && column == 6) || (row == 6 && column == 38) ||
                                 (row == 38 && column == 6);
      if (finder_corner) continue;
      EXPECT_EQ(region(seven, row - 2, column - 2, 5, 5), alignment) << row << "," << column;
    }
  }
  // The finders stay whole where the centres fall on them.
  EXPECT_EQ(region(seven, 0, 38, 7, 7), (Picture{"#######", "#.....#", "#.###.#", "#.###.#", "#.###.#",
                                                 "#.....#", "#######"}));
}

TEST(QrEncoder, VersionInformationBlocksOfVersionsSevenAndEight) {
  struct Case {
    std::size_t length;
    int version;
    Picture bottom_left;  // 3 rows × 6 columns above the bottom-left finder
    Picture top_right;    // 6 rows × 3 columns left of the top-right finder
  } cases[] = {
      {140, 7, {"....#.", ".####.", "#..##."}, {"..#", ".#.", ".#.", ".##", "###", "..."}},  // 0x07C94
      {170, 8, {".#...#", ".###..", "###..."}, {"..#", "###", ".##", ".#.", "...", "#.."}},  // 0x085BC
  };
  for (const Case& c : cases) {
    const QrCode code = encode_qr(text_of_length(c.length));
    ASSERT_EQ(code.version, c.version);
    // Rows size − 11 to size − 9, columns 0 to 5, and the transposed block at the top right.
    EXPECT_EQ(region(code, code.size - 11, 0, 3, 6), c.bottom_left) << c.version;
    EXPECT_EQ(region(code, 0, code.size - 11, 6, 3), c.top_right) << c.version;
  }
}

TEST(QrEncoder, OutsideTheSymbolIsLight) {
  const QrCode code = encode_qr("bativa");
  EXPECT_FALSE(qr_module(code, -1, 0));
  EXPECT_FALSE(qr_module(code, 0, code.size));
  // (0, 0) is the corner of the top-left finder, which is dark.
  EXPECT_TRUE(qr_module(code, 0, 0));
}

}  // namespace
}  // namespace bativa::core
