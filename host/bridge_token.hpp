#pragma once
// The per-run secret of the loopback bridge.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace bativa::host {

// 32 random bytes as 64 lower-case hexadecimal characters.
std::string token_text(const std::array<std::uint8_t, 32>& bytes);

// A new token from the OS CSPRNG; nothing when the random source fails.
std::optional<std::string> new_bridge_token();

// Equal texts, compared in a time that depends on the expected token's length only.
bool same_token(std::string_view given, std::string_view expected);

}  // namespace bativa::host
