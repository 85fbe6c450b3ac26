/*
 * Tests reading typed numbers and displaying stored ones, plus french_decimal and group_thousands,
 * which build the displayed text. Each table drives one function and prints the input that failed.
 */
#include "fields/number_input.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "fields/number_format.hpp"

namespace bativa::core {
namespace {

TEST(NumberInput, ParseTypedNumber) {
    struct Case {
        std::string typed;
        Decimals decimals;
        std::optional<double> stored;  // nothing: stored as empty text
    };
    // Covers narrow and no-break spaces inside digits, and a trailing currency word whose letters
    // are filtered out. A point vanishes when decimals are dropped ("25.000" → 25000). A French
    // thousands point plus comma leaves two points and no number ("1.234,5"). Four hundred nines
    // overflow and are refused. Bytes that are not digits around 12 still leave 12.
    const std::vector<Case> cases = {
        {"25 000", Decimals::Dropped, 25000},
        {"25\u00A0000\u202F500", Decimals::Dropped, 25000500},
        {"\t1 250 000 FCFA\n", Decimals::Dropped, 1250000},
        {"25.000", Decimals::Dropped, 25000},
        {"1,5", Decimals::Dropped, 15},
        {"1,5", Decimals::Allowed, 1.5},
        {"10,5", Decimals::Allowed, 10.5},
        {"1,5,6", Decimals::Allowed, 1.56},
        {"1.234,5", Decimals::Allowed, std::nullopt},
        {"-300", Decimals::Dropped, -300},
        {"-0,5", Decimals::Allowed, -0.5},
        {",5", Decimals::Allowed, 0.5},
        {"007", Decimals::Dropped, 7},
        {"1-2", Decimals::Dropped, std::nullopt},
        {"--5", Decimals::Dropped, std::nullopt},
        {"", Decimals::Dropped, std::nullopt},
        {"   ", Decimals::Dropped, std::nullopt},
        {"-", Decimals::Dropped, std::nullopt},
        {".", Decimals::Allowed, std::nullopt},
        {"-.", Decimals::Allowed, std::nullopt},
        {"abc", Decimals::Allowed, std::nullopt},
        {"1e5", Decimals::Allowed, 15},
        {std::string(400, '9'), Decimals::Dropped, std::nullopt},
        {"\xFF"
         "12\xE2\x82",
         Decimals::Dropped, 12},
    };
    for (const Case& c : cases) EXPECT_EQ(parse_typed_number(c.typed, c.decimals), c.stored) << c.typed;
}

TEST(NumberInput, DisplayTypedNumber) {
    struct Case {
        Json value;
        FieldType type;
        Focus focus;
        std::string shown;
    };
    // With focus, the plain stored text is shown (10.5 as "10.5"). Out of focus, non-numeric texts
    // such as "12 FCFA", a boolean, and any value of a non-numeric type come back as value_text
    // writes them.
    const std::vector<Case> cases = {
        {25000, FieldType::Montant, Focus::Out, "25 000"},
        {25000, FieldType::Montant, Focus::In, "25000"},
        {-1250000, FieldType::Montant, Focus::Out, "-1 250 000"},
        {25000.7, FieldType::Entier, Focus::Out, "25 000"},
        {-0.5, FieldType::Entier, Focus::Out, "0"},
        {0, FieldType::Entier, Focus::Out, "0"},
        {"1 234 567", FieldType::Entier, Focus::Out, "1 234 567"},
        {10.5, FieldType::Decimal, Focus::Out, "10,5"},
        {10.5, FieldType::Decimal, Focus::In, "10.5"},
        {"10,5", FieldType::Decimal, Focus::Out, "10,5"},
        {1234.5, FieldType::Decimal, Focus::Out, "1 234,5"},
        {"", FieldType::Montant, Focus::Out, ""},
        {nullptr, FieldType::Decimal, Focus::In, ""},
        {"abc", FieldType::Montant, Focus::Out, "abc"},
        {"12 FCFA", FieldType::Montant, Focus::Out, "12 FCFA"},
        {true, FieldType::Entier, Focus::Out, "true"},
        {"25000", FieldType::Texte, Focus::Out, "25000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(display_typed_number(c.value, c.type, c.focus), c.shown) << c.value.dump();
}

// Round trip: what was typed is parsed and stored, then shown out of focus, and gives back the
// grouped text.
TEST(NumberInput, TypedMoneyIsStoredAndShownGrouped) {
    const auto stored = parse_typed_number("25 000", Decimals::Dropped);
    ASSERT_TRUE(stored);
    EXPECT_EQ(display_typed_number(*stored, FieldType::Montant, Focus::Out), "25 000");
    const auto decimal = parse_typed_number("10,5", Decimals::Allowed);
    ASSERT_TRUE(decimal);
    EXPECT_EQ(*decimal, 10.5);
    EXPECT_EQ(display_typed_number(*decimal, FieldType::Decimal, Focus::Out), "10,5");
}

TEST(NumberFormat, FrenchDecimalRoundsTheShortestDecimalHalfAwayFromZero) {
    struct Case {
        double value;
        std::string text;
    };
    // Rounding works on the shortest decimal text. 9999.99995 carries through both parts to "10
    // 000", and -0.00005 rounds away from zero to "-0,0001". For the last value the shortest text
    // ends in zeros, so the grouped integer does too.
    const std::vector<Case> cases = {
        {10.5, "10,5"},
        {0, "0"},
        {-0.0, "-0"},
        {-0.00001, "-0"},
        {1e-7, "0"},
        {0.03125, "0,0313"},
        {8.00015, "8,0002"},  // just below the half in binary, exactly the half in decimal
        {0.00035, "0,0004"},
        {-0.00005, "-0,0001"},
        {0.99995, "1"},
        {9999.99995, "10 000"},
        {1234567.12345, "1 234 567,1235"},
        {-1234.56785, "-1 234,5679"},
        {123456789.5, "123 456 789,5"},
        {1e21, "1 000 000 000 000 000 000 000"},
        {1152921504606846976.0, "1 152 921 504 606 847 000"},
    };
    for (const Case& c : cases) EXPECT_EQ(french_decimal(c.value), c.text) << c.value;
}

TEST(NumberFormat, GroupsDigitsByThreesFromTheRight) {
    // Empty input stays empty, and three digits get no space.
    EXPECT_EQ(group_thousands(""), "");
    EXPECT_EQ(group_thousands("905"), "905");
    EXPECT_EQ(group_thousands("1000"), "1 000");
    EXPECT_EQ(group_thousands("1250000"), "1 250 000");
}

}  // namespace
}  // namespace bativa::core
