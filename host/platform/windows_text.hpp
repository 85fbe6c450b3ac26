#pragma once
// Text at the Win32 boundary: the program keeps UTF-8, Win32's wide calls take UTF-16.
// Header-only, for the host's and the Wi-Fi server's Windows files alike.
#include <windows.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "util/utf8.hpp"

namespace bativa::host::platform {

// UTF-8 → UTF-16 (invalid bytes become U+FFFD).
inline std::wstring wide_text(std::string_view utf8) {
    std::wstring out;
    out.reserve(utf8.size());
    for (const core::Utf8Char c : core::Utf8Chars(utf8)) {
        char32_t code_point = c.code_point;
        if (code_point >= 0x10000) {
            code_point -= 0x10000;
            out += static_cast<wchar_t>(0xD800 + (code_point >> 10));
            out += static_cast<wchar_t>(0xDC00 + (code_point & 0x3FF));
        } else {
            out += static_cast<wchar_t>(code_point);
        }
    }
    return out;
}

// UTF-16 → UTF-8 (a lone surrogate becomes U+FFFD).
inline std::string utf8_text(std::wstring_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char32_t unit = static_cast<char16_t>(text[i]);
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size()) {
            const char32_t low = static_cast<char16_t>(text[i + 1]);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                core::append_utf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
                ++i;
                continue;
            }
        }
        core::append_utf8(out, unit);  // a lone surrogate is appended as U+FFFD
    }
    return out;
}

// The system's own words for a Win32 or Winsock error number, UTF-8, without the line
// break Windows ends them with: "<text> (erreur <number>)".
inline std::string windows_error_message(unsigned long error) {
    wchar_t* buffer = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
        error, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::wstring text = length > 0 && buffer != nullptr ? std::wstring(buffer, length) : L"Erreur système";
    if (buffer != nullptr) LocalFree(buffer);
    while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n' || text.back() == L' ')) text.pop_back();
    return utf8_text(text) + " (erreur " + std::to_string(error) + ")";
}

// True when every surrogate of the text is part of a pair.
inline bool is_valid_utf16(std::wstring_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = static_cast<char16_t>(text[i]);
        if (unit >= 0xDC00 && unit <= 0xDFFF) return false;
        if (unit < 0xD800 || unit > 0xDBFF) continue;
        if (i + 1 == text.size()) return false;
        const char16_t low = static_cast<char16_t>(text[++i]);
        if (low < 0xDC00 || low > 0xDFFF) return false;
    }
    return true;
}

// The value of an environment variable read as Unicode text; nothing when it is unset,
// empty or not valid Unicode (a lone surrogate).
inline std::optional<std::wstring> environment_variable(const wchar_t* name) {
    std::wstring value(256, L'\0');
    for (;;) {
        SetLastError(ERROR_SUCCESS);
        const DWORD length = GetEnvironmentVariableW(name, value.data(), static_cast<DWORD>(value.size()));
        if (length == 0) return std::nullopt;
        if (length < value.size()) {
            value.resize(length);
            if (!is_valid_utf16(value)) return std::nullopt;
            return value;
        }
        value.resize(length);  // the size needed, terminating NUL included
    }
}

// A folder named by an environment variable: set, and an absolute path.
inline std::optional<std::filesystem::path> folder_variable(const wchar_t* name) {
    auto value = environment_variable(name);
    if (!value) return std::nullopt;
    std::filesystem::path folder(*value);
    if (!folder.is_absolute()) return std::nullopt;
    return folder;
}

}  // namespace bativa::host::platform
