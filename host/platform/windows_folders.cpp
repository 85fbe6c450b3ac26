/*
 * Windows folder lookups: the profile and local data folders come first from their environment
 * variable through folder_variable, then from the shell's known folder. The temporary folder comes
 * from GetTempPathW, without its trailing separator, with a fixed fallback when the call fails or
 * its path does not fit.
 */
#include <windows.h>
// After windows.h, which it needs.
#include <shlobj.h>

#include "platform/platform.hpp"
#include "platform/windows_text.hpp"

namespace bativa::host::platform {
namespace {

namespace fs = std::filesystem;

// A known folder of the signed-in user (the profile, the local application data).
std::optional<fs::path> known_folder(REFKNOWNFOLDERID id) {
    wchar_t* path = nullptr;
    std::optional<fs::path> folder;
    // A failed call, a null or an empty path all give nothing; CoTaskMemFree runs either way, as
    // it accepts null.
    if (SUCCEEDED(SHGetKnownFolderPath(id, KF_FLAG_DEFAULT, nullptr, &path)) && path != nullptr && *path != L'\0') {
        folder = fs::path(path);
    }
    CoTaskMemFree(path);
    return folder;
}

}  // namespace

std::optional<fs::path> user_profile_folder() {
    if (auto profile = folder_variable(L"USERPROFILE")) return profile;
    return known_folder(FOLDERID_Profile);
}

std::optional<fs::path> local_app_data_folder() {
    if (auto local = folder_variable(L"LOCALAPPDATA")) return local;
    return known_folder(FOLDERID_LocalAppData);
}

fs::path temporary_folder() {
    wchar_t buffer[MAX_PATH + 2] = {};
    const DWORD length = GetTempPathW(MAX_PATH + 2, buffer);
    if (length == 0 || length > MAX_PATH + 1) return fs::path(L"C:\\Windows\\Temp");
    return fs::path(std::wstring(buffer, length)).parent_path();
}

}  // namespace bativa::host::platform
