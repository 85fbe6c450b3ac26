#pragma once
// The answer of one host command: a result value, or a French error text.
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

namespace bativa::host {

struct HostResult {
    bool ok = true;
    nlohmann::json value;  // null for commands without a result
    std::string error;

    static HostResult success(nlohmann::json value = nullptr) { return {true, std::move(value), {}}; }
    static HostResult failure(std::string message) { return {false, nullptr, std::move(message)}; }
};

}  // namespace bativa::host
