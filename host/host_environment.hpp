#pragma once
// The system facilities the host commands use, as replaceable functions: the real
// ones come from the platform layer, tests pass their own.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace bativa::host {

struct HostEnvironment {
    std::function<std::optional<std::filesystem::path>()> user_profile_folder;
    std::function<std::optional<std::filesystem::path>()> local_app_data_folder;
    std::function<std::filesystem::path()> temporary_folder;
    // Starts the default handler of a file path or link, detached; nothing when started,
    // else the system message.
    std::function<std::optional<std::string>(const std::string& target)> open_with_default_handler;
};

// The environment of the running system (platform functions).
HostEnvironment system_environment();

}  // namespace bativa::host
