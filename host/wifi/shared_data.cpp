/*
 * Keeps the server's shared records in step with the host application and serves the two
 * collaborator data routes. prepare_snapshot sorts a pushed snapshot into typed parts without
 * taking the lock. apply_snapshot, called under context.mutex, moves those parts into ServerData
 * and replays the still-queued mutations on the new tables, so changes the host has not pulled
 * stay visible. route_mutate checks the session, role, table and op_uuid under the lock, then
 * apply_upsert or apply_delete change the tables, tombstones, queue, applied op_uuids and revision
 * and save the state file. pull_mutations hands the queue and the server-changed lists to the host
 * and resets them.
 */
#include "wifi/shared_data.hpp"

#include <algorithm>
#include <limits>

#include "catalogue/catalogue.hpp"
#include "store/iso_time.hpp"
#include "wifi/collaborator_access.hpp"
#include "wifi/state_file.hpp"

namespace bativa::wifi {
namespace {

// Caps the clock at core::kIsoMaxMs, so the formatter never receives a time past that bound,
// however large now_ms is.
std::string iso_now(std::uint64_t now_ms) {
    const auto capped = std::min<std::uint64_t>(now_ms, static_cast<std::uint64_t>(core::kIsoMaxMs));
    return core::format_iso_utc_ms(static_cast<std::int64_t>(capped));
}

// Saturating increment: UINT64_MAX stays UINT64_MAX instead of wrapping to 0, so a version or
// revision never goes backwards.
std::uint64_t plus_one(std::uint64_t value) {
    return value == std::numeric_limits<std::uint64_t>::max() ? value : value + 1;
}

// Replays one queued change on the tables.
void replay(TableStore& tables, const Json& mutation) {
    // A mutation with no table, or whose table ensure_array does not accept, is skipped, so a
    // table value that is not an array stays as the host sent it; a missing record or an unknown
    // type also changes nothing.
    const std::string table = text_or(mutation, "table", "");
    if (table.empty() || !tables.ensure_array(table)) return;
    const std::string type = text_or(mutation, "type", "");
    if (type == "upsert") {
        const auto record = mutation.find("record");
        if (record != mutation.end() && record->is_object()) tables.put(table, *record);
    } else if (type == "delete") {
        tables.remove(table, text_or(mutation, "id", ""));
    }
}

// Revokes every session whose account is missing or not active, and gives the others
// their account's current role.
void follow_accounts_in_sessions(ServerData& data) {
    // Each session is matched to the first account with the same id by a linear scan; a session
    // without a text compte_id finds no account and is revoked.
    for (Json& session : data.sessions) {
        const std::string* compte_id = text_at(session, "compte_id");
        const Json* account = nullptr;
        if (compte_id != nullptr) {
            for (const Json& candidate : data.comptes) {
                const std::string* id = text_at(candidate, "id");
                if (id != nullptr && *id == *compte_id) {
                    account = &candidate;
                    break;
                }
            }
        }
        if (account == nullptr || !is_true_at(*account, "actif")) {
            // Nothing here clears revoquee, so a session stays revoked even if a later snapshot
            // reactivates its account; its role is still refreshed in the other branch.
            session["revoquee"] = true;
        } else {
            session["role"] = effective_role(*account);
        }
    }
}

// While the server holds credentials the host has not pulled yet, it keeps its own
// account list but still takes `actif` and `role` from the host's, and drops the
// accounts the host no longer has: a revocation or a downgrade is neither delayed
// nor undone by the next pull.
void take_access_from(Json& kept, const Json& pushed) {
    // The result is built in a fresh array in kept order. Accounts without a text id, and accounts
    // the host no longer lists, are left out; the rest are moved across with the credentials the
    // server holds.
    Json updated = Json::array();
    for (Json& account : kept) {
        const std::string* id = text_at(account, "id");
        if (id == nullptr) continue;
        const auto fresh = std::find_if(pushed.begin(), pushed.end(), [&](const Json& candidate) {
            const std::string* candidate_id = text_at(candidate, "id");
            return candidate_id != nullptr && *candidate_id == *id;
        });
        if (fresh == pushed.end()) continue;
        // A key missing from the host's account is erased rather than kept, so an account whose
        // role the host removed loses it here too.
        for (const char* key : {"actif", "role"}) {
            const auto value = fresh->find(key);
            if (value != fresh->end()) {
                account[key] = *value;
            } else {
                account.erase(key);
            }
        }
        updated.push_back(std::move(account));
    }
    kept = std::move(updated);
}

// Only appends; the trim to kAppliedOpUuidLimit happens in apply_upsert, so a run of deletes can
// grow the list past the limit until the next upsert.
void remember_op_uuid(ServerData& data, const std::string& op_uuid) { data.applied_op_uuids.push_back(op_uuid); }

bool is_tombstone_of(const Json& tombstone, const std::string& table, const std::string& id) {
    const std::string* tombstone_table = text_at(tombstone, "table");
    const std::string* tombstone_id = text_at(tombstone, "id");
    // Both fields must be texts; a tombstone with a missing or non-text table or id never matches.
    return tombstone_table != nullptr && tombstone_id != nullptr && *tombstone_table == table && *tombstone_id == id;
}

void remove_tombstones(ServerData& data, const std::string& table, const std::string& id) {
    const Json& current = data.tombstones.value();
    const auto of_record = [&](const Json& tombstone) { return is_tombstone_of(tombstone, table, id); };
    if (std::none_of(current.begin(), current.end(), of_record)) return;  // the cached text stays valid
    // erase_if removes every matching tombstone, duplicates included.
    std::erase_if(data.tombstones.change().get_ref<Json::array_t&>(), of_record);
}

// Runs with context.mutex held by route_mutate. Every refusal returns before any state changes, so
// a refused op_uuid is not remembered and may be sent again.
Response apply_upsert(ServerContext& context, const Json& body, const std::string& table,
                      const std::string& op_uuid, const std::string& sender, const std::string& now_iso) {
    ServerData& data = context.data;
    const auto record_found = body.find("record");
    if (record_found == body.end() || !record_found->is_object()) {
        return error_response(400, "Enregistrement manquant.");
    }
    const std::string* id = text_at(*record_found, "id");
    if (id == nullptr || id->empty()) return error_response(400, "Identifiant d'enregistrement manquant.");
    // non_negative_integer_at yields nothing for a negative or fractional base_version, so such a
    // value behaves as if absent; force counts only when it is the literal true.
    const auto base_version = non_negative_integer_at(body, "base_version");
    const bool force = is_true_at(body, "force");

    // Makes sure the table exists before the lookup; its result is not checked, because the
    // mutation is stamped and queued for the host even when the table value is not an array.
    data.tables.ensure_array(table);
    std::uint64_t version = 1;
    std::string created = now_iso;
    if (const Json* stored = data.tables.find(table, *id)) {
        const std::uint64_t current = non_negative_integer_at(*stored, "version_enregistrement").value_or(1);
        // Conflict only when the client states an older base and does not force. With the stored
        // version at 3, base 2 gives 409 with the stored record, while no base, base 3 or a forced
        // base 2 go through.
        if (base_version && !force && *base_version < current) {
            return json_response(409, Json{{"ok", false},
                                           {"conflict", true},
                                           {"erreur", "Conflit de version : cette fiche a été modifiée ailleurs."},
                                           {"current", *stored},
                                           {"revision", data.revision}});
        }
        // The new version is one past the larger of the base and the stored version: stored 3 with
        // base 7 gives 8, and with no base or a forced base 2 it gives 4. A new record starts at 1
        // whatever its base.
        version = plus_one(base_version && *base_version > current ? *base_version : current);
        // An existing record keeps its creation stamp when it holds a text cree_le; otherwise the
        // current time is used.
        created = text_or(*stored, "cree_le", now_iso);
    }

    // The sent record replaces the stored one whole, with no merge; the server's fields then
    // overwrite whatever the client put in them.
    Json record = *record_found;
    record["version_enregistrement"] = version;
    record["op_uuid"] = op_uuid;
    record["cree_le"] = created;
    record["modifie_le"] = now_iso;
    record["est_formation"] = false;
    data.tables.put(table, record);

    // A record that is upserted again loses the tombstone left by its earlier delete.
    remove_tombstones(data, table, *id);
    remember_op_uuid(data, op_uuid);
    while (data.applied_op_uuids.size() > kAppliedOpUuidLimit) data.applied_op_uuids.pop_front();
    // The queued entry carries the stamped record, so replaying it after a snapshot gives the same
    // stored record and version.
    data.queue.push_back(Json{{"op_uuid", op_uuid},
                              {"type", "upsert"},
                              {"table", table},
                              {"record", record},
                              {"utilisateur", sender}});
    // The revision is raised before the save, so the saved state and the answer both carry the new
    // value.
    data.revision = plus_one(data.revision);
    save_state_file(data, *context.environment);
    return json_response(200, Json{{"ok", true}, {"record", std::move(record)}, {"revision", data.revision}});
}

// Does not check that the record exists and never creates the table: deleting an unknown id still
// queues a delete and records a tombstone.
Response apply_delete(ServerContext& context, const Json& body, const std::string& table,
                      const std::string& op_uuid, const std::string& sender, const std::string& now_iso) {
    ServerData& data = context.data;
    const std::string* id = text_at(body, "id");
    if (id == nullptr || id->empty()) return error_response(400, "Identifiant à supprimer manquant.");
    data.tables.remove(table, *id);
    // Earlier tombstones of the same record are removed first, which leaves at most one per table
    // and id however often it is deleted.
    remove_tombstones(data, table, *id);
    data.tombstones.change().push_back(
        Json{{"table", table}, {"id", *id}, {"deleted_at", now_iso}, {"deleted_by", sender}});
    remember_op_uuid(data, op_uuid);
    data.queue.push_back(
        Json{{"op_uuid", op_uuid}, {"type", "delete"}, {"table", table}, {"id", *id}, {"utilisateur", sender}});
    data.revision = plus_one(data.revision);
    save_state_file(data, *context.environment);
    return json_response(200, Json{{"ok", true}, {"revision", data.revision}});
}

}  // namespace

PreparedSnapshot prepare_snapshot(Json snapshot) {
    // The snapshot is taken by value so its parts can be moved out rather than copied. A snapshot
    // that is not an object gives a PreparedSnapshot with every part empty.
    PreparedSnapshot prepared;
    if (!snapshot.is_object()) return prepared;
    auto take_text = [&](const char* key, std::optional<std::string>& into) {
        if (const std::string* text = text_at(snapshot, key)) into = *text;
    };
    take_text("app_nom", prepared.app_nom);
    take_text("app_version", prepared.app_version);
    take_text("identifiant_paquet", prepared.identifiant_paquet);
    // A member-function pointer such as Json::is_array chooses which kind of value each key
    // accepts; a value of any other kind leaves that part empty.
    auto take = [&](const char* key, bool (Json::*is_type)() const noexcept, std::optional<Json>& into) {
        const auto found = snapshot.find(key);
        if (found != snapshot.end() && ((*found).*is_type)()) into = std::move(*found);
    };
    take("structure", &Json::is_object, prepared.structure);
    take("comptes", &Json::is_array, prepared.comptes);
    take("invitations", &Json::is_array, prepared.invitations);
    take("tombstones", &Json::is_array, prepared.tombstones);
    // TableStore::prepare does the per-record text work here, before the server lock is taken.
    if (const auto tables = snapshot.find("tables"); tables != snapshot.end() && tables->is_object()) {
        prepared.tables = TableStore::prepare(std::move(*tables));
    }
    return prepared;
}

void apply_snapshot(ServerData& data, PreparedSnapshot snapshot) {
    if (snapshot.app_nom) data.app_nom = std::move(*snapshot.app_nom);
    if (snapshot.app_version) data.app_version = std::move(*snapshot.app_version);
    if (snapshot.identifiant_paquet) data.identifiant_paquet = std::move(*snapshot.identifiant_paquet);
    if (snapshot.structure) data.structure = std::move(*snapshot.structure);
    // When the server has changed accounts since the last pull, it keeps its own list for the
    // credentials it holds and copies only access from the host's list.
    if (snapshot.comptes) {
        if (data.comptes_changed) {
            take_access_from(data.comptes, *snapshot.comptes);
        } else {
            data.comptes = std::move(*snapshot.comptes);
        }
        // Runs after either branch, so sessions follow the accounts as they now stand.
        follow_accounts_in_sessions(data);
    }
    // Invitations changed by the server are kept whole until the pull; unlike accounts, nothing is
    // merged into them.
    if (snapshot.invitations && !data.invitations_changed) data.invitations = std::move(*snapshot.invitations);
    if (snapshot.tables) {
        data.tables.replace(std::move(*snapshot.tables));
        // Replaying the queue on the fresh tables keeps the server's unpulled changes visible;
        // once pulled they leave the queue, and the next snapshot shows only what the host stored.
        for (const Json& mutation : data.queue) replay(data.tables, mutation);
    }
    if (snapshot.tombstones) data.tombstones.change() = std::move(*snapshot.tombstones);
    // Raised on every call, even when the snapshot carried nothing usable.
    data.revision = plus_one(data.revision);
}

Json pull_mutations(ServerData& data, std::uint64_t now_ms) {
    // Moves the queue out; clear() then puts the moved-from vector into a known empty state.
    Json mutations(std::move(data.queue));
    data.queue.clear();
    Json pulled = Json::object();
    pulled["mutations"] = std::move(mutations);
    // Copies rather than moves, because the server keeps using its lists after handing them over;
    // null tells the host there is nothing to take.
    pulled["comptes_maj"] = data.comptes_changed ? data.comptes : Json(nullptr);
    pulled["invitations_maj"] = data.invitations_changed ? data.invitations : Json(nullptr);
    // Clearing both flags lets the next snapshot replace the accounts and invitations whole again.
    data.comptes_changed = false;
    data.invitations_changed = false;
    pulled["sessions"] = active_sessions(data.sessions, now_ms);
    pulled["revision"] = data.revision;
    return pulled;
}

Response route_snapshot(ServerContext& context, const Request& request) {
    std::string head;
    std::vector<std::shared_ptr<const std::string>> tables;
    std::shared_ptr<const std::string> tombstones;
    {
        std::lock_guard lock(context.mutex);
        ServerData& data = context.data;
        const SessionCheck check = check_session(data, request.bearer_token, context.now_ms());
        if (!check.index) return error_response(401, check.error);
        // Head of the JSON object up to the tables value; the table pieces, the tombstones text
        // and the closing brace are appended below to complete it.
        head = "{\"compte\":" + compact(public_view(check.account)) + ",\"ok\":true,\"revision\":" +
               std::to_string(data.revision) + ",\"structure\":" + compact(data.structure) + ",\"tables\":";
        tables = data.tables.text_pieces();
        tombstones = data.tombstones.text();
    }
    Response response;
    response.media_type = std::string(kJsonMediaType);
    response.add(std::move(head));
    for (auto& piece : tables) response.add(std::move(piece));
    response.add(std::string(",\"tombstones\":"));
    response.add(std::move(tombstones));
    response.add(std::string("}"));
    return response;
}

Response route_mutate(ServerContext& context, const Request& request) {
    // The body is parsed before the lock is taken; a malformed body becomes an empty object and so
    // fails the table/op_uuid check.
    const Json body = body_object(request);
    std::lock_guard lock(context.mutex);
    ServerData& data = context.data;
    const std::uint64_t now_ms = context.now_ms();
    const SessionCheck check = check_session(data, request.bearer_token, now_ms);
    if (!check.index) return error_response(401, check.error);
    const Json& session = data.sessions[*check.index];
    // The role comes from the account as it is now, not from the role stored in the session.
    const std::string role = effective_role(check.account);
    // Falls back to collab when the session has no text identifiant.
    const std::string sender = text_or(session, "identifiant", "collab");
    const std::string type = text_or(body, "type", "");
    const std::string table = text_or(body, "table", "");
    const std::string op_uuid = text_or(body, "op_uuid", "");

    // Role checks come before parameter checks, so a reader gets 403 even when the body is
    // incomplete.
    if (role == "lecteur") return error_response(403, "Rôle Lecteur : accès strictement en lecture seule.");
    if (type == "delete" && role == "operateur") {
        return error_response(403, "Rôle Opérateur : suppression réservée au Gestionnaire ou au Propriétaire.");
    }
    if (table.empty() || op_uuid.empty()) {
        return error_response(400, "Paramètres de mutation incomplets (table/op_uuid).");
    }
    // Only tables for which core::module_by_table finds a module pass; accounts, journal,
    // settings, meta and register names in capitals are all refused here.
    if (core::module_by_table(table) == nullptr) {
        return error_response(400, "Table non autorisée : seules les fiches des cinq registres peuvent être modifiées.");
    }
    const auto& applied = data.applied_op_uuids;
    // Idempotence is checked before the type, so a repeated op_uuid answers 200 with the current
    // revision even when the repeat has another type or record.
    if (std::find(applied.begin(), applied.end(), op_uuid) != applied.end()) {
        return json_response(200, Json{{"ok", true}, {"idempotent", true}, {"revision", data.revision}});
    }
    // Every stamp of one mutation shares this time.
    const std::string now_iso = iso_now(now_ms);
    if (type == "upsert") return apply_upsert(context, body, table, op_uuid, sender, now_iso);
    if (type == "delete") return apply_delete(context, body, table, op_uuid, sender, now_iso);
    return error_response(400, "Type de mutation inconnu.");
}

}  // namespace bativa::wifi
