#pragma once
// The colour of a status badge in the record view and the lists.
#include <string_view>

namespace bativa::core {

enum class BadgeColour { Green, Orange, Red, Grey, Neutral };

// From the status text in lower case, first rule that applies: "pay", "valid", "term",
// "actif", "service", "confirm" → green; "attent", "cours", "bas", "planif", "garage",
// "suivi" → orange; "annul", "rejet", "retard", "suspend" → red; "archiv" → grey;
// otherwise neutral.
BadgeColour status_badge_colour(std::string_view status);

// "green", "orange", "red", "grey" or "neutral".
std::string_view badge_colour_name(BadgeColour colour);

}  // namespace bativa::core
