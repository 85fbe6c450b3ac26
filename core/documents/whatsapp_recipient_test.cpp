#include "documents/whatsapp_recipient.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue/catalogue.hpp"

namespace bativa::core {
namespace {

TEST(WhatsAppRecipient, PutsTheNumberInInternationalForm) {
    struct Case {
        std::string number;
        std::string calling_code;
        std::string recipient;
    };
    const std::vector<Case> cases = {
        {"06 612 34 56", "+242", "242066123456"},
        {"066123456", "+242", "242066123456"},
        {"242 06 612 34 56", "+242", "242066123456"},
        {"+242 06 612 34 56", "+242", "242066123456"},
        {"00242 06 612 34 56", "+242", "242066123456"},
        // Written in international form for another country: kept as it is.
        {" +237 677.12.34.56", "+242", "237677123456"},
        {"00225 07 01 02 03 04", "+242", "2250701020304"},
        {"97 12 34 56", "+229", "22997123456"},
        // No usable number: nobody.
        {"", "+242", ""},
        {"  ", "+242", ""},
        {"à demander", "+242", ""},
        {"+", "+242", ""},
        {"00", "+242", ""},
        {"+242 ", "+242", ""},  // the calling code the form pre-fills, no number after it
        {"06", "+242", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(whatsapp_recipient(c.number, c.calling_code), c.recipient) << c.number << " " << c.calling_code;
}

TEST(WhatsAppRecipient, ARecordsNumberIsItsTelephoneField) {
    const Json site = {{"code_chantier", "CHA-2026-0417"}, {"telephone", "06 612 34 56"}};
    EXPECT_EQ(record_telephone(module_by_id("module1"), site), "06 612 34 56");
    EXPECT_EQ(record_telephone(module_by_id("module4"), Json{{"telephone", 66123456}}), "66123456");
    // A quote has no telephone field; a record without the value has no number.
    EXPECT_EQ(record_telephone(module_by_id("module2"), Json{{"telephone", "06 612 34 56"}}), "");
    EXPECT_EQ(record_telephone(module_by_id("module1"), Json{{"client_nom", "M. Okemba"}}), "");
    EXPECT_EQ(record_telephone(module_by_id("module1"), "pas une fiche"), "");
}

}  // namespace
}  // namespace bativa::core
