#pragma once
// UTF-8 text helpers: robust decoding (invalid bytes become U+FFFD, never a crash),
// French case mapping, accent removal for comparisons, and lengths counted the way
// JavaScript counts them.
#include <cstddef>
#include <string>
#include <string_view>

namespace bativa::core {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// One character of a UTF-8 text: its code point (U+FFFD for an invalid sequence),
// its byte offset in the text and its byte length (1 to 4).
struct Utf8Char {
    char32_t code_point = 0;
    std::size_t offset = 0;
    std::size_t size = 1;
};

// Decodes the character at byte `offset` (offset < text.size()). An invalid, truncated,
// overlong or surrogate sequence gives U+FFFD over its longest valid prefix (1 to 3 bytes).
Utf8Char decode_utf8_at(std::string_view text, std::size_t offset);

// Appends the UTF-8 bytes of `code_point`; a surrogate or a value above U+10FFFF appends U+FFFD.
void append_utf8(std::string& out, char32_t code_point);

// The code points of a UTF-8 text, invalid sequences as U+FFFD.
std::u32string decode_utf8(std::string_view text);
std::string encode_utf8(std::u32string_view code_points);

// The text with each invalid sequence replaced by U+FFFD (valid text comes back unchanged).
std::string valid_utf8(std::string_view text);

// The characters of a UTF-8 text, for range-for: `for (Utf8Char c : Utf8Chars(text))`.
class Utf8Chars {
public:
    class Iterator {
    public:
        Iterator(std::string_view text, std::size_t offset);
        const Utf8Char& operator*() const { return m_char; }
        const Utf8Char* operator->() const { return &m_char; }
        Iterator& operator++();
        bool operator==(const Iterator& other) const { return m_char.offset == other.m_char.offset; }

    private:
        std::string_view m_text;
        Utf8Char m_char;
    };

    explicit Utf8Chars(std::string_view text) : m_text(text) {}
    Iterator begin() const { return Iterator(m_text, 0); }
    Iterator end() const { return Iterator(m_text, m_text.size()); }

private:
    std::string_view m_text;
};

// Lower and upper case of ASCII, Latin-1 Supplement and Latin Extended-A letters
// (É ↔ é, Œ ↔ œ, Ÿ ↔ ÿ); every other code point is returned unchanged.
char32_t to_lower(char32_t code_point);
char32_t to_upper(char32_t code_point);
std::string to_lower(std::string_view text);
std::string to_upper(std::string_view text);

// The text with its first character upper-cased ("état" → "État", "" → "").
std::string capitalise_first(std::string_view text);

// The text without accents, for comparisons: é → e, À → A, ç → c, œ → oe, Æ → AE, ß → ss;
// combining marks U+0300–U+036F are dropped. Case is kept.
std::string remove_accents(std::string_view text);

// True for the characters that JavaScript's \s matches (ASCII white space, U+00A0,
// U+1680, U+2000–U+200A, U+2028, U+2029, U+202F, U+205F, U+3000, U+FEFF).
bool is_js_white_space(char32_t code_point);

// JavaScript's `.length`: UTF-16 code units (2 for code points above U+FFFF).
std::size_t utf16_length(std::string_view text);
std::size_t utf16_length(std::u32string_view code_points);

// Number of code points, each invalid sequence counting as one.
std::size_t code_point_count(std::string_view text);

// The text's first `count` code points (all of it when it has fewer).
std::string first_code_points(std::string_view text, std::size_t count);

}  // namespace bativa::core
