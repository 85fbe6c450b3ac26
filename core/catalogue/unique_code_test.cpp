/*
 * Tests for the never-repeating automatic codes. A code drawn from a fixed clock is run through
 * free_code against sets of used codes. The suffix rules (wrapping, leading zeros, widening, the
 * numbered fallback) are checked on typed codes. The catalogue's sharing of code prefixes is
 * checked by listing the table.column pairs each module returns. Each table-driven row streams its
 * name into the failure message, so a failing row names itself.
 */
#include "catalogue/unique_code.hpp"

#include <gtest/gtest.h>

#include "catalogue/catalogue.hpp"

namespace bativa::core {
namespace {

TEST(FreeCode, DrawnFromAFixedClockMovesToTheNextFreeSuffix) {
    // 1767225600417 ms is 2026-01-01 00:00:00.417 UTC: the drawn code is CHA-2026-0417.
    const Clock clock{2026, 1, 1, 1767225600417};
    const std::string drawn = automatic_code("CHA", clock);
    // ASSERT rather than EXPECT: if the drawn code differed, every expected suffix below would be
    // wrong, so the test stops here.
    ASSERT_EQ(drawn, "CHA-2026-0417");
    // Only an exact text match makes a code taken, so a neighbouring suffix, another year or
    // another prefix leaves 0417 free. A taken run 0417–0419 is stepped through to 0420.
    const struct {
        const char* name;
        std::unordered_set<std::string> used;
        const char* expected;
    } cases[] = {
        {"nothing used", {}, "CHA-2026-0417"},
        {"other codes only", {"CHA-2026-0416", "CHA-2025-0417", "CAI-2026-0417"}, "CHA-2026-0417"},
        {"taken", {"CHA-2026-0417"}, "CHA-2026-0418"},
        {"a run taken", {"CHA-2026-0417", "CHA-2026-0418", "CHA-2026-0419"}, "CHA-2026-0420"},
    };
    for (const auto& c : cases) EXPECT_EQ(free_code(drawn, c.used), c.expected) << c.name;
}

TEST(FreeCode, WrapsWidensAndFallsBackOnANumberedSuffix) {
    std::unordered_set<std::string> every_suffix;
    // Fills all ten thousand four-digit suffixes of MAT-2026. For n = 7, "7" gets three leading
    // zeros, giving MAT-2026-0007. With none free, free_code must widen to 10000.
    for (int n = 0; n < 10000; ++n) {
        std::string digits = std::to_string(n);
        every_suffix.insert("MAT-2026-" + std::string(4 - digits.size(), '0') + digits);
    }
    const struct {
        const char* name;
        const char* code;
        std::unordered_set<std::string> used;
        const char* expected;
    } cases[] = {
        {"wraps after 9999", "PAI-2026-9999", {"PAI-2026-9999"}, "PAI-2026-0000"},
        {"keeps the leading zeros", "PAI-2026-0099", {"PAI-2026-0099"}, "PAI-2026-0100"},
        {"widens once every suffix is used", "MAT-2026-0417", every_suffix, "MAT-2026-10000"},
        {"a typed code without digits", "CHANTIER", {"CHANTIER", "CHANTIER-2"}, "CHANTIER-3"},
        {"a code ending in a dash", "CHA-", {"CHA-"}, "CHA--2"},
    };
    for (const auto& c : cases) EXPECT_EQ(free_code(c.code, c.used), c.expected) << c.name;
}

TEST(CodeColumns, QuotesAndCashMovementsShareTheirPrefix) {
    // Renders each CodeColumn as "table.cle" so that a whole list, order included, compares in one
    // EXPECT_EQ.
    const auto columns_of = [](const char* id) {
        std::vector<std::string> named;
        for (const CodeColumn& column : code_columns_sharing_prefix(module_by_id(id)))
            named.push_back(column.table + "." + column.cle);
        return named;
    };
    EXPECT_EQ(columns_of("module1"), std::vector<std::string>{"chantiers_maconnerie.code_chantier"});
    // Both modules expect the same two columns in the same order, because the lookup from either
    // one returns every module with that prefix, itself included, in catalogue order.
    const std::vector<std::string> cai{"devis_encaissements.numero_piece", "outillage_caisse.reference_mvt"};
    EXPECT_EQ(columns_of("module2"), cai);
    EXPECT_EQ(columns_of("module5"), cai);
    EXPECT_EQ(columns_of("module3"), std::vector<std::string>{"materiaux_chantier.reference_bon"});
}

}  // namespace
}  // namespace bativa::core
