#pragma once
// DEFLATE (RFC 1951) and its zlib wrapper (RFC 1950): the Flate filter of PDF streams
// and the compression inside PNG files.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "pdf/result.hpp"

namespace bativa::core::pdf {

// Raw DEFLATE data of the bytes: LZ77 over a 32 KB window with lazy matching, each
// block coded with dynamic Huffman codes, the fixed codes or stored, whichever is smaller.
std::vector<std::uint8_t> deflate_raw(std::span<const std::uint8_t> data);

// The zlib stream of the bytes: 2-byte header, DEFLATE data, Adler-32 of the input.
std::vector<std::uint8_t> zlib_compress(std::span<const std::uint8_t> data);

// The bytes of a raw DEFLATE stream. Fails on malformed or truncated data and when the
// output would pass max_output bytes.
Result<std::vector<std::uint8_t>> inflate_raw(std::span<const std::uint8_t> data, std::size_t max_output);

// The bytes of a zlib stream, header and Adler-32 checked (a preset dictionary is refused).
Result<std::vector<std::uint8_t>> zlib_decompress(std::span<const std::uint8_t> data, std::size_t max_output);

// Adler-32 checksum of the bytes (1 for none).
std::uint32_t adler32(std::span<const std::uint8_t> data);

}  // namespace bativa::core::pdf
