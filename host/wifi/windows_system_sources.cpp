// The Windows implementation of the system facilities of the Wi-Fi environment.
#include "platform/windows_system.hpp"
#include "platform/windows_text.hpp"
#include "wifi/system_sources.hpp"

namespace bativa::wifi::system {

std::optional<std::filesystem::path> local_app_data_variable() {
    return host::platform::folder_variable(L"LOCALAPPDATA");
}

bool secure_random_bytes(std::span<std::uint8_t> out) { return host::platform::system_random_bytes(out); }

bool write_private_file(const std::filesystem::path& file, std::string_view bytes) {
    return host::platform::replace_file(file, bytes, host::platform::FileAccess::owner_only) == ERROR_SUCCESS;
}

}  // namespace bativa::wifi::system
