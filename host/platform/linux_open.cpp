#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "platform/platform.hpp"
#include "system_message.hpp"

namespace bativa::host::platform {
namespace {

constexpr const char* kOpener = "xdg-open";

// The first executable "xdg-open" along PATH; nothing when there is none.
std::optional<std::string> find_opener() {
    const char* path = std::getenv("PATH");
    std::string_view rest = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
    while (true) {
        const std::size_t colon = rest.find(':');
        const std::string_view folder = rest.substr(0, colon);
        if (!folder.empty()) {
            std::string candidate = std::string(folder) + "/" + kOpener;
            struct stat info {};
            if (stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
                access(candidate.c_str(), X_OK) == 0) {
                return candidate;
            }
        }
        if (colon == std::string_view::npos) return std::nullopt;
        rest.remove_prefix(colon + 1);
    }
}

void close_pair(int fds[2]) {
    close(fds[0]);
    close(fds[1]);
}

// Reads the errno that the grandchild reports when exec fails; 0 when exec succeeded
// (the close-on-exec pipe then reaches end of file with nothing in it).
int read_exec_error(int fd) {
    int reported = 0;
    std::size_t got = 0;
    auto* bytes = reinterpret_cast<char*>(&reported);
    while (got < sizeof reported) {
        const ssize_t n = read(fd, bytes + got, sizeof reported - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    return got == sizeof reported ? reported : 0;
}

}  // namespace

std::optional<std::string> open_with_default_handler(const std::string& target) {
    const std::optional<std::string> opener = find_opener();
    if (!opener) return system_message_of_errno(ENOENT);

    // Everything the child needs is prepared here: after fork only async-signal-safe
    // calls are allowed (the host has other threads).
    std::vector<char*> argv = {const_cast<char*>(opener->c_str()), const_cast<char*>(target.c_str()),
                               nullptr};
    const int null_fd = open("/dev/null", O_RDWR | O_CLOEXEC);
    if (null_fd < 0) return system_message_of_errno(errno);
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) {
        const int error = errno;
        close(null_fd);
        return system_message_of_errno(error);
    }

    const pid_t child = fork();
    if (child < 0) {
        const int error = errno;
        close(null_fd);
        close_pair(report);
        return system_message_of_errno(error);
    }
    if (child == 0) {
        // The child starts the handler in a grandchild of its own session and leaves at
        // once, so the handler is detached and never becomes a zombie of the host.
        setsid();
        const pid_t grandchild = fork();
        if (grandchild != 0) {
            if (grandchild < 0) {
                const int error = errno;
                (void)!write(report[1], &error, sizeof error);
            }
            _exit(0);
        }
        dup2(null_fd, STDIN_FILENO);
        dup2(null_fd, STDOUT_FILENO);
        dup2(null_fd, STDERR_FILENO);
        signal(SIGPIPE, SIG_DFL);
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        execv(argv[0], argv.data());
        const int error = errno;
        (void)!write(report[1], &error, sizeof error);
        _exit(127);
    }

    close(null_fd);
    close(report[1]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    const int exec_error = read_exec_error(report[0]);
    close(report[0]);
    if (exec_error != 0) return system_message_of_errno(exec_error);
    return std::nullopt;
}

}  // namespace bativa::host::platform
