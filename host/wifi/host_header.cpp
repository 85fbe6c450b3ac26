#include "wifi/host_header.hpp"

#include <algorithm>

#include "wifi/text_rules.hpp"

namespace bativa::wifi {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool is_hex_digit(char c) { return is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// ":" and one to five digits.
bool is_port_suffix(std::string_view text) {
    if (text.size() < 2 || text.size() > 6 || text.front() != ':') return false;
    return std::all_of(text.begin() + 1, text.end(), is_digit);
}

bool is_localhost(std::string_view text) {
    constexpr std::string_view kName = "localhost";
    if (text.size() != kName.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] - 'A' + 'a') : text[i];
        if (c != kName[i]) return false;
    }
    return true;
}

// The text between the brackets of an IPv6 literal: hexadecimal groups separated by
// colons (two at least, "::" at most once), an IPv4 tail allowed. No domain name can be
// written this way, which is all the check needs.
bool is_ipv6_text(std::string_view text) {
    if (std::count(text.begin(), text.end(), ':') < 2) return false;
    const std::size_t double_colon = text.find("::");
    if (double_colon != std::string_view::npos && text.find("::", double_colon + 1) != std::string_view::npos) {
        return false;
    }
    return std::all_of(text.begin(), text.end(), [](char c) { return is_hex_digit(c) || c == ':' || c == '.'; });
}

}  // namespace

bool is_allowed_host(std::string_view value) {
    const std::string trimmed = trim_text(value);
    std::string_view host(trimmed);
    if (!host.empty() && host.front() == '[') {
        const std::size_t close = host.find(']');
        if (close == std::string_view::npos) return false;
        const std::string_view after = host.substr(close + 1);
        return is_ipv6_text(host.substr(1, close - 1)) && (after.empty() || is_port_suffix(after));
    }
    const std::size_t colon = host.find(':');
    if (colon != std::string_view::npos) {
        if (!is_port_suffix(host.substr(colon))) return false;
        host = host.substr(0, colon);
    }
    return parse_ipv4(host).has_value() || is_localhost(host);
}

}  // namespace bativa::wifi
