/*
 * Builds a QR symbol from the first 192 bytes of a text. version_for picks the smallest level-L
 * row whose data codewords hold the 2-byte header plus the bytes. data_codewords packs the
 * byte-mode segment with its terminator and alternating pads, and final_sequence splits it into
 * equal blocks, adds each block's Reed–Solomon remainder and interleaves the results. encode_qr
 * then marks every function module in a Matrix so that place_data's zigzag skips them, fills the
 * remaining modules with the sequence under mask 0, and writes the real format bits over the
 * reserved cells last. qr_codewords and encode_qr each call held_bytes and version_for themselves,
 * so both see the same cut and the same version.
 */
#include "qr/qr_encoder.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdlib>
#include <utility>

namespace bativa::core {
namespace {

// One level-L row per version. In every row data_codewords divides evenly by blocks (version 8:
// 194 = 2 × 97), which final_sequence relies on.
struct VersionRow {
  int version;
  int data_codewords;
  int ec_per_block;
  int blocks;
  std::array<int, 3> centres;  // alignment pattern centres; 0 ends the list
};

// Error-correction level L.
constexpr std::array<VersionRow, 8> kVersions{{
    {1, 19, 7, 1, {0, 0, 0}},
    {2, 34, 10, 1, {6, 18, 0}},
    {3, 55, 15, 1, {6, 22, 0}},
    {4, 80, 20, 1, {6, 26, 0}},
    {5, 108, 26, 1, {6, 30, 0}},
    {6, 136, 18, 2, {6, 34, 0}},
    {7, 156, 20, 2, {6, 22, 38}},
    {8, 194, 24, 2, {6, 24, 42}},
}};

// Level L, mask 0, BCH bits included and already masked with 0x5412.
constexpr int kFormatBits = 30660;
// Precomputed 18-bit version information words; draw_function_patterns draws them only for
// versions 7 and 8.
constexpr int kVersionBits7 = 31892;
constexpr int kVersionBits8 = 34236;

// Pad codewords, written alternately starting with kPadFirst until the data capacity is reached.
constexpr int kPadFirst = 236;
constexpr int kPadSecond = 17;

// Shift-and-add multiplication in GF(256). For each set bit of b, the current multiple of a is
// XORed into product, and a doubling that reaches bit 8 is reduced by XOR with 285. Example: 0x80
// × 2 gives x = 0x100, then 0x100 ^ 285 = 29.
std::uint8_t gf_multiply(std::uint8_t a, std::uint8_t b) {
  int product = 0;
  int x = a;
  for (int y = b; y != 0; y >>= 1) {
    if (y & 1) product ^= x;
    x <<= 1;
    if (x & 0x100) x ^= 285;
  }
  return static_cast<std::uint8_t>(product);
}

// Coefficients of (x − α^0)(x − α^1)…(x − α^(degree−1)), highest power first,
// the leading 1 omitted.
std::vector<std::uint8_t> generator_polynomial(int degree) {
  // degree must be at least 1, because back() needs an element; qr_error_correction returns early
  // for counts below 1.
  std::vector<std::uint8_t> poly(static_cast<std::size_t>(degree), 0);
  poly.back() = 1;  // the polynomial 1, stored as its lowest coefficient
  // root takes the values α^0, α^1, … by doubling, so after degree passes every required root has
  // been multiplied in.
  std::uint8_t root = 1;
  for (int i = 0; i < degree; ++i) {
    // Multiply by (x + root): every coefficient takes root × itself plus its lower neighbour.
    for (std::size_t j = 0; j < poly.size(); ++j) {
      poly[j] = gf_multiply(poly[j], root);
      // The lowest coefficient has no lower neighbour, so it only takes the multiplication.
      if (j + 1 < poly.size()) poly[j] ^= poly[j + 1];
    }
    root = gf_multiply(root, 2);
  }
  return poly;
}

// Appends bits to codewords, most significant bit first.
class BitStream {
 public:
  // Writes the low bit_count bits of value from the top down, opening a new zero byte whenever the
  // length is a multiple of 8. Example: append(0b0100, 4) on an empty stream gives byte 0x40 with
  // length 4.
  void append(int value, int bit_count) {
    for (int i = bit_count - 1; i >= 0; --i) {
      if (m_bit_length % 8 == 0) m_bytes.push_back(0);
      if ((value >> i) & 1) m_bytes.back() |= static_cast<std::uint8_t>(0x80 >> (m_bit_length % 8));
      ++m_bit_length;
    }
  }
  int bit_length() const { return m_bit_length; }
  std::vector<std::uint8_t> take_bytes() { return std::move(m_bytes); }

 private:
  std::vector<std::uint8_t> m_bytes;
  int m_bit_length = 0;
};

// The first 192 bytes: a cut counts bytes, not characters.
std::string_view held_bytes(std::string_view text) {
  return text.substr(0, std::min<std::size_t>(text.size(), kQrMaxBytes));
}

// Two extra codewords cover the 4-bit mode and the 8-bit count (12 bits, rounded up). Example: 17
// bytes need 19 and fit version 1 exactly, while 18 bytes need 20 and give version 2. held_bytes
// caps the count at 192, which version 8 holds, so the fallback row is not reached from this file.
const VersionRow& version_for(int byte_count) {
  for (const VersionRow& row : kVersions) {
    if (row.data_codewords >= byte_count + 2) return row;
  }
  return kVersions.back();
}

std::vector<std::uint8_t> data_codewords(std::string_view bytes, int capacity) {
  BitStream stream;
  stream.append(0b0100, 4);
  // An 8-bit count reaches 255, so the 192-byte cap always fits.
  stream.append(static_cast<int>(bytes.size()), 8);
  for (char byte : bytes) stream.append(static_cast<unsigned char>(byte), 8);
  const int capacity_bits = capacity * 8;
  // With the version from version_for, at least 4 bits remain (16 spare bits minus the 12-bit
  // header), so the terminator is always 4 zero bits here.
  stream.append(0, std::min(4, capacity_bits - stream.bit_length()));
  // Pads to the byte boundary; the outer % 8 turns an already aligned length into 0 added bits.
  stream.append(0, (8 - stream.bit_length() % 8) % 8);
  std::vector<std::uint8_t> codewords = stream.take_bytes();
  // Alternates from kPadFirst. An empty text gives 0x40, 0x00, then 17 pads ending with 236.
  for (bool first = true; static_cast<int>(codewords.size()) < capacity; first = !first) {
    codewords.push_back(first ? kPadFirst : kPadSecond);
  }
  return codewords;
}

// Data codewords of every block interleaved, then their error-correction codewords interleaved.
std::vector<std::uint8_t> final_sequence(const std::vector<std::uint8_t>& data, const VersionRow& row) {
  // Blocks of a row have equal length, so no codeword is dropped; version 8 gives two blocks of
  // 97.
  const std::size_t block_length = data.size() / static_cast<std::size_t>(row.blocks);
  std::vector<std::vector<std::uint8_t>> data_blocks;
  std::vector<std::vector<std::uint8_t>> ec_blocks;
  for (int b = 0; b < row.blocks; ++b) {
    auto begin = data.begin() + static_cast<std::ptrdiff_t>(block_length * static_cast<std::size_t>(b));
    data_blocks.emplace_back(begin, begin + static_cast<std::ptrdiff_t>(block_length));
    ec_blocks.push_back(qr_error_correction(data_blocks.back(), row.ec_per_block));
  }
  std::vector<std::uint8_t> sequence;
  // Data blocks first, then error-correction blocks, each taken column by column. With two blocks
  // A and B the order is A0 B0 A1 B1 …. Reading the column count from front() assumes equal block
  // lengths.
  for (const auto* blocks : {&data_blocks, &ec_blocks}) {
    for (std::size_t i = 0; i < blocks->front().size(); ++i) {
      for (const auto& block : *blocks) sequence.push_back(block[i]);
    }
  }
  return sequence;
}

// Dark values are stored row by row, alongside a flag per module marking function modules, which
// place_data skips. take_modules hands over the dark bytes in the layout QrCode uses.
class Matrix {
 public:
  explicit Matrix(int size)
      : m_size(size),
        m_dark(static_cast<std::size_t>(size * size), 0),
        m_function(static_cast<std::size_t>(size * size), false) {}

  int size() const { return m_size; }
  void set_function(int row, int column, bool dark) {
    // Cells outside the matrix are ignored, so finder separators around the corner centres can run
    // past the edge.
    if (row < 0 || column < 0 || row >= m_size || column >= m_size) return;
    m_dark[index(row, column)] = dark ? 1 : 0;
    m_function[index(row, column)] = true;
  }
  // Leaves the function flag untouched; place_data only passes cells inside the matrix.
  void set_data(int row, int column, bool dark) { m_dark[index(row, column)] = dark ? 1 : 0; }
  bool is_function(int row, int column) const { return m_function[index(row, column)]; }
  std::vector<std::uint8_t> take_modules() { return std::move(m_dark); }

 private:
  std::size_t index(int row, int column) const {
    return static_cast<std::size_t>(row * m_size + column);
  }
  int m_size;
  std::vector<std::uint8_t> m_dark;
  std::vector<bool> m_function;
};

// A 7 × 7 finder pattern centred on (row, column) with its light separator (cut at the edges).
void draw_finder(Matrix& matrix, int row, int column) {
  // Ring 0 and 1 form the dark 3 × 3 core, ring 2 is light, ring 3 is the dark border and ring 4
  // is the light separator.
  for (int dr = -4; dr <= 4; ++dr) {
    for (int dc = -4; dc <= 4; ++dc) {
      const int ring = std::max(std::abs(dr), std::abs(dc));
      matrix.set_function(row + dr, column + dc, ring != 2 && ring != 4);
    }
  }
}

void draw_alignment(Matrix& matrix, int row, int column) {
  for (int dr = -2; dr <= 2; ++dr) {
    for (int dc = -2; dc <= 2; ++dc) {
      // Ring 1 is the light ring; the centre and ring 2 are dark.
      matrix.set_function(row + dr, column + dc, std::max(std::abs(dr), std::abs(dc)) != 1);
    }
  }
}

// Format bit 0 to 14 (bit 0 the least significant), in both copies.
void draw_format(Matrix& matrix, int bits) {
  const int size = matrix.size();
  auto bit = [bits](int i) { return ((bits >> i) & 1) != 0; };
  // Copy beside the top-left finder: up column 8, then left along row 8 (skipping the timing module).
  for (int i = 0; i <= 5; ++i) matrix.set_function(i, 8, bit(i));
  matrix.set_function(7, 8, bit(6));
  matrix.set_function(8, 8, bit(7));
  matrix.set_function(8, 7, bit(8));
  // For i = 9 to 14 the columns run from 5 down to 0, passing column 6, which holds timing.
  for (int i = 9; i <= 14; ++i) matrix.set_function(8, 14 - i, bit(i));
  // Copy split between the top-right finder (row 8) and the bottom-left finder (column 8).
  for (int i = 0; i <= 7; ++i) matrix.set_function(8, size - 1 - i, bit(i));
  // Covers rows size − 7 to size − 1, so the dark module at (size − 8, 8) is not overwritten.
  for (int i = 8; i <= 14; ++i) matrix.set_function(size - 15 + i, 8, bit(i));
}

// Version bit 0 to 17 in the 6 × 3 block above the bottom-left finder and its transpose
// left of the top-right finder.
void draw_version(Matrix& matrix, int bits) {
  const int size = matrix.size();
  for (int i = 0; i < 18; ++i) {
    const bool dark = ((bits >> i) & 1) != 0;
    // Bit i goes to (size − 11 + i % 3, i / 3) and to its transpose. Example: at version 7 (size
    // 45), bit 4 lands at (35, 1) and (1, 35).
    const int near = i / 3;
    const int far = size - 11 + i % 3;
    matrix.set_function(far, near, dark);
    matrix.set_function(near, far, dark);
  }
}

void draw_function_patterns(Matrix& matrix, const VersionRow& row) {
  const int size = matrix.size();
  // Timing runs the full width first; the finders drawn next overwrite it inside their areas, so
  // only the stretch between finders keeps alternating.
  for (int i = 0; i < size; ++i) {
    matrix.set_function(6, i, i % 2 == 0);
    matrix.set_function(i, 6, i % 2 == 0);
  }
  draw_finder(matrix, 3, 3);
  draw_finder(matrix, 3, size - 4);
  draw_finder(matrix, size - 4, 3);
  // last is the alignment centre that shares a finder's row or column. Example: version 7 gives 45
  // − 7 = 38. The three skipped pairs would overlap finders.
  const int last = size - 7;
  for (int r : row.centres) {
    for (int c : row.centres) {
      if (r == 0 || c == 0) continue;
      const bool on_finder = (r == 6 && c == 6) || (r == 6 && c == last) || (r == last && c == 6);
      if (!on_finder) draw_alignment(matrix, r, c);
    }
  }
  // Reserve the format areas; their bits are written once the data is in place.
  draw_format(matrix, 0);
  // The dark module beside the bottom-left format copy, marked as a function module.
  matrix.set_function(size - 8, 8, true);
  if (row.version == 7) draw_version(matrix, kVersionBits7);
  if (row.version == 8) draw_version(matrix, kVersionBits8);
}

// Zigzag placement with mask 0 applied; modules past the sequence take 0 (remainder bits).
void place_data(Matrix& matrix, const std::vector<std::uint8_t>& sequence) {
  const int size = matrix.size();
  const std::size_t bit_count = sequence.size() * 8;
  std::size_t next = 0;
  bool upward = true;
  // Column pairs run from right to left. After the jump past the timing column, right takes 5, 3
  // and 1.
  for (int right = size - 1; right >= 1; right -= 2) {
    if (right == 6) right = 5;  // the vertical timing column belongs to no pair
    for (int step = 0; step < size; ++step) {
      const int row = upward ? size - 1 - step : step;
      for (int column : {right, right - 1}) {
        if (matrix.is_function(row, column)) continue;
        bool dark = false;
        // Bits are read most significant first, matching BitStream's order. Modules past the
        // sequence stay light before masking.
        if (next < bit_count) dark = ((sequence[next / 8] >> (7 - next % 8)) & 1) != 0;
        ++next;
        // Mask 0 inverts modules where row + column is even; remainder bits are inverted too.
        if ((row + column) % 2 == 0) dark = !dark;
        matrix.set_data(row, column, dark);
      }
    }
    upward = !upward;
  }
}

}  // namespace

// Long division by the generator. Each data codeword XORed with the leading remainder coefficient
// gives the factor. The remainder then shifts one place and takes factor × generator. At the end
// it holds the error-correction codewords, highest power first; empty data gives ec_count zeros.
std::vector<std::uint8_t> qr_error_correction(const std::vector<std::uint8_t>& data, int ec_count) {
  if (ec_count <= 0) return {};
  const std::vector<std::uint8_t> generator = generator_polynomial(ec_count);
  std::vector<std::uint8_t> remainder(static_cast<std::size_t>(ec_count), 0);
  for (std::uint8_t codeword : data) {
    const std::uint8_t factor = codeword ^ remainder.front();
    remainder.erase(remainder.begin());
    remainder.push_back(0);
    for (std::size_t j = 0; j < remainder.size(); ++j) remainder[j] ^= gf_multiply(generator[j], factor);
  }
  return remainder;
}

std::vector<std::uint8_t> qr_codewords(std::string_view text) {
  const std::string_view bytes = held_bytes(text);
  const VersionRow& row = version_for(static_cast<int>(bytes.size()));
  return final_sequence(data_codewords(bytes, row.data_codewords), row);
}

// Function modules must be marked before place_data runs, and the format bits are written after
// it, because the reserved cells were filled with zero format bits.
QrCode encode_qr(std::string_view text) {
  const int byte_count = static_cast<int>(held_bytes(text).size());
  const VersionRow& row = version_for(byte_count);
  const int size = row.version * 4 + 17;

  Matrix matrix(size);
  draw_function_patterns(matrix, row);
  place_data(matrix, qr_codewords(text));
  draw_format(matrix, kFormatBits);
  // byte_count reports the held bytes, so a 250-byte text reports 192.
  return QrCode{row.version, size, byte_count, matrix.take_modules()};
}

bool qr_module(const QrCode& code, int row, int column) {
  // The index check also gives false for a QrCode whose modules are shorter than size × size, such
  // as a default-constructed one.
  if (row < 0 || column < 0 || row >= code.size || column >= code.size) return false;
  const std::size_t index = static_cast<std::size_t>(row) * static_cast<std::size_t>(code.size) +
                            static_cast<std::size_t>(column);
  return index < code.modules.size() && code.modules[index] != 0;
}

}  // namespace bativa::core
