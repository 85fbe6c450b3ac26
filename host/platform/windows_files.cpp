/*
 * Windows side of two platform calls: write_file_replacing hands the work to replace_file and
 * turns its Win32 error into the system message, and error_description gives an error's words.
 */
#include <windows.h>

#include <system_error>

#include "platform/platform.hpp"
#include "platform/windows_system.hpp"
#include "platform/windows_text.hpp"
#include "system_message.hpp"

namespace bativa::host::platform {

std::optional<std::string> write_file_replacing(const std::filesystem::path& file, std::string_view bytes) {
    const DWORD error = replace_file(file, bytes);
    if (error == ERROR_SUCCESS) return std::nullopt;
    return system_message(std::error_code(static_cast<int>(error), std::system_category()));
}

std::string error_description(const std::error_code& error) {
    if (error.category() == std::system_category()) {
        const std::string message = windows_error_message(static_cast<unsigned long>(error.value()));
        // The " (erreur n)" suffix that windows_error_message adds is cut off; when it is absent,
        // npos keeps the whole text.
        return message.substr(0, message.rfind(" (erreur "));
    }
    return error.message();
}

}  // namespace bativa::host::platform
