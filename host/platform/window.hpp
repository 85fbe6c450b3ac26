#pragma once
// The desktop window: one window whose web view shows the embedded page and offers it
// the host bridge.
#include <filesystem>
#include <optional>
#include <string>

#include "command_table.hpp"
#include "embedded_asset.hpp"

namespace bativa::host::platform {

struct WindowOptions {
    const CommandTable* commands = nullptr;  // outlives the window
    AssetLookup assets;
    std::filesystem::path profile_folder;  // the web view's storage (local database, preferences)
    std::optional<std::string> test_script;  // injected at document start when set (tests only)
};

// Opens the window and runs its event loop until it closes. Returns the process exit
// status: 0 once the window was closed, non-zero when the window system or the web view
// is unavailable (the start-up error is printed on stderr).
int run_main_window(int& argc, char**& argv, const WindowOptions& options);

}  // namespace bativa::host::platform
