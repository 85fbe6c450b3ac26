#pragma once
// Argument readers shared by the store and account commands.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "util/json.hpp"

namespace bativa::core {

// Unix milliseconds under `key`: a number, cut to a whole number and kept within
// ±9e15; 0 when missing or not a number.
std::int64_t epoch_ms_argument(const Json& arguments, const char* key);

// A list of texts under `key`; nothing when it is missing, not a list, or holds
// anything but texts.
std::optional<std::vector<std::string>> text_list_argument(const Json& arguments, const char* key);

// Exactly 16 whole numbers 0..255 under `key`; nothing otherwise.
std::optional<std::array<std::uint8_t, 16>> random_bytes_argument(const Json& arguments, const char* key);

}  // namespace bativa::core
