#pragma once
// The system facilities behind the real Wi-Fi environment, one small function each;
// one implementation per platform (posix_system_sources.cpp, windows_system_sources.cpp).
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string_view>

namespace bativa::wifi::system {

// The folder named by LOCALAPPDATA when it holds an absolute path in valid UTF-8.
std::optional<std::filesystem::path> local_app_data_variable();

// Fills `out` from the OS cryptographically secure random source; false when it cannot.
bool secure_random_bytes(std::span<std::uint8_t> out);

// Writes `bytes` as the whole new content of `file`, readable and writable by its owner
// only, through a temporary file of its own: the old content stays until every byte is
// written, and writers in several processes at once never tear the file. False on
// any failure.
bool write_private_file(const std::filesystem::path& file, std::string_view bytes);

}  // namespace bativa::wifi::system
