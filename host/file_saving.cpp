/*
 * Saves a base64 file from the page. Both names are made safe, the content is decoded before
 * anything is created, and the folder is chosen from the environment and created. The file is then
 * written over any file of the same name, and opened if asked.
 */
#include "file_saving.hpp"

#include <system_error>

#include "files/safe_name.hpp"
#include "platform/platform.hpp"
#include "save_folder.hpp"
#include "system_message.hpp"
#include "util/base64.hpp"
#include "util/utf8.hpp"

namespace bativa::host {

HostResult save_local_file(const HostEnvironment& environment, const SaveRequest& request) {
    const std::string folder_name = core::safe_name(request.folder, kDefaultFolderName);
    const std::string file_name = core::safe_name(request.file_name, kDefaultFileName);
    // Decoding comes first, so an invalid character fails before the folder is created.
    const std::optional<std::string> bytes = core::base64_decode_lenient(request.content_base64);
    if (!bytes) return HostResult::failure(std::string(core::kBase64InvalidCharacter));

    const std::filesystem::path folder = save_folder(environment, folder_name);
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    // A path that exists but is not a folder is reported as not_a_directory, unless checking it
    // already set an error.
    if (!error && !std::filesystem::is_directory(folder, error) && !error) {
        error = std::make_error_code(std::errc::not_a_directory);
    }
    if (error) return HostResult::failure("Création dossier impossible : " + system_message(error));

    const std::filesystem::path file = folder / file_name;
    if (auto failure = platform::write_file_replacing(file, *bytes)) {
        return HostResult::failure("Écriture fichier impossible : " + *failure);
    }
    if (request.open_after) {
        // Opening is a convenience: the file is saved whether or not a program shows it.
        (void)environment.open_with_default_handler(file.string());
    }
    return HostResult::success(core::valid_utf8(file.string()));
}

}  // namespace bativa::host
