/*
 * Checks suggestions built from the catalogue's site module against records with a duplicate code,
 * an empty client name, no code at all, and an entry that is not an object.
 */
#include "fields/reference_suggestions.hpp"

#include <gtest/gtest.h>

#include "catalogue/catalogue.hpp"

namespace bativa::core {
namespace {

TEST(ReferenceSuggestions, EachSiteByItsCodeWithItsClientAndDistrict) {
    const ModuleDefinition& sites = module_by_id("module1");
    const Json records = Json::parse(R"([
        {"id": "a", "code_chantier": "CHA-2026-0417", "client_nom": " Mme Okemba ", "quartier": "Talangaï",
         "type_ouvrage": "Maison parpaings", "telephone": "06 612 34 56", "reste_a_payer": 150000},
        {"id": "b", "code_chantier": "CHA-2026-0418", "client_nom": "", "quartier": "Bacongo"},
        {"id": "c", "code_chantier": "CHA-2026-0417", "client_nom": "Doublon"},
        {"id": "d", "code_chantier": "CHA-2026-0419"},
        {"id": "", "client_nom": "Sans code"},
        "pas une fiche"
    ])");
    const std::vector<ReferenceSuggestion> suggestions = reference_suggestions(sites, records);
    // Three suggestions remain. The second 0417 record is dropped as a duplicate, and the record
    // without a code and the plain string give no suggestion. The first name is trimmed and keeps
    // only the client and the district.
    ASSERT_EQ(suggestions.size(), 3u);
    EXPECT_EQ(suggestions[0].key, "CHA-2026-0417");
    EXPECT_EQ(suggestions[0].name, "Mme Okemba · Talangaï");
    EXPECT_EQ(suggestions[1].key, "CHA-2026-0418");
    EXPECT_EQ(suggestions[1].name, "Bacongo");
    EXPECT_EQ(suggestions[2].key, "CHA-2026-0419");
    EXPECT_EQ(suggestions[2].name, "");
    // A records value that is not an array gives an empty list.
    EXPECT_TRUE(reference_suggestions(sites, "pas une liste").empty());
}

}  // namespace
}  // namespace bativa::core
