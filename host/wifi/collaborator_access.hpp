#pragma once
// Who may use the shared registers from a collaborator device: the identification
// routes (info, salt), joining by invitation, sign-in with its first-access
// personalisation, sign-out, the owner's revocation, the session check of the data
// routes, and the list of active sessions.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "wifi/http_request.hpp"
#include "wifi/http_response.hpp"
#include "wifi/server_state.hpp"

namespace bativa::wifi {

inline constexpr std::uint64_t kSessionLifetimeMs = 86400000;  // 24 hours
inline constexpr std::uint64_t kSessionIdleMs = 300000;        // 5 minutes
inline constexpr std::size_t kDeviceLabelCharacters = 80;

// The account object without its credential keys (`sel_hex`, `pin_hash_hex`,
// `mot_de_passe_hash_hex`): what a collaborator device receives as `compte`.
Json public_view(const Json& account);

// Index in `comptes` of the first account whose `identifiant`, lower-cased, equals
// `lowered_name`; nothing when none does.
std::optional<std::size_t> find_account_by_name(const Json& comptes, std::string_view lowered_name);

// The role an account acts with: its `role` when that is "proprietaire",
// "gestionnaire" or "operateur"; "lecteur" for any other text and when it has none.
std::string effective_role(const Json& account);

// A session neither revoked, nor at or past `expire_le_ms`, nor idle more than 5 minutes
// (a clock set back more than 5 minutes behind its last activity counts as idle).
bool is_active_session(const Json& session, std::uint64_t now_ms);

// The active sessions, in order, whole (tokens included).
Json active_sessions(const std::vector<Json>& sessions, std::uint64_t now_ms);

// A new session token: 64 lower-case hexadecimal characters from 32 bytes of the
// environment's secure random source; nothing when the source fails.
std::optional<std::string> new_session_token(const WifiEnvironment& environment);

// The outcome of a session check: the session's index and a copy of its account, or
// the French message of the refusal (always answered with status 401).
struct SessionCheck {
    std::optional<std::size_t> index;
    Json account;
    std::string error;
};

// Checks a bearer token at `now_ms`; a session found expired, idle or whose account was
// deactivated is marked revoked; a session that passes has its activity refreshed.
// The account copy is read at each check, so a role or activation changed by a snapshot
// applies from the next request on.
SessionCheck check_session(ServerData& data, std::string_view token, std::uint64_t now_ms);

// Marks revoked every session whose token is the non-empty text `token`; true when a
// session that was not revoked yet is revoked now.
bool revoke_token(ServerData& data, std::string_view token);

// The identification, joining and sign-in routes count failed lookups per client
// address and wrong credentials per account name and address (SignInThrottle): past the
// limits they answer 429 with the time to wait, without looking anything up.
Response route_info(ServerContext& context);
Response route_salt(ServerContext& context, const Request& request);
Response route_rejoindre(ServerContext& context, const Request& request);
Response route_login(ServerContext& context, const Request& request);
Response route_logout(ServerContext& context, const Request& request);

// The request body as a JSON object; an empty object when it does not parse or is not one.
Json body_object(const Request& request);

}  // namespace bativa::wifi
