/*
 * Checks the money text against numbers, strings, null, arrays and out-of-range values, the
 * fallback currency word, and the country list that supplies each organisation's currency.
 */
#include "fields/money_format.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fields/countries.hpp"

namespace bativa::core {
namespace {

TEST(MoneyFormat, RoundsHalvesUpwardAndGroupsWithPlainSpaces) {
    struct Case {
        Json value;
        std::string text;
    };
    // Texts with spaces around them still parse, so "  1250000 " gives 1 250 000. "1e999", arrays,
    // null and empty text all become 0. 1e21, which JavaScript writes as "1e+21", must still come
    // out as plain grouped digits.
    const std::vector<Case> cases = {
        {2500.5, "2 501 FCFA"},
        {-2500.5, "-2 500 FCFA"},
        {-2500.6, "-2 501 FCFA"},
        {-0.4, "0 FCFA"},
        {0.49999999999999994, "0 FCFA"},
        {"abc", "0 FCFA"},
        {0, "0 FCFA"},
        {1250000, "1 250 000 FCFA"},
        {-905, "-905 FCFA"},
        {"  1250000 ", "1 250 000 FCFA"},
        {"", "0 FCFA"},
        {nullptr, "0 FCFA"},
        {"1e999", "0 FCFA"},
        {Json::array({1}), "0 FCFA"},
        {1e21, "1 000 000 000 000 000 000 000 FCFA"},
    };
    for (const Case& c : cases) EXPECT_EQ(money_format(c.value), c.text) << c.value.dump();
}

TEST(MoneyFormat, CurrencyWordIsTheOrganisationsOrFcfa) {
    EXPECT_EQ(currency_word("CDF"), "CDF");
    EXPECT_EQ(currency_word(" XAF "), "XAF");
    EXPECT_EQ(currency_word(""), "FCFA");
    // The no-break space counts as blank, so this falls back to FCFA.
    EXPECT_EQ(currency_word(" \u00A0"), "FCFA");
    EXPECT_EQ(money_format(1500, "CDF"), "1 500 CDF");
    EXPECT_EQ(money_format(1500, ""), "1 500 FCFA");
}

TEST(Countries, ListInDisplayOrderWithCongoAsFallback) {
    const auto list = countries();
    ASSERT_EQ(list.size(), 13u);
    EXPECT_EQ(list.front().nom, "Cameroun");
    EXPECT_EQ(list.back().code, "CD");
    EXPECT_EQ(country_by_code("SN").nom, "Sénégal");
    EXPECT_EQ(country_by_code("SN").devise, "XOF");
    EXPECT_EQ(country_by_code("CI").indicatif, "+225");
    // An unknown code falls back to the Congo entry, and the lookup ignores letter case.
    EXPECT_EQ(country_by_code("XX").nom, "République du Congo");
    EXPECT_EQ(country_by_code("cg").code, "CG");
    const Country& drc = country_by_code("CD");
    // The displayed currency of the CD entry goes through currency_word into the money text.
    EXPECT_EQ(money_format(2500, currency_word(drc.devise_affichee)), "2 500 CDF");
}

}  // namespace
}  // namespace bativa::core
