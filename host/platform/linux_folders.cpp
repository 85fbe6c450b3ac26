#include <cstdlib>
#include <system_error>

#include "platform/platform.hpp"
#include "util/utf8.hpp"

namespace bativa::host::platform {
namespace {

namespace fs = std::filesystem;

// An environment variable that names a folder: present, valid UTF-8 and absolute (an
// empty or relative value would put files below whatever the working folder is).
std::optional<fs::path> folder_variable(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr) return std::nullopt;
    const std::string text(value);
    if (text.empty() || core::valid_utf8(text) != text) return std::nullopt;
    fs::path folder(text);
    if (!folder.is_absolute()) return std::nullopt;
    return folder;
}

}  // namespace

std::optional<fs::path> user_profile_folder() {
    if (auto profile = folder_variable("USERPROFILE")) return profile;
    return folder_variable("HOME");
}

std::optional<fs::path> local_app_data_folder() {
    if (auto local = folder_variable("LOCALAPPDATA")) return local;
    if (auto data_home = folder_variable("XDG_DATA_HOME")) return data_home;
    if (auto home = folder_variable("HOME")) return *home / ".local" / "share";
    return std::nullopt;
}

fs::path temporary_folder() {
    std::error_code error;
    fs::path folder = fs::temp_directory_path(error);
    if (error || folder.empty()) return fs::path("/tmp");
    return folder;
}

}  // namespace bativa::host::platform
