#include <signal.h>

#include "platform/platform.hpp"

namespace bativa::host::platform {
namespace {

sigset_t stop_signals() {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    return signals;
}

}  // namespace

void hold_stop_requests() {
    // Blocked in this thread, and so in every thread it starts afterwards: the signals
    // wait for sigwait instead of ending the process.
    const sigset_t signals = stop_signals();
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
}

void wait_for_stop_request() {
    const sigset_t signals = stop_signals();
    int received = 0;
    while (sigwait(&signals, &received) != 0) {
    }
}

}  // namespace bativa::host::platform
