#include "wifi/text_rules.hpp"

#include "util/utf8.hpp"
#include "util/value.hpp"
#include "wifi/unicode_case.hpp"

namespace bativa::wifi {
namespace {

using unicode::is_cased;

// Characters skipped when looking for the letters around a sigma: combining marks,
// apostrophes, dots and the other case-ignorable punctuation of words.
bool is_case_ignorable(char32_t c) {
    return (c >= 0x0300 && c <= 0x036F) || (c >= 0x1AB0 && c <= 0x1AFF) || (c >= 0x1DC0 && c <= 0x1DFF) ||
           (c >= 0x20D0 && c <= 0x20FF) || (c >= 0xFE20 && c <= 0xFE2F) || c == 0x27 || c == 0x2E ||
           c == 0x3A || c == 0x5E || c == 0x60 || c == 0xA8 || c == 0xAD || c == 0xAF || c == 0xB4 ||
           c == 0xB7 || c == 0xB8 || c == 0x2018 || c == 0x2019 || c == 0x2024 || c == 0x2027;
}

// A capital sigma ends a word when a cased letter comes before it and none after it.
bool is_final_sigma(const std::u32string& text, std::size_t at) {
    bool cased_before = false;
    // Walks backwards with the post-decrement test so i stops after index 0 instead of wrapping,
    // and at == 0 runs no step. Only the first non-ignorable character decides: in "ΟΔΟΣ" at index
    // 3 it finds Ο, which is cased.
    for (std::size_t i = at; i-- > 0;) {
        if (is_case_ignorable(text[i])) continue;
        cased_before = is_cased(text[i]);
        break;
    }
    if (!cased_before) return false;
    // Only the first non-ignorable character after the sigma counts, and reaching the end means
    // the word ends here. So "ΟΔΟΣ" gives ς, while "ΣΑ" and a lone "Σ" give σ because nothing
    // cased comes before them.
    for (std::size_t i = at + 1; i < text.size(); ++i) {
        if (is_case_ignorable(text[i])) continue;
        return !is_cased(text[i]);
    }
    return true;
}

}  // namespace

std::string lower_identifiant(std::string_view text) {
    const std::u32string code_points = core::decode_utf8(text);
    std::string lowered;
    // The byte length is only a starting size: İ takes two bytes but becomes i plus U+0307, which
    // is three bytes.
    lowered.reserve(text.size());
    for (std::size_t i = 0; i < code_points.size(); ++i) {
        const char32_t c = code_points[i];
        if (c == 0x0130) {  // capital I with dot above: i and a combining dot
            core::append_utf8(lowered, U'i');
            core::append_utf8(lowered, 0x0307);
            continue;
        }
        // The choice between ς and σ needs the code points around the sigma, which a mapping of
        // one character at a time cannot see.
        if (c == 0x03A3) {
            core::append_utf8(lowered, is_final_sigma(code_points, i) ? 0x03C2 : 0x03C3);
            continue;
        }
        core::append_utf8(lowered, unicode::simple_lower(c));
    }
    return lowered;
}

std::optional<std::array<int, 4>> parse_ipv4(std::string_view text) {
    std::array<int, 4> parts{};
    std::size_t index = 0;
    std::size_t digits = 0;
    int value = 0;
    for (const char c : text) {
        if (c == '.') {
            // Refuses an empty part, as in "1..2.3", and a fourth dot, as in "1.2.3.4.5".
            if (digits == 0 || index == 3) return std::nullopt;
            parts[index++] = value;
            digits = 0;
            value = 0;
            continue;
        }
        // The digit limit refuses "0001" even though its value stays 1, while leading zeros such
        // as "01" still pass.
        if (c < '0' || c > '9' || digits == 3) return std::nullopt;
        value = value * 10 + (c - '0');
        ++digits;
        if (value > 255) return std::nullopt;
    }
    // The last part has no dot after it, so it is stored here. "1.2.3" ends with index 2 and
    // "1.2.3." ends with no digits, so both give nothing.
    if (digits == 0 || index != 3) return std::nullopt;
    parts[3] = value;
    return parts;
}

std::string trim_text(std::string_view text) { return core::trim_js(text); }

std::string first_characters(std::string_view text, std::size_t count) {
    std::size_t seen = 0;
    for (const core::Utf8Char c : core::Utf8Chars(text)) {
        // c.offset is the byte where character number count + 1 starts, so the cut falls on a
        // character boundary. With 100 é and count 80 it cuts at byte 160.
        if (seen == count) return core::valid_utf8(text.substr(0, c.offset));
        ++seen;
    }
    return core::valid_utf8(text);
}

bool constant_time_equal(std::string_view a, std::string_view b) {
    // Returning early on a length mismatch means only the lengths decide the running time.
    if (a.size() != b.size()) return false;
    volatile unsigned char difference = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Every byte pair is XORed and ORed into difference without any branch on the result, so
        // the loop always runs a.size() steps.
        difference = difference | static_cast<unsigned char>(a[i] ^ b[i]);
    }
    return difference == 0;
}

std::optional<std::uint64_t> non_negative_integer(const Json& value) {
    // Unsigned is checked first because nlohmann keeps non-negative parsed integers as unsigned,
    // which also covers 18446744073709551615. A fraction such as 2.5 is neither kind and gives
    // nothing.
    if (value.is_number_unsigned()) return value.get<std::uint64_t>();
    if (value.is_number_integer()) {
        const auto signed_value = value.get<std::int64_t>();
        if (signed_value >= 0) return static_cast<std::uint64_t>(signed_value);
    }
    return std::nullopt;
}

std::optional<std::uint64_t> non_negative_integer_at(const Json& object, const char* key) {
    if (!object.is_object()) return std::nullopt;
    const auto found = object.find(key);
    if (found == object.end()) return std::nullopt;
    return non_negative_integer(*found);
}

bool is_true_at(const Json& object, const char* key) {
    if (!object.is_object()) return false;
    const auto found = object.find(key);
    // Only a boolean true counts, so 1 or "true" reads as false.
    return found != object.end() && found->is_boolean() && found->get<bool>();
}

const std::string* text_at(const Json& object, const char* key) {
    if (!object.is_object()) return nullptr;
    const auto found = object.find(key);
    if (found == object.end() || !found->is_string()) return nullptr;
    // The pointer refers into object, so it stays usable only while that JSON value is alive and
    // unchanged.
    return found->get_ptr<const std::string*>();
}

std::string text_or(const Json& object, const char* key, std::string_view fallback) {
    const std::string* text = text_at(object, key);
    return text != nullptr ? *text : std::string(fallback);
}

// An indent of -1 writes everything on one line. The replace handler writes invalid UTF-8 in
// strings as U+FFFD instead of throwing.
std::string compact(const Json& value) { return value.dump(-1, ' ', false, Json::error_handler_t::replace); }

namespace {

// True when no array or object in the text opens more than `limit` levels deep
// (brackets inside JSON strings do not count).
bool nesting_within(std::string_view text, std::size_t limit) {
    std::size_t depth = 0;
    bool in_string = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (in_string) {
            if (c == '\\') {
                // Skipping the character after a backslash keeps an escaped quote (\") from ending
                // the string.
                ++i;
            } else if (c == '"') {
                in_string = false;
            }
            continue;
        }
        if (c == '"') {
            in_string = true;
        } else if (c == '[' || c == '{') {
            // Depth equal to limit is allowed: 512 opening brackets pass and 513 are refused.
            if (++depth > limit) return false;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return true;
}

}  // namespace

std::optional<Json> parse_body(std::string_view body) {
    // The scan runs before the parser, so a body such as a million '[' is refused without being
    // parsed at all.
    if (!nesting_within(body, kMaxBodyDepth)) return std::nullopt;
    // With exceptions off, a parse failure gives a discarded value instead of a throw.
    Json parsed = Json::parse(body, nullptr, false);
    if (parsed.is_discarded()) return std::nullopt;
    return parsed;
}

}  // namespace bativa::wifi
