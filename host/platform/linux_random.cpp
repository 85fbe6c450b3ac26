/*
 * Fills the buffer through getrandom in a loop, since one call may return fewer bytes than asked;
 * EINTR retries, and any other failure or a zero return gives false.
 */
#include <sys/random.h>

#include <cerrno>

#include "platform/platform.hpp"

namespace bativa::host::platform {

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

}  // namespace bativa::host::platform
