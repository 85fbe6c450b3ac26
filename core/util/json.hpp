#pragma once
// The one JSON type of the core. Records keep the key order they were given in
// (ordered_json), so a record read from the page comes back in the same order.
#include <nlohmann/json.hpp>

namespace bativa::core {
using Json = nlohmann::ordered_json;
}  // namespace bativa::core
