/*
 * Turns the path of a request address into the name of an embedded file. It cuts off the query and
 * fragment, drops leading slashes and decodes percent escapes, then refuses the result when any
 * slash-separated segment is "." or "..".
 */
#include "asset_path.hpp"

namespace bativa::host {
namespace {

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool percent_decode(std::string_view text, std::string& out) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '%') {
            // An escape needs two more characters. For "a%2" (size 3) at i = 1, i + 2 = 3 is out
            // of range, so the whole path is refused.
            if (i + 2 >= text.size()) return false;
            const int high = hex_value(text[i + 1]);
            const int low = hex_value(text[i + 2]);
            if (high < 0 || low < 0) return false;
            c = static_cast<char>(high * 16 + low);
            i += 2;
        }
        if (c == '\0') return false;
        out += c;
    }
    return true;
}

}  // namespace

std::string asset_path(std::string_view url_path) {
    url_path = url_path.substr(0, url_path.find_first_of("?#"));
    while (url_path.starts_with('/')) url_path.remove_prefix(1);
    std::string decoded;
    if (!percent_decode(url_path, decoded)) return {};
    if (decoded.empty()) return "index.html";
    std::string_view rest = decoded;
    while (true) {
        const std::size_t slash = rest.find('/');
        const std::string_view segment = rest.substr(0, slash);
        // Segments are checked after decoding, so "%2e%2e" and an escaped slash are seen here too.
        if (segment == "." || segment == "..") return {};
        if (slash == std::string_view::npos) return decoded;
        rest.remove_prefix(slash + 1);
    }
}

}  // namespace bativa::host
