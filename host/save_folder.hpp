#pragma once
// Where `enregistrer_fichier_local` puts its files.
#include <filesystem>
#include <string_view>

#include "host_environment.hpp"

namespace bativa::host {

// `folder_name` (already made safe) inside the "Documents" sub-folder of the user
// profile; without a profile, directly inside the local application data folder;
// without either, inside the temporary folder.
std::filesystem::path save_folder(const HostEnvironment& environment, std::string_view folder_name);

}  // namespace bativa::host
