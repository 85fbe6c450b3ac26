#pragma once
// A PBKDF2 derivation in progress as JSON, so that a caller that only passes JSON
// (a Web Worker driving the chunks through the command layer) can keep it between
// calls. The object holds password-equivalent material: keep it in the worker.
#include <optional>

#include "crypto/pbkdf2.hpp"
#include "util/json.hpp"

namespace bativa::core {

// {"inner", "outer", "u", "t": 64 hex each; "sel", "derived": hex; "iterations",
// "length", "block", "done": whole numbers}.
Json pbkdf2_state_json(const Pbkdf2State& state);

// The state written by pbkdf2_state_json; nothing for anything else (a missing or
// mistyped field, bad hex, counts out of range or inconsistent with each other).
std::optional<Pbkdf2State> pbkdf2_state_from_json(const Json& json);

}  // namespace bativa::core
