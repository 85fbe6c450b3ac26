/*
 * Builds the real WifiEnvironment and the LAN address probe it carries. The probe targets come
 * from a fixed list or, when BATIVA_WIFI_PROBE_TARGETS is set, from that variable parsed as
 * comma-separated host:port entries. They are read once, when the environment is made, and copied
 * into the probe closure. The probe asks the network layer, target by target, which local address
 * would carry the traffic, and keeps the first one that is not unspecified, loopback or
 * link-local.
 */
#include "wifi/wifi_environment.hpp"

#include <chrono>
#include <cstdlib>

#include "wifi/net_socket.hpp"
#include "wifi/system_sources.hpp"
#include "wifi/text_rules.hpp"

namespace bativa::wifi {
namespace {

std::uint64_t system_now_ms() {
    const auto since_epoch = std::chrono::system_clock::now().time_since_epoch();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(since_epoch).count();
    // A clock set before 1970 gives a negative count, which becomes 0.
    return ms < 0 ? 0 : static_cast<std::uint64_t>(ms);
}

}  // namespace

std::vector<ProbeTarget> default_probe_targets() {
    return {{"192.168.1.1", 80}, {"192.168.0.1", 80}, {"192.168.137.1", 80}, {"192.168.43.1", 80},
            {"10.0.0.1", 80},    {"172.16.0.1", 80},  {"8.8.8.8", 80}};
}

std::vector<ProbeTarget> parse_probe_targets(std::string_view text) {
    std::vector<ProbeTarget> targets;
    while (!text.empty()) {
        const std::size_t comma = text.find(',');
        std::string_view entry = text.substr(0, comma);
        // The last entry has no comma after it and takes the rest of the text. An empty entry, as
        // in ",,", has no colon and is skipped below.
        text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
        while (!entry.empty() && entry.front() == ' ') entry.remove_prefix(1);
        while (!entry.empty() && entry.back() == ' ') entry.remove_suffix(1);
        // The last colon splits host from port, and the host must be a full dotted IPv4 address.
        const std::size_t colon = entry.rfind(':');
        if (colon == std::string_view::npos) continue;
        const std::string_view host = entry.substr(0, colon);
        const std::string_view port_text = entry.substr(colon + 1);
        // At most five characters keeps the port below 100000, so the sum below cannot overflow.
        if (!parse_ipv4(host) || port_text.empty() || port_text.size() > 5) continue;
        unsigned port = 0;
        bool digits_only = true;
        for (const char c : port_text) {
            if (c < '0' || c > '9') digits_only = false;
            // A non-digit only sets the flag; the number built from it is thrown away by the check
            // below.
            port = port * 10 + static_cast<unsigned>(c - '0');
        }
        // Port 0 and ports such as 70000 are dropped.
        if (!digits_only || port == 0 || port > 65535) continue;
        targets.push_back({std::string(host), static_cast<std::uint16_t>(port)});
    }
    return targets;
}

bool is_announceable_address(std::string_view address) {
    const auto parts = parse_ipv4(address);
    if (!parts) return false;
    const auto& p = *parts;
    if (p[0] == 0 && p[1] == 0 && p[2] == 0 && p[3] == 0) return false;
    if (p[0] == 127) return false;
    // 169.254.x.y is refused but 169.253.x.y is accepted; only these three ranges are excluded.
    return !(p[0] == 169 && p[1] == 254);
}

std::string probe_lan_address(const std::vector<ProbeTarget>& targets) {
    for (const ProbeTarget& target : targets) {
        const auto local = net::udp_route_address(target.host, target.port);
        if (local && is_announceable_address(*local)) return *local;
    }
    return "127.0.0.1";
}

std::shared_ptr<WifiEnvironment> system_wifi_environment() {
    std::vector<ProbeTarget> targets = default_probe_targets();
    // A set variable replaces the defaults even when none of its entries parse; the probe then has
    // no targets and answers 127.0.0.1.
    if (const char* replaced = std::getenv("BATIVA_WIFI_PROBE_TARGETS")) targets = parse_probe_targets(replaced);
    auto environment = std::make_shared<WifiEnvironment>();
    environment->local_app_data = [] { return system::local_app_data_variable(); };
    environment->now_ms = system_now_ms;
    environment->random_bytes = [](std::span<std::uint8_t> out) { return system::secure_random_bytes(out); };
    // The lambda holds its own copy of the targets, so later changes to the variable do not affect
    // this environment.
    environment->probe_address = [targets] { return probe_lan_address(targets); };
    return environment;
}

}  // namespace bativa::wifi
