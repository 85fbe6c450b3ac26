/*
 * Checks the date rules through their public functions with table-driven cases. Each row pairs an
 * input with the expected output, and each loop streams the input on failure so that the failing
 * row is named. The message constants hold the exact French texts the functions must return, so
 * any change of wording in the rules must be made here too. The tables also fix the order in which
 * the checks run, and the validation depends on that order.
 */
#include "fields/date_rules.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace bativa::core {
namespace {

// Shared by both check tables. validate_date returns this message for anything not shaped as two
// digits, slash, two digits, slash, four digits, including empty text and digits outside ASCII.
constexpr const char* kFormat = "Format attendu : JJ/MM/AAAA (ex. 20/11/2026).";
constexpr const char* kMonth = "Le mois doit être compris entre 01 et 12.";
constexpr const char* kYear = "L'année doit être comprise entre 1900 et 2100.";
// Only the while-typing check produces this message, and it judges the first two digits alone.
constexpr const char* kDay = "Le jour doit être compris entre 01 et 31.";

// The year is padded to four digits as well, so 987 gives 0987.
TEST(DateRules, TodayIsWrittenWithTwoDigitDayAndMonth) {
    EXPECT_EQ(today_text(2026, 3, 7), "07/03/2026");
    EXPECT_EQ(today_text(2026, 12, 31), "31/12/2026");
    EXPECT_EQ(today_text(987, 1, 1), "01/01/0987");
}

TEST(DateRules, ValidateDateChecksInOrder) {
    struct Case {
        std::string text;
        std::string iso;      // when valid
        std::string message;  // when invalid
    };
    // The rows fix the order format, month, year, day. "99/13/1899" fails on the month although
    // its year and day are also wrong. "31/02/2101" fails on the year before the missing 31
    // February is reached. Days 00 and 32 pass the format and month checks and are reported as
    // dates that do not exist. Surrounding spaces are trimmed, including a no-break space. 2000 is
    // a leap year and 1900 is not.
    const std::vector<Case> cases = {
        {"29/02/2024", "2024-02-29", ""},
        {"  20/11/2026\u00A0", "2026-11-20", ""},
        {"01/01/1900", "1900-01-01", ""},
        {"31/12/2100", "2100-12-31", ""},
        {"29/02/2000", "2000-02-29", ""},
        {"29/02/2026", "", "La date 29/02/2026 n'existe pas dans le calendrier."},
        {"29/02/1900", "", "La date 29/02/1900 n'existe pas dans le calendrier."},
        {"31/04/2026", "", "La date 31/04/2026 n'existe pas dans le calendrier."},
        {"00/05/2026", "", "La date 00/05/2026 n'existe pas dans le calendrier."},
        {" 32/01/2026 ", "", "La date 32/01/2026 n'existe pas dans le calendrier."},
        {"1/2/2026", "", kFormat},
        {"2026-02-01", "", kFormat},
        {"01/02/2026x", "", kFormat},
        {"01-02-2026", "", kFormat},
        {"", "", kFormat},
        {"٠١/٠٢/٢٠٢٦", "", kFormat},
        {"12/13/2026", "", kMonth},
        {"12/00/2026", "", kMonth},
        {"99/13/1899", "", kMonth},
        {"01/01/1899", "", kYear},
        {"31/02/2101", "", kYear},
    };
    for (const Case& c : cases) {
        const DateCheck check = validate_date(c.text);
        // A result is valid exactly when the row expects no message; iso must stay empty on
        // failure and message must stay empty on success.
        EXPECT_EQ(check.ok, c.message.empty()) << c.text;
        EXPECT_EQ(check.iso, c.iso) << c.text;
        EXPECT_EQ(check.message, c.message) << c.text;
    }
}

TEST(DateRules, CheckWhileTypingAcceptsWhatCanStillBecomeADate) {
    struct Case {
        std::string text;
        Required required;
        std::string message;  // empty: acceptable so far
    };
    // A partial text is judged only on what has been typed so far. "20/11/202" (9 characters) is
    // accepted, while "20/00/20" already fails on its month. At 10 characters the full validation
    // runs, so "20.11.2026" gets the format message and "31/04/2026" the calendar message. Blank
    // text includes spaces and is an error only with Required::Yes.
    const std::vector<Case> cases = {
        {"", Required::Yes, "La date est obligatoire (format JJ/MM/AAAA)."},
        {"  ", Required::Yes, "La date est obligatoire (format JJ/MM/AAAA)."},
        {"", Required::No, ""},
        {"3", Required::Yes, ""},
        {"20/11", Required::Yes, ""},
        {"32", Required::Yes, kDay},
        {"00", Required::Yes, kDay},
        {"20/13", Required::Yes, kMonth},
        {"20/00/20", Required::Yes, kMonth},
        {"31/04/2026", Required::Yes, "La date 31/04/2026 n'existe pas dans le calendrier."},
        {"20/11/1899", Required::Yes, kYear},
        {"20/11/2026", Required::Yes, ""},
        {"20/11/202", Required::Yes, ""},
        {"20.11.2026", Required::Yes, kFormat},
    };
    for (const Case& c : cases) {
        const auto message = check_date_while_typing(c.text, c.required);
        // value_or("") turns the no-message result into the empty expected text.
        EXPECT_EQ(message.value_or(""), c.message) << c.text;
    }
}

TEST(DateRules, MaskInsertsSlashesAndConvertsIsoDates) {
    // Digits are kept in order and everything else is dropped, including letters and malformed
    // bytes; the digits are then cut to eight. "20 nov. 2026" keeps 202026 and shows "20/20/26",
    // and "201120261234" keeps 20112026. A text that starts as an ISO date is converted instead,
    // and anything after the date is ignored.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"3", "3"},
        {"20", "20"},
        {"201", "20/1"},
        {"2011", "20/11"},
        {"20112", "20/11/2"},
        {"20/11/2026", "20/11/2026"},
        {"201120261234", "20/11/2026"},
        {"2026-11-20", "20/11/2026"},
        {"2026-11-20T08:00:00Z", "20/11/2026"},
        {"20 nov. 2026", "20/20/26"},
        {"abc", ""},
        {"", ""},
        {"\xFF"
         "12\xC3",
         "12"},
    };
    for (const auto& [typed, shown] : cases) EXPECT_EQ(mask_date_input(typed), shown) << typed;
}

TEST(DateRules, SegmentUnderTheCaret) {
    struct Case {
        int caret, start, end;
    };
    // A caret below 0 falls in the day and a caret past the end falls in the year, so every int
    // maps to one of the three segments.
    for (const Case c : {Case{-1, 0, 2}, Case{0, 0, 2}, Case{2, 0, 2}, Case{3, 3, 5}, Case{5, 3, 5},
                         Case{6, 6, 10}, Case{10, 6, 10}, Case{42, 6, 10}}) {
        const TextRange range = date_segment_at(c.caret);
        EXPECT_EQ(range.start, c.start) << c.caret;
        EXPECT_EQ(range.end, c.end) << c.caret;
    }
}

TEST(DateRules, IsoToFrenchAndSortableForm) {
    EXPECT_EQ(iso_to_french("2026-11-20"), "20/11/2026");
    EXPECT_EQ(iso_to_french("2026-11-20T10:00:00.000Z"), "20/11/2026");
    EXPECT_EQ(iso_to_french("20/11/2026"), "20/11/2026");
    // A one-digit month does not make an ISO date here, so the text is returned as it is.
    EXPECT_EQ(iso_to_french("2026-1-20"), "2026-1-20");
    EXPECT_EQ(sortable_date("20/11/2026"), "2026-11-20");
    // sortable_date does not trim. A trailing space gives the text another form, so it comes back
    // unchanged.
    EXPECT_EQ(sortable_date("20/11/2026 "), "20/11/2026 ");
    EXPECT_EQ(sortable_date("en cours"), "en cours");
    // This is why the sortable form exists: compared as plain strings, 2025-12-31 sorts before
    // 2026-01-01, while the JJ/MM/AAAA texts would sort the other way.
    EXPECT_LT(sortable_date("31/12/2025"), sortable_date("01/01/2026"));
}

}  // namespace
}  // namespace bativa::core
