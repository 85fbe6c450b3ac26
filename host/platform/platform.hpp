#pragma once
// What the host needs from the operating system, one small function each. Every
// platform has its own files (linux_*.cpp); nothing above this layer calls the system
// for folders, processes, random bytes or file writes.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>

namespace bativa::host::platform {

// The user's profile folder: USERPROFILE when it holds an absolute path in valid UTF-8;
// on Linux otherwise HOME (same conditions). Nothing when neither does.
std::optional<std::filesystem::path> user_profile_folder();

// The user's local application data folder: LOCALAPPDATA when it holds an absolute path
// in valid UTF-8; on Linux otherwise $XDG_DATA_HOME, else HOME + "/.local/share".
std::optional<std::filesystem::path> local_app_data_folder();

// The system temporary folder (TMPDIR, else "/tmp" on Linux). Never fails.
std::filesystem::path temporary_folder();

// Hands a file path or a link to the system's default handler, detached: not awaited,
// no shell, no console. Nothing when the handler program was started; otherwise the
// system message of why it could not be.
std::optional<std::string> open_with_default_handler(const std::string& target);

// Writes `bytes` as the whole content of `file`, replacing an existing file of that
// name only once every byte is written (a failed write leaves the old file as it was).
// A new file is readable and writable by its owner only. Nothing on success, else the
// system message.
std::optional<std::string> write_file_replacing(const std::filesystem::path& file, std::string_view bytes);

// Fills `out` with bytes of the OS cryptographically secure random source; false when
// the source cannot be read (the caller must not go on without them).
bool secure_random_bytes(std::span<std::uint8_t> out);

// The operating system's own words for an error, UTF-8 (the number not included).
std::string error_description(const std::error_code& error);

// Keeps the user's requests to stop (SIGINT and SIGTERM on Linux; Ctrl+C, Ctrl+Break
// and closing the console or the session on Windows) from ending the process, so that
// wait_for_stop_request sees them. Call it before the process starts any thread.
void hold_stop_requests();

// Returns once the user has asked the program to stop (after hold_stop_requests).
void wait_for_stop_request();

}  // namespace bativa::host::platform
