/*
 * Saves and restores the server's sessions, applied operation identifiers and revision as JSON in
 * the local application data folder, so that a restart keeps them. Saving writes a snapshot
 * without expired sessions. Loading merges the file into the data already in memory, keeping the
 * later activity time and any revocation made in memory. Both functions find the file through
 * state_file_path and do nothing when there is no path.
 */
#include "wifi/state_file.hpp"

#include <fstream>
#include <iterator>
#include <system_error>

#include "files/safe_name.hpp"
#include "wifi/system_sources.hpp"

namespace bativa::wifi {
namespace {

// An empty token matches nothing, so a stored session without a token never pairs with one in
// memory.
const Json* session_with_token(const std::vector<Json>& sessions, const std::string& token) {
    if (token.empty()) return nullptr;
    for (const Json& session : sessions) {
        const std::string* candidate = text_at(session, "token");
        if (candidate != nullptr && *candidate == token) return &session;
    }
    return nullptr;
}

}  // namespace

// Both the environment hook and the folder it returns may be absent. The package identifier goes
// through safe_name, with a default folder name as fallback.
std::optional<std::filesystem::path> state_file_path(const ServerData& data, const WifiEnvironment& environment) {
    if (!environment.local_app_data) return std::nullopt;
    const auto base = environment.local_app_data();
    if (!base) return std::nullopt;
    return *base / "KOLVAR" / core::safe_name(data.identifiant_paquet, kDefaultPackageFolder) / kStateFileName;
}

void save_state_file(const ServerData& data, const WifiEnvironment& environment) {
    const auto path = state_file_path(data, environment);
    if (!path) return;
    std::error_code error;
    std::filesystem::create_directories(path->parent_path(), error);
    if (error) return;  // the state stays in memory; the next save tries again
    const std::uint64_t now_ms = environment.now_ms();
    Json sessions = Json::array();
    for (const Json& session : data.sessions) {
        // A session without a readable `expire_le_ms` counts as 0 and so is not saved.
        if (non_negative_integer_at(session, "expire_le_ms").value_or(0) >= now_ms) sessions.push_back(session);
    }
    Json state = Json::object();
    state["sessions"] = std::move(sessions);
    Json applied = Json::array();
    // The identifiers keep their order in memory.
    for (const std::string& op_uuid : data.applied_op_uuids) applied.push_back(op_uuid);
    state["applied_op_uuids"] = std::move(applied);
    state["revision"] = data.revision;
    (void)system::write_private_file(*path, compact(state));
}

void load_state_file(ServerData& data, const WifiEnvironment& environment, std::uint64_t now_ms) {
    const auto path = state_file_path(data, environment);
    if (!path) return;
    std::ifstream file(*path, std::ios::binary);
    if (!file) return;
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The read is checked with `bad()` rather than `fail()`, since reaching the end of the file is
    // expected.
    if (file.bad()) return;
    const auto state = parse_body(text);
    if (!state || !state->is_object()) return;

    // When `sessions` is missing or not an array, the sessions in memory stay. Otherwise the list
    // is replaced whole, so sessions found only in memory are dropped.
    if (const auto sessions = state->find("sessions"); sessions != state->end() && sessions->is_array()) {
        std::vector<Json> kept;
        for (const Json& session : *sessions) {
            if (is_true_at(session, "revoquee")) continue;
            const auto expires = non_negative_integer_at(session, "expire_le_ms");
            // A session expiring exactly at `now_ms` is already dropped.
            if (!expires || *expires <= now_ms) continue;
            Json loaded = session;
            if (const Json* in_memory = session_with_token(data.sessions, text_or(session, "token", ""))) {
                // A collaborator who only read since the last save is not idle; a
                // session revoked since then stays revoked.
                if (is_true_at(*in_memory, "revoquee")) continue;
                const auto stored = non_negative_integer_at(session, "derniere_activite_ms");
                const auto recent = non_negative_integer_at(*in_memory, "derniere_activite_ms");
                // For example, a stored activity of 1000 and an in-memory activity of 5000 load as
                // 5000.
                if (recent && (!stored || *recent > *stored)) loaded["derniere_activite_ms"] = *recent;
            }
            kept.push_back(std::move(loaded));
        }
        data.sessions = std::move(kept);
    }
    if (const auto applied = state->find("applied_op_uuids"); applied != state->end() && applied->is_array()) {
        std::deque<std::string> kept;
        for (const Json& op_uuid : *applied) {
            // Entries that are not strings are skipped silently.
            if (op_uuid.is_string()) kept.push_back(op_uuid.get<std::string>());
        }
        data.applied_op_uuids = std::move(kept);
    }
    if (const auto revision = state->find("revision"); revision != state->end()) {
        // Taking the maximum means loading never moves the revision back. For example, memory at 7
        // and file at 5 keep 7.
        if (const auto value = non_negative_integer(*revision)) data.revision = std::max(data.revision, *value);
    }
}

}  // namespace bativa::wifi
