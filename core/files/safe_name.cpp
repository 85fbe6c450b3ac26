#include "files/safe_name.hpp"

#include "util/utf8.hpp"

namespace bativa::core {
namespace {

bool is_kept_ascii(char32_t c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == ' ' ||
           c == '_' || c == '-' || c == '.';
}

std::string_view trim(std::string_view text, char c) {
    while (!text.empty() && text.front() == c) text.remove_prefix(1);
    while (!text.empty() && text.back() == c) text.remove_suffix(1);
    return text;
}

}  // namespace

std::string safe_name(std::string_view requested, std::string_view default_name) {
    std::string replaced;
    replaced.reserve(requested.size());
    for (const Utf8Char c : Utf8Chars(requested)) {
        replaced += is_kept_ascii(c.code_point) ? static_cast<char>(c.code_point) : '_';
    }
    const std::string_view result = trim(trim(replaced, ' '), '.');
    // A name of dots and spaces only (". . .") names no file of its own once the
    // system drops trailing dots and spaces, so it gets the default too.
    const bool only_dots_and_spaces = result.find_first_not_of(". ") == std::string_view::npos;
    if (only_dots_and_spaces || result.find("..") != std::string_view::npos) return std::string(default_name);
    return std::string(result);
}

}  // namespace bativa::core
