/*
 * Lets the page open a link outside the application only when the link starts with the WhatsApp
 * prefix, then hands it to the environment's default handler.
 */
#include "external_link.hpp"

namespace bativa::host {

bool is_allowed_external_link(std::string_view url) {
    return url.starts_with(kWhatsAppPrefix);
}

HostResult open_external_link(const HostEnvironment& environment, const std::string& url) {
    if (!is_allowed_external_link(url)) return HostResult::failure(std::string(kExternalLinkRefused));
    if (auto failure = environment.open_with_default_handler(url)) {
        return HostResult::failure("Ouverture externe impossible : " + *failure);
    }
    return HostResult::success();
}

}  // namespace bativa::host
