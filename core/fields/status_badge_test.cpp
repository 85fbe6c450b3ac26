/*
 * Checks the colour rules on the catalogue's statuses and on edge cases: upper case, two rules
 * matching at once, an empty text and a lone invalid UTF-8 byte, each also checked through
 * badge_colour_name.
 */
#include "fields/status_badge.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace bativa::core {
namespace {

TEST(StatusBadge, ColourOfEveryCatalogueStatus) {
    for (const char* status : {"Payé", "Validé", "En service"})
        EXPECT_EQ(status_badge_colour(status), BadgeColour::Green) << status;
    for (const char* status : {"En cours", "En attente"})
        EXPECT_EQ(status_badge_colour(status), BadgeColour::Orange) << status;
    // None of these holds any rule substring once lower-cased, so each must stay neutral; a
    // substring added to a rule can turn one of them green, orange, red or grey.
    for (const char* status :
         {"Devis signé", "En pause", "Livré", "Soldé", "Acompte", "Devis envoyé", "Commandé", "Contrôlé",
          "À compléter", "Avance versée", "Absent", "En panne", "À restituer"})
        EXPECT_EQ(status_badge_colour(status), BadgeColour::Neutral) << status;
}

TEST(StatusBadge, RulesApplyInOrderWhateverTheCase) {
    struct Case {
        std::string status;
        BadgeColour colour;
        std::string_view name;
    };
    const std::vector<Case> cases = {
        {"PAYÉ", BadgeColour::Green, "green"},
        {"Terminé", BadgeColour::Green, "green"},
        {"Payé en retard", BadgeColour::Green, "green"},
        {"Planifié", BadgeColour::Orange, "orange"},
        {"Annulée", BadgeColour::Red, "red"},
        {"Suspendu", BadgeColour::Red, "red"},
        {"Archivé", BadgeColour::Grey, "grey"},
        {"", BadgeColour::Neutral, "neutral"},
        {"\xFF", BadgeColour::Neutral, "neutral"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(status_badge_colour(c.status), c.colour) << c.status;
        EXPECT_EQ(badge_colour_name(status_badge_colour(c.status)), c.name) << c.status;
    }
}

}  // namespace
}  // namespace bativa::core
