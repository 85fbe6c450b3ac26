/*
 * Builds the save path from the first folder available: the user profile's Documents, else local
 * application data, else the temporary folder.
 */
#include "save_folder.hpp"

namespace bativa::host {

std::filesystem::path save_folder(const HostEnvironment& environment, std::string_view folder_name) {
    const std::filesystem::path name{std::string(folder_name)};
    if (auto profile = environment.user_profile_folder()) return *profile / "Documents" / name;
    if (auto local = environment.local_app_data_folder()) return *local / name;
    return environment.temporary_folder() / name;
}

}  // namespace bativa::host
