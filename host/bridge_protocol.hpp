#pragma once
// The host bridge's wire format, the same for the window and the loopback bridge:
// the page sends `{"command": NAME, "args": {...}}` as JSON text and receives
// `{"ok": true, "result": VALUE}` or `{"ok": false, "error": TEXT}`.
#include <string>
#include <string_view>

#include "command_table.hpp"

namespace bativa::host {

// Parses one request, runs it on `table` and returns the answer as compact JSON text
// (valid UTF-8 whatever the command returned). A request that is not such an object
// is answered with an error, and nothing runs.
std::string answer_bridge_request(const CommandTable& table, std::string_view request);

}  // namespace bativa::host
