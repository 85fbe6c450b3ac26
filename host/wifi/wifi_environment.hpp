#pragma once
// What the Wi-Fi server takes from the system, as replaceable functions: the real ones
// read LOCALAPPDATA, the system clock, the OS random source and the route to the LAN;
// tests pass their own (a temporary folder, a clock they move, a loopback address).
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace bativa::wifi {

struct WifiEnvironment {
    // The folder named by LOCALAPPDATA; nothing when there is none (then no state file).
    std::function<std::optional<std::filesystem::path>()> local_app_data;
    // Milliseconds since 1970-01-01T00:00:00Z (0 when the clock reads earlier).
    std::function<std::uint64_t()> now_ms;
    // Fills the bytes from a cryptographically secure source; false when it cannot.
    std::function<bool(std::span<std::uint8_t>)> random_bytes;
    // The IPv4 address announced to collaborators, "127.0.0.1" when none qualifies.
    std::function<std::string()> probe_address;
};

// One address-probe target: an IPv4 address in dotted decimal and a port.
struct ProbeTarget {
    std::string host;
    std::uint16_t port = 0;
};

// The probe targets used unless the environment variable BATIVA_WIFI_PROBE_TARGETS
// replaces them: 192.168.1.1, 192.168.0.1, 192.168.137.1, 192.168.43.1, 10.0.0.1,
// 172.16.0.1 and 8.8.8.8, each on port 80.
std::vector<ProbeTarget> default_probe_targets();

// "host:port,host:port" → the targets in order; entries that are not an IPv4 address
// and a port 1..65535 are skipped.
std::vector<ProbeTarget> parse_probe_targets(std::string_view text);

// True for an IPv4 address in dotted decimal that may be announced on the LAN: not
// 0.0.0.0, not starting with 127, not in 169.254.0.0/16.
bool is_announceable_address(std::string_view address);

// The first announceable local address that the system would use to reach each target
// in turn (a UDP socket is only connected, nothing is sent); "127.0.0.1" when none.
std::string probe_lan_address(const std::vector<ProbeTarget>& targets);

// The running system: LOCALAPPDATA (absolute, valid UTF-8), the system clock, the OS
// random source, and the probe over BATIVA_WIFI_PROBE_TARGETS or the default targets.
std::shared_ptr<WifiEnvironment> system_wifi_environment();

}  // namespace bativa::wifi
