#pragma once
// The host command `ouvrir_url_externe`: only WhatsApp's click-to-chat links may leave
// the application.
#include <string>
#include <string_view>

#include "host_environment.hpp"
#include "host_result.hpp"

namespace bativa::host {

// WhatsApp's public click-to-chat prefix (14 characters).
inline constexpr std::string_view kWhatsAppPrefix = "https://wa.me/";

inline constexpr std::string_view kExternalLinkRefused =
    "Ouverture refusée : seule l'ouverture volontaire de WhatsApp est autorisée";

// True when `url` begins with kWhatsAppPrefix, byte for byte and with the same case.
bool is_allowed_external_link(std::string_view url);

// Hands an allowed link to the default handler (not awaited): null result; a refused
// link starts nothing; "Ouverture externe impossible : …" when the handler cannot start.
HostResult open_external_link(const HostEnvironment& environment, const std::string& url);

}  // namespace bativa::host
