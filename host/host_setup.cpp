#include "host_setup.hpp"

#include "host_commands.hpp"
#include "host_environment.hpp"

#if BATIVA_WITH_WIFI
#include "wifi/wifi_server.hpp"
#endif

namespace bativa::host {

struct HostSetup::Wifi {
#if BATIVA_WITH_WIFI
    std::unique_ptr<wifi::WifiServer> server;
#endif
};

HostSetup::HostSetup(AssetLookup assets) : m_wifi(std::make_unique<Wifi>()) {
#if BATIVA_WITH_WIFI
    m_wifi->server = wifi::make_wifi_server(assets);
    add_wifi_commands(m_commands, *m_wifi->server);
#else
    (void)assets;  // without the Wi-Fi server its six commands are not offered at all
#endif
    add_file_commands(m_commands, system_environment());
}

// The table goes first (declared after m_wifi), then the server stops with its threads.
HostSetup::~HostSetup() = default;

}  // namespace bativa::host
