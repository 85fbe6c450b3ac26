#pragma once
// QR Code Model 2 symbols for short texts: byte mode, error-correction level L,
// versions 1 to 8, fixed mask pattern 0.
#include <cstdint>
#include <string_view>
#include <vector>

namespace bativa::core {

// The most bytes a symbol holds (version 8, level L); longer texts keep their first bytes.
inline constexpr int kQrMaxBytes = 192;

struct QrCode {
  int version = 1;                    // 1 to 8
  int size = 21;                      // modules per side: 21 to 49 (4 × version + 17)
  int byte_count = 0;                 // bytes of the text held by the symbol: 0 to 192
  std::vector<std::uint8_t> modules;  // size × size, row by row from the top; 1 = dark
};

// The symbol of a text taken as its UTF-8 bytes; never fails. Version: the smallest of
// 1 to 8 that holds all the bytes; texts over 192 bytes give version 8 with their first
// 192 bytes (a cut may fall inside a multi-byte character).
QrCode encode_qr(std::string_view text);

// The codewords placed in the symbol of the text (its first 192 UTF-8 bytes): the data
// codewords of every block interleaved, then their error-correction codewords interleaved;
// 26 (version 1) to 242 (version 8) codewords.
std::vector<std::uint8_t> qr_codewords(std::string_view text);

// True when the module at row, column (each 0 to size − 1) is dark; false outside the symbol.
bool qr_module(const QrCode& code, int row, int column);

// The Reed–Solomon error-correction codewords (ec_count of them, 1 to 68; none when below 1)
// of a block of data codewords, over GF(256) with the polynomial 285 and generator roots
// α^0 to α^(ec_count−1).
std::vector<std::uint8_t> qr_error_correction(const std::vector<std::uint8_t>& data, int ec_count);

}  // namespace bativa::core
