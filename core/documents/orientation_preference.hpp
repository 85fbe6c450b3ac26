#pragma once
// The A4 orientation chosen per document type, kept in the preference store as one JSON
// object {fiche, liste, vierge, contrat, derniere} ("derniere": the last choice made for
// any type).
#include <string_view>

#include "pdf/pdf_types.hpp"
#include "util/json.hpp"

namespace bativa::core {

struct OrientationPreference {
    pdf::PageOrientation fiche = pdf::PageOrientation::Portrait;
    pdf::PageOrientation liste = pdf::PageOrientation::Landscape;
    pdf::PageOrientation vierge = pdf::PageOrientation::Landscape;
    pdf::PageOrientation contrat = pdf::PageOrientation::Portrait;
    pdf::PageOrientation derniere = pdf::PageOrientation::Portrait;
};

// The preference from its stored text: each member that reads "portrait" or "landscape"
// wins; a missing member, any other value, or a text that is not a JSON object gives the
// recommended values above.
OrientationPreference orientation_preference_from_text(std::string_view stored);

Json orientation_preference_json(const OrientationPreference& preference);

// "portrait" or "landscape"; anything else reads as portrait.
pdf::PageOrientation orientation_from_word(std::string_view word);
const char* orientation_word(pdf::PageOrientation orientation);

}  // namespace bativa::core
