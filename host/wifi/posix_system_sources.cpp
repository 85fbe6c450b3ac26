// The POSIX implementation of the system facilities of the Wi-Fi environment.
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "util/utf8.hpp"
#include "wifi/system_sources.hpp"

namespace bativa::wifi::system {

std::optional<std::filesystem::path> local_app_data_variable() {
    const char* value = std::getenv("LOCALAPPDATA");
    if (value == nullptr) return std::nullopt;
    const std::string text(value);
    if (text.empty() || core::valid_utf8(text) != text) return std::nullopt;
    std::filesystem::path folder(text);
    if (!folder.is_absolute()) return std::nullopt;
    return folder;
}

bool secure_random_bytes(std::span<std::uint8_t> out) {
    std::size_t filled = 0;
    while (filled < out.size()) {
        const ssize_t n = getrandom(out.data() + filled, out.size() - filled, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        filled += static_cast<std::size_t>(n);
    }
    return true;
}

bool write_private_file(const std::filesystem::path& file, std::string_view bytes) {
    // A temporary file of its own beside the target (created new, owner-only, never
    // through an existing name or link), so that two processes writing the same file
    // never write into one temporary file; the rename replaces the target at once.
    std::string temporary = file.string() + ".XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) return false;
    bool written = ::fchmod(fd, 0600) == 0;
    std::size_t done = 0;
    while (written && done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            written = false;
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    if (::close(fd) != 0) written = false;
    if (written && ::rename(temporary.c_str(), file.c_str()) == 0) return true;
    ::unlink(temporary.c_str());
    return false;
}

}  // namespace bativa::wifi::system
