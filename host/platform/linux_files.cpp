#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/platform.hpp"
#include "system_message.hpp"

namespace bativa::host::platform {
namespace {

bool write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace

std::optional<std::string> write_file_replacing(const std::filesystem::path& file, std::string_view bytes) {
    // The bytes go to a new owner-only file beside the target, which then takes the
    // target's name in one step: a full disk or a failed write never leaves a half file
    // in place of the previous one.
    std::string temporary = (file.parent_path() / ".kolvar-enregistrement-XXXXXX").string();
    const int fd = mkostemp(temporary.data(), O_CLOEXEC);  // created 0600
    if (fd < 0) return system_message_of_errno(errno);
    if (!write_all(fd, bytes) || fsync(fd) != 0) {
        const int error = errno;
        close(fd);
        unlink(temporary.c_str());
        return system_message_of_errno(error);
    }
    if (close(fd) != 0) {
        const int error = errno;
        unlink(temporary.c_str());
        return system_message_of_errno(error);
    }
    if (rename(temporary.c_str(), file.c_str()) != 0) {
        const int error = errno;
        unlink(temporary.c_str());
        return system_message_of_errno(error);
    }
    return std::nullopt;
}

std::string error_description(const std::error_code& error) { return error.message(); }

}  // namespace bativa::host::platform
