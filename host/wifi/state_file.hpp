#pragma once
// The state file "wifi_state.json": the sessions, the applied operation identifiers
// and the revision, kept in LOCALAPPDATA/KOLVAR/<package identifier made safe>/ so that
// a restart of the server keeps the collaborators signed in.
#include <cstdint>
#include <filesystem>
#include <optional>

#include "wifi/server_state.hpp"

namespace bativa::wifi {

inline constexpr const char* kStateFileName = "wifi_state.json";
inline constexpr const char* kDefaultPackageFolder = "com.kolvar.app";

// The file's path for the state's package identifier; nothing without LOCALAPPDATA.
std::optional<std::filesystem::path> state_file_path(const ServerData& data, const WifiEnvironment& environment);

// Writes the whole file anew (compact JSON: `sessions` but those past `expire_le_ms`,
// `applied_op_uuids`, `revision`), creating the missing folders; the file is private to
// its owner and replaced at once, never seen half written. Failures are silent: the
// server goes on with its state in memory.
void save_state_file(const ServerData& data, const WifiEnvironment& environment);

// Reads the file: its sessions neither revoked nor past `expire_le_ms` (at `now_ms`)
// replace the sessions in memory, its text `applied_op_uuids` replace the list, and
// `revision` becomes the larger of the two. A session still in memory keeps the later
// of its two activity times, and stays out when it was revoked in memory. A missing or
// broken file changes nothing.
void load_state_file(ServerData& data, const WifiEnvironment& environment, std::uint64_t now_ms);

}  // namespace bativa::wifi
