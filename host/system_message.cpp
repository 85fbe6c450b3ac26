#include "system_message.hpp"

#include "platform/platform.hpp"
#include "util/utf8.hpp"

namespace bativa::host {

std::string system_message(const std::error_code& error) {
    // The system's text follows the user's locale; keep it valid UTF-8 for the page.
    return core::valid_utf8(platform::error_description(error)) + " (erreur " + std::to_string(error.value()) + ")";
}

std::string system_message_of_errno(int error_number) {
    return system_message(std::error_code(error_number, std::generic_category()));
}

}  // namespace bativa::host
