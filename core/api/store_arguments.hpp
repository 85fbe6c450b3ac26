#pragma once
// Argument readers and answer pieces shared by the store, account and collaboration commands.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "store/journal_chain.hpp"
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

// Journal fields as the page reads them: {utilisateur, action, cible, details}.
Json journal_fields_json(const JournalFields& fields);

}  // namespace bativa::core
