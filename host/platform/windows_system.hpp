#pragma once
// The Win32 pieces that the host's and the Wi-Fi server's Windows files share
// (header-only: the Wi-Fi server does not link the host's platform library).
#include <windows.h>
// After windows.h, which they need.
#include <aclapi.h>
#include <bcrypt.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>
#include <vector>

namespace bativa::host::platform {

// Fills `out` from the system's preferred random generator; false when it fails.
inline bool system_random_bytes(std::span<std::uint8_t> out) {
    std::size_t filled = 0;
    while (filled < out.size()) {
        const auto chunk = static_cast<ULONG>(std::min<std::size_t>(out.size() - filled, 1u << 20));
        if (!BCRYPT_SUCCESS(BCryptGenRandom(nullptr, out.data() + filled, chunk, BCRYPT_USE_SYSTEM_PREFERRED_RNG))) {
            return false;
        }
        filled += chunk;
    }
    return true;
}

// Who may open a file that replace_file writes.
enum class FileAccess {
    folder,      // the rights its folder hands down (documents the user saves)
    owner_only,  // the signed-in user alone: a protected list with one entry, inherited from nothing
};

// Gives the open file `handle` an access list that allows the user of this process
// everything and nobody else anything. ERROR_SUCCESS, else the Win32 error number.
inline DWORD keep_to_owner(HANDLE handle) {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return GetLastError();
    DWORD size = 0;
    (void)GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::vector<std::uint8_t> user(size == 0 ? 1 : size);
    const bool known = GetTokenInformation(token, TokenUser, user.data(), size, &size) != 0;
    const DWORD token_error = known ? ERROR_SUCCESS : GetLastError();
    CloseHandle(token);
    if (!known) return token_error;
    const PSID sid = reinterpret_cast<const TOKEN_USER*>(user.data())->User.Sid;
    const DWORD acl_size = sizeof(ACL) + sizeof(ACCESS_ALLOWED_ACE) + GetLengthSid(sid);
    std::vector<std::uint8_t> acl_bytes(acl_size);
    const auto acl = reinterpret_cast<PACL>(acl_bytes.data());
    if (!InitializeAcl(acl, acl_size, ACL_REVISION) || !AddAccessAllowedAce(acl, ACL_REVISION, FILE_ALL_ACCESS, sid)) {
        return GetLastError();
    }
    return SetSecurityInfo(handle, SE_FILE_OBJECT, DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION,
                           nullptr, nullptr, acl, nullptr);
}

// Writes `bytes` to a new file of a unique name beside `file` (links never followed),
// then puts it in place of `file` in one step (MoveFileExW): a failed write leaves the
// old file as it was, and two writers never mix their bytes. The file's rights are set
// before its first byte is written. ERROR_SUCCESS, else the Win32 error number.
inline DWORD replace_file(const std::filesystem::path& file, std::string_view bytes,
                          FileAccess access = FileAccess::folder) {
    wchar_t temporary[MAX_PATH + 1] = {};
    if (GetTempFileNameW(file.parent_path().wstring().c_str(), L"kol", 0, temporary) == 0) return GetLastError();
    const DWORD rights = GENERIC_WRITE | (access == FileAccess::owner_only ? WRITE_DAC : 0);
    const HANDLE handle = CreateFileW(temporary, rights, 0, nullptr, TRUNCATE_EXISTING,
                                     FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    DWORD error = handle == INVALID_HANDLE_VALUE ? GetLastError() : ERROR_SUCCESS;
    if (error == ERROR_SUCCESS && access == FileAccess::owner_only) error = keep_to_owner(handle);
    while (error == ERROR_SUCCESS && !bytes.empty()) {
        DWORD written = 0;
        const auto chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
        if (!WriteFile(handle, bytes.data(), chunk, &written, nullptr)) error = GetLastError();
        bytes.remove_prefix(written);
    }
    if (error == ERROR_SUCCESS && !FlushFileBuffers(handle)) error = GetLastError();
    if (handle != INVALID_HANDLE_VALUE && !CloseHandle(handle) && error == ERROR_SUCCESS) error = GetLastError();
    if (error == ERROR_SUCCESS &&
        !MoveFileExW(temporary, file.wstring().c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        error = GetLastError();
    }
    if (error != ERROR_SUCCESS) DeleteFileW(temporary);
    return error;
}

}  // namespace bativa::host::platform
