#pragma once
// The snapshot the host pushes to the Wi-Fi server: what collaborators read, and the
// accounts and invitations the server checks their sign-in against.
#include <string>

#include "util/json.hpp"

namespace bativa::core {

struct SnapshotInputs {
    const Json& tables;              // table name → every record of that table
    const Json& accounts;            // every row of `comptes`, hashes included
    const Json& stored_invitations;  // the value stored under "invitations_equipe"
    const Json& memory_invitations;  // the list held in memory, used when none is stored
    const Json& tombstones;          // the value stored under "tombstones_sync"
    const Json& structure;           // the organisation identity over its defaults
};

// The snapshot as compact JSON text: the product's name, version and package
// identifier; `structure`; `comptes`; `invitations` (the stored list when it is one,
// else the list in memory), each with `expire_le_ms` (its own whole number, else the
// time of `expire_le`); `tables` with one key per module of the catalogue, in its
// order, holding every record except training records (`est_formation` true); and
// `tombstones`. Values that are not of the expected kind read as empty.
std::string build_snapshot(const SnapshotInputs& inputs);

}  // namespace bativa::core
