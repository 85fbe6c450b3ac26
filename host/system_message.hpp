#pragma once
// The operating system's description of a failure, as host errors show it after " : ".
#include <string>
#include <system_error>

namespace bativa::host {

// "<the system's text> (erreur <number>)", e.g. "Permission denied (erreur 13)".
std::string system_message(const std::error_code& error);
std::string system_message_of_errno(int error_number);

}  // namespace bativa::host
