#pragma once
// Team invitations made on the host device: the six-digit code, the joining link, a
// new invitation for a collaborator account and the message sent with it.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "util/json.hpp"

namespace bativa::core {

// An invitation lets its collaborator join for 15 minutes.
inline constexpr std::int64_t kInvitationLifetimeMs = 900000;

// A 32-bit random value → six decimal digits: the value modulo 1,000,000 with leading zeros.
std::string invitation_code(std::uint32_t random_value);

// The base address without its trailing slashes, then "/rejoindre-equipe?invite=" and the code.
std::string joining_link(std::string_view base, std::string_view code);

struct NewInvitation {
    const Json& account;                              // id, identifiant, nom_complet, telephone_whatsapp
    std::string_view base;                            // base address of the joining link
    const std::vector<std::uint32_t>& random_values;  // drawn by the caller, at least one
    std::int64_t now_ms;                              // Unix milliseconds
    const Json& list;                                 // the invitation list it joins
};

// The invitation object, `statut` "active", valid from now for 15 minutes. Its code
// comes from the first random value whose code no invitation of `list` carries (the
// last value when every one is taken).
Json make_invitation(const NewInvitation& input);

// When the invitation stops being valid, in Unix milliseconds: `expire_le` read as an
// ISO 8601 UTC time, else `expire_le_ms` when it is a whole number; nothing without either.
std::optional<std::int64_t> invitation_expiry_ms(const Json& invitation);

struct InvitationMessageContext {
    std::string_view wifi_name;   // the "Nom Wi-Fi" typed; empty: the team's network in words
    std::string_view owner_name;  // `nom_complet` of the signed-in account
    int utc_offset_minutes = 0;   // local time minus UTC at the expiry, −1440..1440
};

// The 18 lines sent to the collaborator, joined by line feeds, with WhatsApp's bold
// asterisks; the expiry is written as the local HH:MM.
std::string invitation_message(const Json& invitation, const InvitationMessageContext& context);

}  // namespace bativa::core
