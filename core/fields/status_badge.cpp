/*
 * Maps a status text to a badge colour by substring tests on its lower-cased form, tried in a
 * fixed order, and maps each colour to its lower-case name.
 */
#include "fields/status_badge.hpp"

#include <initializer_list>
#include <string>

#include "util/utf8.hpp"

namespace bativa::core {

BadgeColour status_badge_colour(std::string_view status) {
    const std::string lower = to_lower(status);
    const auto contains_any = [&](std::initializer_list<std::string_view> parts) {
        for (const std::string_view part : parts)
            if (lower.find(part) != std::string::npos) return true;
        return false;
    };
    // The green test runs first, so "Payé en retard" is green even though "retard" alone would
    // make it red.
    if (contains_any({"pay", "valid", "term", "actif", "service", "confirm"})) return BadgeColour::Green;
    if (contains_any({"attent", "cours", "bas", "planif", "garage", "suivi"})) return BadgeColour::Orange;
    if (contains_any({"annul", "rejet", "retard", "suspend"})) return BadgeColour::Red;
    if (contains_any({"archiv"})) return BadgeColour::Grey;
    return BadgeColour::Neutral;
}

std::string_view badge_colour_name(BadgeColour colour) {
    switch (colour) {
        case BadgeColour::Green: return "green";
        case BadgeColour::Orange: return "orange";
        case BadgeColour::Red: return "red";
        case BadgeColour::Grey: return "grey";
        case BadgeColour::Neutral: return "neutral";
    }
    // Reached only for a value outside the five enumerators, which is also answered as "neutral".
    return "neutral";
}

}  // namespace bativa::core
