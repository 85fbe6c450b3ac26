#pragma once
// The one server state of the Wi-Fi server, the lock that guards it, the running flag
// and what every connection thread needs beside them (the embedded assets and the
// environment). One instance lives as long as the server object and every connection
// thread still holding it.
#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "embedded_asset.hpp"
#include "wifi/connection_limits.hpp"
#include "wifi/sign_in_throttle.hpp"
#include "wifi/table_store.hpp"
#include "wifi/text_rules.hpp"
#include "wifi/wifi_environment.hpp"

namespace bativa::wifi {

inline constexpr std::uint16_t kDefaultPort = 47820;

// Guarded by ServerContext::mutex.
struct ServerData {
    std::string app_nom = "KOLVAR";
    std::string app_version = "1.2.0";
    std::string identifiant_paquet = "com.kolvar.app";
    Json comptes = Json::array();
    Json invitations = Json::array();
    CachedArray tombstones;
    std::vector<Json> sessions;              // creation order, revoked ones included
    std::vector<Json> queue;                 // mutations waiting for the host, oldest first
    std::deque<std::string> applied_op_uuids;  // oldest first
    std::string ip = "127.0.0.1";
    Json structure = Json::object();
    TableStore tables;
    std::uint64_t revision = 1;
    std::uint16_t port = kDefaultPort;
    bool comptes_changed = false;
    bool invitations_changed = false;
    SignInThrottle throttle;
};

struct ServerContext {
    ServerContext(host::AssetLookup asset_lookup, std::shared_ptr<WifiEnvironment> environment_in)
        : assets(std::move(asset_lookup)), environment(std::move(environment_in)) {}

    std::uint64_t now_ms() const { return environment->now_ms(); }

    std::mutex mutex;
    ServerData data;
    std::atomic<bool> running{false};
    ConnectionLimits connections;  // its own lock, never held with `mutex`
    const host::AssetLookup assets;
    const std::shared_ptr<WifiEnvironment> environment;
};

}  // namespace bativa::wifi
