#pragma once
// The Win32 pieces that the host's and the Wi-Fi server's Windows files share
// (header-only: the Wi-Fi server does not link the host's platform library).
#include <windows.h>
#include <bcrypt.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>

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

// Writes `bytes` to a new file of a unique name beside `file` (links never followed),
// then puts it in place of `file` in one step (MoveFileExW): a failed write leaves the
// old file as it was, and two writers never mix their bytes. The new file takes the
// access rights of its folder. ERROR_SUCCESS, else the Win32 error number.
inline DWORD replace_file(const std::filesystem::path& file, std::string_view bytes) {
    wchar_t temporary[MAX_PATH + 1] = {};
    if (GetTempFileNameW(file.parent_path().wstring().c_str(), L"kol", 0, temporary) == 0) return GetLastError();
    const HANDLE handle = CreateFileW(temporary, GENERIC_WRITE, 0, nullptr, TRUNCATE_EXISTING,
                                     FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    DWORD error = handle == INVALID_HANDLE_VALUE ? GetLastError() : ERROR_SUCCESS;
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
