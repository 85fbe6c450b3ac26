#include <array>

#include "csv/csv_file.hpp"
#include "util/utf8.hpp"

namespace bativa::core {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Windows-1252 bytes 0x80 to 0x9F; the five it leaves unassigned keep their C1 code point,
// as web browsers read them.
constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

}  // namespace

std::string windows_1252_to_utf8(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size() + bytes.size() / 4);
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        const char32_t code_point = byte >= 0x80 && byte < 0xA0 ? kHighControls[byte - 0x80] : byte;
        append_utf8(text, code_point);
    }
    return text;
}

std::optional<CsvText> csv_text_of(std::string_view bytes) {
    if (bytes.find('\0') != std::string_view::npos) return std::nullopt;
    std::string utf8 = valid_utf8(bytes);
    if (utf8 == bytes) return CsvText{std::move(utf8), CsvEncoding::Utf8};
    // A file that says it is UTF-8 keeps that reading, its few broken bytes replaced.
    if (bytes.starts_with(kByteOrderMark)) return CsvText{std::move(utf8), CsvEncoding::Utf8};
    return CsvText{windows_1252_to_utf8(bytes), CsvEncoding::Windows1252};
}

}  // namespace bativa::core
