// bativa-web [--port N]: the host without a window, for a browser on this machine.
#include <iostream>

#include "bridge_token.hpp"
#include "embedded_assets.hpp"
#include "host_setup.hpp"
#include "web/loopback_host.hpp"

int main(int argc, char** argv) {
    using namespace bativa::host;
    // A missing or malformed port exits with status 2 after the usage text; a port of 0, or no
    // port at all, lets the system pick a free one.
    const auto port = web::parse_port_arguments(argc, argv);
    if (!port) {
        std::cerr << "Usage : bativa-web [--port N]   (N de 0 à 65535 ; 0 ou absent : un port libre)"
                  << std::endl;
        return 2;
    }
    // No token means the system's random source could not be read, and nothing is served without
    // one: exit status 1.
    const auto token = new_bridge_token();
    if (!token) {
        std::cerr << "Erreur au démarrage de l'application KOLVAR\n"
                  << "Source aléatoire du système illisible" << std::endl;
        return 1;
    }
    // One lookup feeds both the Wi-Fi server, through HostSetup when the build has it, and the
    // loopback server.
    const AssetLookup assets = embedded_assets();
    HostSetup setup(assets);
    return web::serve_loopback(
        {.commands = &setup.commands(), .assets = assets, .port = *port, .token = *token});
}
