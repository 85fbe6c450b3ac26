#pragma once
// Version-4 UUID text (RFC 4122) from random bytes drawn by the caller.
#include <array>
#include <cstdint>
#include <string>

namespace bativa::core {

// 16 random bytes → 36 lower-case characters "xxxxxxxx-xxxx-4xxx-Yxxx-xxxxxxxxxxxx",
// the version nibble set to 4 and the variant bits to 10 (Y is 8, 9, a or b).
std::string uuid_v4_text(const std::array<std::uint8_t, 16>& random);

}  // namespace bativa::core
