/*
 * Registers the Wi-Fi server's six commands in the command table, each with its argument names and
 * types and a handler that passes the received JSON arguments to the matching member function of
 * one server.
 */
#include "host_commands.hpp"
#include "wifi/wifi_server.hpp"

namespace bativa::host {

void add_wifi_commands(CommandTable& table, wifi::WifiServer& server) {
    using Method = HostResult (wifi::WifiServer::*)(const nlohmann::json&);
    // Builds a handler for one member function; the server is captured by reference, so it must
    // outlive every handler added here.
    const auto forward = [&server](Method method) {
        return [&server, method](const nlohmann::json& arguments) { return (server.*method)(arguments); };
    };
    table.add("demarrer_serveur_wifi", {{"port", ArgumentType::Port}, {"snapshotJson", ArgumentType::Text}},
              forward(&wifi::WifiServer::demarrer_serveur_wifi));
    table.add("arreter_serveur_wifi", {}, forward(&wifi::WifiServer::arreter_serveur_wifi));
    table.add("etat_serveur_wifi", {}, forward(&wifi::WifiServer::etat_serveur_wifi));
    table.add("maj_snapshot_wifi", {{"snapshotJson", ArgumentType::Text}},
              forward(&wifi::WifiServer::maj_snapshot_wifi));
    table.add("tirer_mutations_wifi", {}, forward(&wifi::WifiServer::tirer_mutations_wifi));
    table.add("revoquer_session_wifi", {{"token", ArgumentType::Text}},
              forward(&wifi::WifiServer::revoquer_session_wifi));
}

}  // namespace bativa::host
