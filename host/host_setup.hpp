#pragma once
// Start-up shared by both executables: the Wi-Fi server (stopped) and the command table.
#include <memory>

#include "command_table.hpp"
#include "embedded_asset.hpp"

namespace bativa::host {

// Owns the process's one Wi-Fi server (when the build has one) and the table of the
// host commands that work on it and on the system's folders.
class HostSetup {
public:
    explicit HostSetup(AssetLookup assets);
    ~HostSetup();
    HostSetup(const HostSetup&) = delete;
    HostSetup& operator=(const HostSetup&) = delete;

    const CommandTable& commands() const { return m_commands; }

private:
    struct Wifi;
    std::unique_ptr<Wifi> m_wifi;
    CommandTable m_commands;
};

}  // namespace bativa::host
