/*
 * Secure random bytes on Windows come from system_random_bytes, the routine shared with other
 * Windows code.
 */
#include "platform/platform.hpp"
#include "platform/windows_system.hpp"

namespace bativa::host::platform {

bool secure_random_bytes(std::span<std::uint8_t> out) { return system_random_bytes(out); }

}  // namespace bativa::host::platform
