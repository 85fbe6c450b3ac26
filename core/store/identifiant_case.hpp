#pragma once
// Case folding of account identifiants, which every comparison ignores.
#include <string>
#include <string_view>

namespace bativa::core {

// Lower-cases a UTF-8 text as JavaScript's toLowerCase does for ASCII and the Latin
// letters U+00C0..U+017F (É → é, Œ → œ, Ÿ → ÿ, İ → i + U+0307); other characters and
// invalid bytes are kept as they are.
std::string identifiant_lower(std::string_view text);

// True when two identifiants are equal ignoring case (identifiant_lower of both).
bool same_identifiant(std::string_view a, std::string_view b);

}  // namespace bativa::core
