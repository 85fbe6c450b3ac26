#pragma once
// Small readings of texts and JSON values shared by the routes: identifiant case
// folding, IPv4 addresses, trimming, character counts, constant-time comparison, and
// the loose typing rules of the server (a number counts only as a non-negative
// integer, a flag only as the literal true).
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace bativa::wifi {

using Json = nlohmann::json;

// Full Unicode lower-casing of a UTF-8 text, as JavaScript's toLowerCase does without
// a locale: "É" → "é", "Ö" → "ö", "İ" → "i" + U+0307, a final "Σ" → "ς". Invalid bytes
// become U+FFFD.
std::string lower_identifiant(std::string_view text);

// Dotted decimal "a.b.c.d", each part 0..255 written with one to three digits and no
// sign → its four numbers; nothing for any other text.
std::optional<std::array<int, 4>> parse_ipv4(std::string_view text);

// The text without the white space at both ends (the characters JavaScript's trim removes).
std::string trim_text(std::string_view text);

// The first `count` Unicode characters of a UTF-8 text (all of it when shorter).
std::string first_characters(std::string_view text, std::size_t count);

// True when both texts are equal; the time taken depends only on their lengths, never
// on where the first difference lies. Texts of different lengths are unequal.
bool constant_time_equal(std::string_view a, std::string_view b);

// A JSON integer ≥ 0; nothing for a negative number, a fraction, a text or null.
std::optional<std::uint64_t> non_negative_integer(const Json& value);

// The value under `key` of an object as a non-negative integer (nothing otherwise).
std::optional<std::uint64_t> non_negative_integer_at(const Json& object, const char* key);

// True only when `object` is an object whose `key` holds the JSON literal true.
bool is_true_at(const Json& object, const char* key);

// The text under `key` of an object; nothing when absent, not a text, or `object`
// is not an object.
const std::string* text_at(const Json& object, const char* key);

// The text under `key`, or `fallback` when there is none.
std::string text_or(const Json& object, const char* key, std::string_view fallback);

// Compact JSON text; invalid UTF-8 in texts is written as U+FFFD instead of failing.
std::string compact(const Json& value);

// A request body as a JSON value: nothing when it does not parse, or when it nests
// arrays and objects more than kMaxBodyDepth levels deep (copying or writing such a
// value would exhaust the stack).
inline constexpr std::size_t kMaxBodyDepth = 512;
std::optional<Json> parse_body(std::string_view body);

}  // namespace bativa::wifi
