/*
 * Writes timestamped start-up marks to stderr only when BATIVA_TRACE_START is exactly "1"; the
 * variable is read once, on the first call.
 */
#include "start_trace.hpp"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace bativa::host {
namespace {

bool trace_enabled() {
    static const bool enabled = [] {
        const char* value = std::getenv("BATIVA_TRACE_START");
        return value != nullptr && std::strcmp(value, "1") == 0;
    }();
    return enabled;
}

double milliseconds(std::chrono::nanoseconds span) {
    return std::chrono::duration<double, std::milli>(span).count();
}

}  // namespace

void trace_start(std::string_view what) {
    if (!trace_enabled()) return;
    // The first traced call sets the zero point, so its mark reads +0.0 and later marks count from
    // it.
    static const auto first = std::chrono::steady_clock::now();
    const auto now = std::chrono::steady_clock::now();
    // Unix milliseconds come from the wall clock, while the relative part uses the steady clock so
    // that a clock change cannot make it jump.
    const double unix_ms = milliseconds(std::chrono::system_clock::now().time_since_epoch());
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, "bativa-demarrage %.1f +%.1f ", unix_ms, milliseconds(now - first));
    const std::string line = stamp + std::string(what) + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);  // one write per line: no interleaving
}

}  // namespace bativa::host
