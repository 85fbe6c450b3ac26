/*
 * Controls access to the shared registers from collaborator devices, with every route working
 * under one lock on the server data. The identification and joining routes look accounts and
 * invitations up by name or code and count failed lookups per client address. Sign-in checks the
 * PIN and, when the account has one, the password hash. It then replaces credentials on first
 * access, consumes the invitation and stores a new session before writing the state file. Sessions
 * are JSON objects in data.sessions holding a random token; check_session marks them revoked on
 * expiry, idleness or a deactivated account, and refreshes their activity time when they pass.
 */
#include "wifi/collaborator_access.hpp"

#include <array>
#include <limits>

#include "crypto/hex.hpp"
#include "wifi/state_file.hpp"

namespace bativa::wifi {
namespace {

// Stored as device_label when the sign-in body has no device_label text.
constexpr std::string_view kDefaultDeviceLabel = "Appareil collaborateur";
// Answered as structure_nom when the structure has no nomOrganisme text, which includes a
// nomOrganisme that is a number.
constexpr std::string_view kDefaultStructureName = "Mon Entreprise";

// True only when both objects hold text under their keys and the two texts are equal; a missing or
// non-text value on either side never matches, so two absent ids are not taken as equal.
bool same_text_at(const Json& a, const char* key_a, const Json& b, const char* key_b) {
    const std::string* first = text_at(a, key_a);
    const std::string* second = text_at(b, key_b);
    return first != nullptr && second != nullptr && *first == *second;
}

// Time since the session's last activity. A clock set back behind it by at most the
// idle limit counts as no time at all; set back further, as more than the limit (a
// clock moved back never lengthens a session).
std::uint64_t inactivity_ms(const Json& session, std::uint64_t now_ms) {
    const auto last = non_negative_integer_at(session, "derniere_activite_ms");
    // With no usable last activity the whole clock value counts as idle time, so such a session
    // passes only while now_ms is at most 300,000.
    if (!last) return now_ms;
    if (*last <= now_ms) return now_ms - *last;
    // Example: last activity 1,000,000 and now 700,000 gives a gap of exactly 300,000, so 0; now
    // 699,999 gives 300,001, so the maximum, which is always over the limit.
    return *last - now_ms > kSessionIdleMs ? std::numeric_limits<std::uint64_t>::max() : 0;
}

// Index of the first account whose `id` is the text `id`.
std::optional<std::size_t> find_account_by_id(const Json& comptes, std::string_view id) {
    // Ids are compared exactly, unlike identifiants, which are lower-cased before comparing.
    if (!comptes.is_array()) return std::nullopt;
    for (std::size_t i = 0; i < comptes.size(); ++i) {
        const std::string* account_id = text_at(comptes[i], "id");
        if (account_id != nullptr && *account_id == id) return i;
    }
    return std::nullopt;
}

bool has_password(const Json& account) {
    const std::string* hash = text_at(account, "mot_de_passe_hash_hex");
    // An empty hash text counts as no password, so such an account signs in with its PIN alone.
    return hash != nullptr && !hash->empty();
}

}  // namespace

Json body_object(const Request& request) {
    auto parsed = parse_body(request.body);
    // Text that fails to parse, and valid JSON that is an array, text or number, all give an empty
    // object, so every later text_or falls back to its default.
    if (!parsed || !parsed->is_object()) return Json::object();
    return std::move(*parsed);
}

std::string effective_role(const Json& account) {
    const std::string* role = text_at(account, "role");
    if (role != nullptr && (*role == "proprietaire" || *role == "gestionnaire" || *role == "operateur")) return *role;
    return "lecteur";
}

Json public_view(const Json& account) {
    Json view = account;
    // Values other than objects are returned unchanged.
    if (view.is_object()) {
        view.erase("sel_hex");
        view.erase("pin_hash_hex");
        view.erase("mot_de_passe_hash_hex");
    }
    return view;
}

std::optional<std::size_t> find_account_by_name(const Json& comptes, std::string_view lowered_name) {
    if (!comptes.is_array()) return std::nullopt;
    for (std::size_t i = 0; i < comptes.size(); ++i) {
        const std::string* identifiant = text_at(comptes[i], "identifiant");
        // Each stored identifiant is lower-cased at each comparison, so the stored form keeps its
        // case while the match ignores it.
        if (identifiant != nullptr && lower_identifiant(*identifiant) == lowered_name) return i;
    }
    return std::nullopt;
}

bool is_active_session(const Json& session, std::uint64_t now_ms) {
    // The checks match check_session's but mark nothing, so this works on a const list.
    if (is_true_at(session, "revoquee")) return false;
    const auto expires = non_negative_integer_at(session, "expire_le_ms");
    // A session at exactly expire_le_ms is no longer active here, and a missing expiry counts as
    // expired.
    if (!expires || *expires <= now_ms) return false;
    return inactivity_ms(session, now_ms) <= kSessionIdleMs;
}

Json active_sessions(const std::vector<Json>& sessions, std::uint64_t now_ms) {
    Json active = Json::array();
    for (const Json& session : sessions) {
        if (is_active_session(session, now_ms)) active.push_back(session);
    }
    return active;
}

std::optional<std::string> new_session_token(const WifiEnvironment& environment) {
    std::array<std::uint8_t, 32> bytes{};
    // An empty function and a failing call both give no token, which route_login turns into a 500
    // before changing anything.
    if (!environment.random_bytes || !environment.random_bytes(bytes)) return std::nullopt;
    // 32 bytes encode to 64 hexadecimal characters.
    return core::hex_encode(std::span<const std::uint8_t>(bytes));
}

SessionCheck check_session(ServerData& data, std::string_view token, std::uint64_t now_ms) {
    // An empty token is refused before the scan, and the scan also skips stored empty tokens, so
    // an empty text never matches a session.
    if (token.empty()) return {std::nullopt, nullptr, "Jeton de session manquant."};
    // Every token is compared, so the time taken does not tell which one matched.
    std::optional<std::size_t> found;
    for (std::size_t i = 0; i < data.sessions.size(); ++i) {
        const std::string* candidate = text_at(data.sessions[i], "token");
        if (candidate == nullptr || candidate->empty()) continue;
        // Only the first match is kept; later duplicates still go through the comparison.
        if (constant_time_equal(*candidate, token) && !found) found = i;
    }
    if (!found) return {std::nullopt, nullptr, "Session inconnue ou expirée."};
    Json& session = data.sessions[*found];
    // Revocation is checked first, so a session already marked for any reason, including earlier
    // idleness or expiry, reports this message.
    if (is_true_at(session, "revoquee")) return {std::nullopt, nullptr, "Session révoquée par le Propriétaire."};
    // The strict comparison lets a check at exactly expire_le_ms pass; a missing expiry reads as 0
    // and fails at any later instant.
    if (non_negative_integer_at(session, "expire_le_ms").value_or(0) < now_ms) {
        session["revoquee"] = true;
        return {std::nullopt, nullptr, "Session expirée (durée maximale de 24 heures atteinte)."};
    }
    // Idleness is measured before the activity time is refreshed below, so a check 300,001 ms
    // after the last passing one fails.
    if (inactivity_ms(session, now_ms) > kSessionIdleMs) {
        session["revoquee"] = true;
        return {std::nullopt, nullptr, "Session expirée après 5 minutes d'inactivité."};
    }
    const auto account = find_account_by_id(data.comptes, text_or(session, "compte_id", ""));
    // The second test keeps a session without compte_id from matching an account whose id is the
    // empty text, which the text_or default alone would allow. A missing account refuses the
    // session without marking it revoked.
    if (!account || text_at(session, "compte_id") == nullptr) {
        return {std::nullopt, nullptr, "Compte collaborateur introuvable."};
    }
    if (!is_true_at(data.comptes[*account], "actif")) {
        session["revoquee"] = true;
        return {std::nullopt, nullptr, "Ce compte a été révoqué par le Propriétaire."};
    }
    // Only a passing check refreshes the activity time; the change stays in memory, as this
    // function writes no file.
    session["derniere_activite_ms"] = now_ms;
    // The account is returned by value, so callers see its role and activation as they stood at
    // this check.
    return {found, data.comptes[*account], {}};
}

bool revoke_token(ServerData& data, std::string_view token) {
    if (token.empty()) return false;
    bool revoked = false;
    for (Json& session : data.sessions) {
        const std::string* candidate = text_at(session, "token");
        // Every session carrying the token is revoked, not just the first, and the comparison runs
        // in constant time as in check_session.
        if (candidate != nullptr && !candidate->empty() && constant_time_equal(*candidate, token)) {
            // The result is true only when at least one match was not already revoked, which lets
            // route_logout skip a needless write.
            revoked = revoked || !is_true_at(session, "revoquee");
            session["revoquee"] = true;
        }
    }
    return revoked;
}

Response route_info(ServerContext& context) {
    // The lock makes the name, version, structure and revision come from one consistent state.
    std::lock_guard lock(context.mutex);
    const ServerData& data = context.data;
    return json_response(200, Json{{"mode_principal", true},
                                   {"app_nom", data.app_nom},
                                   {"app_version", data.app_version},
                                   {"structure_nom", text_or(data.structure, "nomOrganisme", kDefaultStructureName)},
                                   {"revision", data.revision}});
}

Response route_salt(ServerContext& context, const Request& request) {
    // The name is read and normalised before taking the lock, so parsing does not hold up other
    // requests.
    const std::string name = lower_identifiant(trim_text(query_parameter(request.query, "identifiant")));
    std::lock_guard lock(context.mutex);
    ServerData& data = context.data;
    const std::uint64_t now_ms = context.now_ms();
    // A client past its lookup limit is answered 429 before any account is searched.
    if (const auto wait = data.throttle.lookup_wait_ms(request.client_address, now_ms)) {
        return error_response(429, too_many_attempts_message(wait));
    }
    const auto index = find_account_by_name(data.comptes, name);
    if (!index) {
        // Only an unknown name counts as a failed lookup; a revoked account answers 403 without
        // adding to the count.
        data.throttle.record_failed_lookup(request.client_address, now_ms);
        return error_response(404, "Identifiant collaborateur introuvable sur l'appareil maître.");
    }
    const Json& account = data.comptes[*index];
    if (!is_true_at(account, "actif")) return error_response(403, "Ce compte a été révoqué par le Propriétaire.");
    // The reply gives the salt and tells whether a password hash is stored and whether the account
    // is on its first access; no hash is sent.
    return json_response(200, Json{{"ok", true},
                                   {"sel_hex", text_or(account, "sel_hex", "")},
                                   {"a_mot_de_passe", has_password(account)},
                                   {"premier_acces", is_true_at(account, "premier_acces")}});
}

namespace {

// Joining with `code` at `now_ms` (under the lock).
Response join_by_invitation(ServerData& data, const std::string& code, std::uint64_t now_ms) {
    Json* invitation = nullptr;
    if (data.invitations.is_array()) {
        for (Json& candidate : data.invitations) {
            const std::string* candidate_code = text_at(candidate, "code");
            // Codes are compared exactly against the text the route already trimmed; the first
            // invitation with that code is used.
            if (candidate_code != nullptr && *candidate_code == code) {
                invitation = &candidate;
                break;
            }
        }
    }
    if (invitation == nullptr) return error_response(404, "Code d'invitation introuvable sur l'appareil maître.");
    const std::string status = text_or(*invitation, "statut", "");
    // Only these two statuses refuse, so an invitation already reservee, or with any other status,
    // can be joined again.
    if (status == "consommee") return error_response(400, "Cette invitation a déjà été utilisée.");
    if (status == "annulee") return error_response(400, "Cette invitation a été annulée.");
    const auto expires = non_negative_integer_at(*invitation, "expire_le_ms");
    // An expiry of 0 or a missing one never expires, and expiry is strict, so an invitation at
    // exactly expire_le_ms still joins. The expiree status is recorded and flagged even though the
    // request fails.
    if (expires && *expires != 0 && *expires < now_ms) {
        (*invitation)["statut"] = "expiree";
        data.invitations_changed = true;
        return error_response(400,
                              "Cette invitation de 15 minutes a expiré. Demandez-en une nouvelle au propriétaire.");
    }

    const std::string* invited_name = text_at(*invitation, "identifiant");
    const std::string lowered_invited = invited_name != nullptr ? lower_identifiant(*invited_name) : std::string();
    const Json* account = nullptr;
    // Accounts are tried in list order, and the first one matching either the invitation's
    // collaborateur_id or, ignoring case, its identifiant wins.
    for (const Json& candidate : data.comptes) {
        if (same_text_at(candidate, "id", *invitation, "collaborateur_id")) {
            account = &candidate;
            break;
        }
        const std::string* name = text_at(candidate, "identifiant");
        if (invited_name != nullptr && name != nullptr && lower_identifiant(*name) == lowered_invited) {
            account = &candidate;
            break;
        }
    }
    if (account == nullptr) return error_response(404, "Compte collaborateur associé introuvable.");
    if (!is_true_at(*account, "actif")) return error_response(403, "Ce compte collaborateur a été révoqué.");

    (*invitation)["statut"] = "reservee";
    data.invitations_changed = true;
    // The reply repeats the account's identity and effective role, together with the salt and the
    // two flags also sent by route_salt.
    return json_response(200, Json{{"ok", true},
                                   {"identifiant", text_or(*account, "identifiant", "")},
                                   {"nom_complet", text_or(*account, "nom_complet", "")},
                                   {"role", effective_role(*account)},
                                   {"premier_acces", is_true_at(*account, "premier_acces")},
                                   {"a_mot_de_passe", has_password(*account)},
                                   {"sel_hex", text_or(*account, "sel_hex", "")}});
}

}  // namespace

Response route_rejoindre(ServerContext& context, const Request& request) {
    const Json body = body_object(request);
    const std::string code = trim_text(text_or(body, "code", ""));
    std::lock_guard lock(context.mutex);
    ServerData& data = context.data;
    const std::uint64_t now_ms = context.now_ms();
    if (const auto wait = data.throttle.lookup_wait_ms(request.client_address, now_ms)) {
        return error_response(429, too_many_attempts_message(wait));
    }
    Response response = join_by_invitation(data, code, now_ms);
    // Every refusal from the join, whether 404, 400 or 403, counts as a failed lookup for the
    // client address; a success adds nothing.
    if (response.status != 200) data.throttle.record_failed_lookup(request.client_address, now_ms);
    return response;
}

Response route_login(ServerContext& context, const Request& request) {
    const Json body = body_object(request);
    // The name is trimmed and lower-cased, so "  PATRON " finds the account stored as patron.
    const std::string name = lower_identifiant(trim_text(text_or(body, "identifiant", "")));
    // A missing or non-text PIN reads as empty and is refused below.
    const std::string pin_hash = text_or(body, "pin_hash_hex", "");
    const std::string password_hash = text_or(body, "mot_de_passe_hash_hex", "");
    const std::string invitation_code = trim_text(text_or(body, "code_invite", ""));
    const std::string new_salt = text_or(body, "nouveau_sel_hex", "");
    const std::string new_pin_hash = text_or(body, "nouveau_pin_hash_hex", "");
    const std::string new_password_hash = text_or(body, "nouveau_mdp_hash_hex", "");
    const std::string* label = text_at(body, "device_label");
    const std::string device_label =
        label != nullptr ? first_characters(*label, kDeviceLabelCharacters) : std::string(kDefaultDeviceLabel);

    std::lock_guard lock(context.mutex);
    ServerData& data = context.data;
    const std::string& address = request.client_address;
    const std::uint64_t now_ms = context.now_ms();
    // Checks run in this order: lookup limit for the address, account search, activation, sign-in
    // limit for name and address, PIN, then password. Nothing is changed before the random token
    // exists, so any refusal or random failure leaves accounts, invitations and sessions as they
    // were.
    if (const auto wait = data.throttle.lookup_wait_ms(address, now_ms)) {
        return error_response(429, too_many_attempts_message(wait));
    }
    const auto index = find_account_by_name(data.comptes, name);
    if (!index) {
        data.throttle.record_failed_lookup(address, now_ms);
        return error_response(401, "Identifiant introuvable sur l'appareil maître.");
    }
    Json& account = data.comptes[*index];
    if (!is_true_at(account, "actif")) {
        return error_response(403, "Ce compte collaborateur a été révoqué par le Propriétaire.");
    }
    // The sign-in limit is consulted only for a known, active name, and only the wrong credentials
    // below add to it.
    if (const auto wait = data.throttle.sign_in_wait_ms(name, address, now_ms)) {
        return error_response(429, too_many_attempts_message(wait));
    }
    if (pin_hash.empty() || !constant_time_equal(pin_hash, text_or(account, "pin_hash_hex", ""))) {
        data.throttle.record_sign_in_failure(name, address, now_ms);
        return error_response(401, "Code PIN incorrect.");
    }
    // The password is checked only when the account stores one; otherwise any password hash in the
    // body is ignored. has_password guarantees that the dereferenced text exists.
    if (has_password(account) && !constant_time_equal(password_hash, *text_at(account, "mot_de_passe_hash_hex"))) {
        data.throttle.record_sign_in_failure(name, address, now_ms);
        return error_response(401, "Mot de passe incorrect.");
    }
    // Success is recorded once the credentials are right, even if the first-access check below
    // then refuses.
    data.throttle.record_sign_in_success(name, address);
    const bool first_access = is_true_at(account, "premier_acces");
    // On first access all three new values must be non-empty; if any is missing, the stored
    // credentials stay and the request fails with 400.
    if (first_access && (new_salt.empty() || new_pin_hash.empty() || new_password_hash.empty())) {
        return error_response(400,
                              "Premier accès : vous devez définir votre nouveau mot de passe personnel "
                              "(6+ caractères) et votre nouveau PIN à 6 chiffres.");
    }
    auto token = new_session_token(*context.environment);
    if (!token) return error_response(500, "Générateur aléatoire du système indisponible.");

    // New credentials replace the old ones only here, after the token exists; from then on the old
    // PIN no longer signs in.
    if (first_access) {
        account["sel_hex"] = new_salt;
        account["pin_hash_hex"] = new_pin_hash;
        account["mot_de_passe_hash_hex"] = new_password_hash;
        account["premier_acces"] = false;
        data.comptes_changed = true;
    }
    // Every invitation whose code equals the trimmed code_invite is marked consommee.
    if (!invitation_code.empty() && data.invitations.is_array()) {
        for (Json& invitation : data.invitations) {
            const std::string* code = text_at(invitation, "code");
            if (code == nullptr || *code != invitation_code) continue;
            invitation["statut"] = "consommee";
            data.invitations_changed = true;
        }
    }
    // The session copies the account's identity and effective role as they are now, stamps
    // creation and activity with now_ms, and expires 86,400,000 ms later.
    Json session = {{"token", *token},
                    {"compte_id", text_or(account, "id", "")},
                    {"identifiant", text_or(account, "identifiant", "")},
                    {"nom_complet", text_or(account, "nom_complet", "")},
                    {"role", effective_role(account)},
                    {"device_label", device_label},
                    {"cree_le_ms", now_ms},
                    {"derniere_activite_ms", now_ms},
                    {"expire_le_ms", now_ms + kSessionLifetimeMs},
                    {"revoquee", false}};
    data.sessions.push_back(std::move(session));
    // The state file is written under the lock after all changes, so it holds the new session and
    // any replaced credentials.
    save_state_file(data, *context.environment);
    return json_response(200, Json{{"ok", true},
                                   {"token", *token},
                                   {"compte", public_view(account)},
                                   {"structure", data.structure},
                                   {"revision", data.revision}});
}

Response route_logout(ServerContext& context, const Request& request) {
    std::lock_guard lock(context.mutex);
    // A token that signs nothing out changes nothing, so nothing is written.
    if (revoke_token(context.data, request.bearer_token)) save_state_file(context.data, *context.environment);
    return json_response(200, Json{{"ok", true}});
}

}  // namespace bativa::wifi
