// bativa: the desktop application, one window showing the embedded page.
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>

#include "embedded_assets.hpp"
#include "host_setup.hpp"
#include "platform/platform.hpp"
#include "platform/window.hpp"
#include "start_trace.hpp"

namespace {

// The test hook: BATIVA_SCRIPT_ESSAI names a script file that the window injects at
// document start, so that a test can drive the bridge from inside the real window.
std::optional<std::string> test_script() {
    const char* path = std::getenv("BATIVA_SCRIPT_ESSAI");
    if (path == nullptr || *path == '\0') return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

int main(int argc, char** argv) {
    using namespace bativa::host;
    trace_start("main");
    const AssetLookup assets = embedded_assets();
    HostSetup setup(assets);
    const auto local = platform::local_app_data_folder();
    trace_start("hôte prêt");
    platform::WindowOptions options{
        .commands = &setup.commands(),
        .assets = assets,
        .profile_folder = (local ? *local : platform::temporary_folder()) / "com.kolvar.bativa",
        .test_script = test_script(),
    };
    return platform::run_main_window(argc, argv, options);
}
