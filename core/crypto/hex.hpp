#pragma once
// Hexadecimal text of bytes: lower-case when written, either case when read.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace bativa::core {

// n bytes (0..any) → 2n lower-case hexadecimal characters.
std::string hex_encode(std::span<const std::uint8_t> bytes);
std::string hex_encode(std::string_view bytes);

// 2n hexadecimal characters (0-9, a-f, A-F) → n bytes; nothing for an odd length or
// any other character (spaces included).
std::optional<std::string> hex_decode(std::string_view text);

}  // namespace bativa::core
