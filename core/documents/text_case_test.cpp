/*
 * Checks a table of inputs against their expected capitals: French accents and ligatures, ß,
 * dotless i, African Latin letters, Greek, Cyrillic, unchanged symbols, an invalid byte and the
 * empty string.
 */
#include "documents/text_case.hpp"

#include <gtest/gtest.h>

namespace bativa::core {
namespace {

TEST(TextCase, CapitalsOfFrenchAndOtherScripts) {
    struct Case {
        const char* text;
        const char* upper;
    };
    for (const auto& c : std::vector<Case>{
             {"État — chantiers", "ÉTAT — CHANTIERS"},
             {"fiche de saisie vierge — maçonnerie", "FICHE DE SAISIE VIERGE — MAÇONNERIE"},
             {"àâäéèêëîïôöùûüÿçœæ", "ÀÂÄÉÈÊËÎÏÔÖÙÛÜŸÇŒÆ"},
             {"straße ı ŋ ɛ ɔ", "STRASSE I Ŋ Ɛ Ɔ"},
             {"αβγ ς ά", "ΑΒΓ Σ Ά"},
             {"дом ёж", "ДОМ ЁЖ"},
             {"n° 12 · 5 €", "N° 12 · 5 €"},
             {"déjà\xFF", "DÉJÀ\xEF\xBF\xBD"},
             {"", ""},
         }) {
        // The input is streamed on failure to show which case broke.
        EXPECT_EQ(upper_case(c.text), c.upper) << c.text;
    }
}

}  // namespace
}  // namespace bativa::core
