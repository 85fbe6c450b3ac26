#pragma once
// The data half of the server: applying a snapshot pushed by the host application
// (with the replay of the changes it has not pulled yet), the snapshot route read by
// collaborators, the mutation route with versions, conflicts, idempotence and
// tombstones, and the pull of the queued changes by the host application.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "wifi/http_request.hpp"
#include "wifi/http_response.hpp"
#include "wifi/server_state.hpp"

namespace bativa::wifi {

inline constexpr std::size_t kAppliedOpUuidLimit = 1000;

// A parsed snapshot made ready before the server's lock is taken (records already
// written as text); each part is there only when the snapshot holds it with the
// right type.
struct PreparedSnapshot {
    std::optional<std::string> app_nom;
    std::optional<std::string> app_version;
    std::optional<std::string> identifiant_paquet;
    std::optional<Json> structure;
    std::optional<Json> comptes;
    std::optional<Json> invitations;
    std::optional<Json> tombstones;
    std::optional<TableStore::Map> tables;
};

PreparedSnapshot prepare_snapshot(Json snapshot);

// Applies a snapshot to the state (under the lock): names and structure replaced,
// accounts and invitations replaced unless the server changed them since the last
// pull (then only the accounts' `actif` and `role` are taken, and accounts gone from
// the snapshot dropped), sessions of missing or inactive accounts revoked and the
// others given their account's role, tables replaced and the queued changes replayed
// on them, tombstones replaced, revision + 1.
void apply_snapshot(ServerData& data, PreparedSnapshot snapshot);

// The pull result: the queue (then emptied), the accounts and invitations changed by
// the server (else null; their flags cleared), the active sessions and the revision.
Json pull_mutations(ServerData& data, std::uint64_t now_ms);

Response route_snapshot(ServerContext& context, const Request& request);
// Changes one record of one of the five module tables of the catalogue, with the role
// of the session's account as it stands at this request.
Response route_mutate(ServerContext& context, const Request& request);

}  // namespace bativa::wifi
