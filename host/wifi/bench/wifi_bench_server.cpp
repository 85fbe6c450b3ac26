// The server side of the Wi-Fi load benchmark, a program of its own so that the same
// load can be put on the Linux build and on the Windows build (under Wine): the Wi-Fi
// server started on 127.0.0.1 with the snapshot of a file, its port printed as the
// first line, then the host side's work every 2 s (a pull, then the snapshot pushed
// again) until the process is killed.
//
// bativa_wifi_bench_server PORT SNAPSHOT_FILE [STATE_FOLDER]   (no state file without it)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>

#include "wifi/wifi_environment.hpp"
#include "wifi/wifi_server.hpp"

int main(int argc, char** argv) {
    using Json = nlohmann::json;
    if (argc < 3) {
        std::fprintf(stderr, "Usage : bativa_wifi_bench_server PORT INSTANTANE.json [DOSSIER_ETAT]\n");
        return 2;
    }
    const int requested = std::atoi(argv[1]);
    std::ifstream in(argv[2], std::ios::binary);
    const std::string snapshot((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::optional<std::filesystem::path> state_folder;
    if (argc > 3) state_folder = std::filesystem::path(argv[3]);

    auto environment = bativa::wifi::system_wifi_environment();
    environment->local_app_data = [state_folder] { return state_folder; };
    environment->probe_address = [] { return std::string("127.0.0.1"); };
    bativa::wifi::WifiServer server({}, environment);
    const auto started = server.demarrer_serveur_wifi(Json{{"port", requested}, {"snapshotJson", snapshot}});
    if (!started.ok) {
        std::fprintf(stderr, "%s\n", started.error.c_str());
        return 1;
    }
    const int port = Json::parse(started.value.get<std::string>())["port"];
    std::printf("%d\n", port);
    std::fflush(stdout);
    for (;;) {
        std::this_thread::sleep_for(std::chrono::seconds(2));
        server.tirer_mutations_wifi(Json::object());
        server.maj_snapshot_wifi(Json{{"snapshotJson", snapshot}});
    }
}
