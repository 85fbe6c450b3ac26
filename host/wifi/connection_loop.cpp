#include "wifi/connection_loop.hpp"

#include <chrono>
#include <thread>

namespace bativa::wifi {
namespace {

constexpr int kIdleWaitMs = 30;
constexpr int kFailureWaitMs = 60;

}  // namespace

void accept_connections(net::Listener listener, const std::atomic<bool>& running, ConnectionLimits& limits,
                        const ConnectionServer& serve) {
    while (running.load()) {
        net::AcceptResult accepted = listener.accept();
        if (accepted.status == net::AcceptStatus::accepted) {
            // Past the caps the connection is closed at once (when `accepted` goes).
            auto slot = limits.try_enter(accepted.peer_address);
            if (!slot) continue;
            try {
                std::thread([serve, connection = std::move(accepted.connection),
                             address = std::move(accepted.peer_address), slot = std::move(*slot)]() mutable {
                    // The slot is given back before `serve`, which keeps `limits` alive, goes.
                    const ConnectionSlot held = std::move(slot);
                    serve(std::move(connection), address);
                }).detach();
            } catch (...) {
                // No thread could be started: that connection is closed unanswered.
            }
            continue;
        }
        if (accepted.status == net::AcceptStatus::nothing_waiting) {
            // Waits at most one polling interval, less when a connection comes.
            listener.wait_for_connection(kIdleWaitMs);
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(kFailureWaitMs));
        }
    }
    listener.close();
}

}  // namespace bativa::wifi
