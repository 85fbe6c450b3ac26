#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <system_error>

#include "platform/platform.hpp"
#include "platform/windows_text.hpp"
#include "system_message.hpp"

namespace bativa::host::platform {

std::optional<std::string> open_with_default_handler(const std::string& target) {
    // The shell's own association lookup, with the target as one argument: never the
    // command interpreter, which would read "&" and "|" in a link as further commands.
    const std::wstring wide = wide_text(target);
    SHELLEXECUTEINFOW request{};
    request.cbSize = sizeof request;
    request.fMask = SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
    request.lpVerb = L"open";
    request.lpFile = wide.c_str();
    request.nShow = SW_SHOWNORMAL;
    if (ShellExecuteExW(&request)) return std::nullopt;
    return system_message(std::error_code(static_cast<int>(GetLastError()), std::system_category()));
}

}  // namespace bativa::host::platform
