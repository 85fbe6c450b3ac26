#pragma once
// The Wi-Fi sharing server of the host device: one instance for the whole process,
// created stopped at start-up. Each method is one host command; each holds the
// server's lock for its whole run.
#include <memory>

#include "embedded_asset.hpp"
#include "host_result.hpp"

namespace bativa::wifi {

using host::AssetLookup;
using host::HostResult;

struct WifiEnvironment;  // folders, clock, random source, address probe (see wifi_environment.hpp)

class WifiServer {
public:
    WifiServer(AssetLookup assets, std::shared_ptr<WifiEnvironment> environment);
    ~WifiServer();
    WifiServer(const WifiServer&) = delete;
    WifiServer& operator=(const WifiServer&) = delete;

    // The six Wi-Fi host commands; `arguments` is the command's JSON object, already
    // checked by the bridge for its required arguments and their types.
    HostResult demarrer_serveur_wifi(const nlohmann::json& arguments);
    HostResult arreter_serveur_wifi(const nlohmann::json& arguments);
    HostResult etat_serveur_wifi(const nlohmann::json& arguments);
    HostResult maj_snapshot_wifi(const nlohmann::json& arguments);
    HostResult tirer_mutations_wifi(const nlohmann::json& arguments);
    HostResult revoquer_session_wifi(const nlohmann::json& arguments);

private:
    struct State;
    std::unique_ptr<State> m_state;
};

// A server with the real environment (LOCALAPPDATA, system clock, OS CSPRNG, UDP probe).
std::unique_ptr<WifiServer> make_wifi_server(AssetLookup assets);

}  // namespace bativa::wifi
