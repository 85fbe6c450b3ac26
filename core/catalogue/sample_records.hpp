#pragma once
// The three sample records of each module table, computed fields left out.
#include <string_view>
#include <vector>

#include "util/json.hpp"

namespace bativa::core {

// The sample value maps of `table`, keys in form order; empty for an unknown table.
std::vector<Json> sample_records(std::string_view table);

}  // namespace bativa::core
