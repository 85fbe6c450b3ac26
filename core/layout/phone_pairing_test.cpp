/*
 * Tests phone pairing on a catalogue module with the currency word FCFA and on hand-built fields,
 * where the tables expect a date to fit a half column and a textarea not to.
 */
#include "layout/phone_pairing.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "catalogue/catalogue.hpp"

namespace bativa::core {
namespace {

std::string columns_text(const std::vector<PhoneColumn>& columns) {
    std::string out;
    // Each name is followed by a space, so expected strings end in a space and only an empty field
    // list gives an empty string.
    for (const auto c : columns) out += std::string(phone_column_name(c)) + " ";
    return out;
}

// A field definition with the given key, label and type; other members default.
FieldDefinition make_field(std::string cle, std::string libelle, FieldType type, bool obligatoire = false,
                           bool court = false) {
    FieldDefinition field;
    field.cle = std::move(cle);
    field.libelle = std::move(libelle);
    field.type = type;
    field.obligatoire = obligatoire;
    field.court = court;
    return field;
}

TEST(PhonePairing, SitesModulePairsTwoCouples) {
    // Only quartier, date_debut, date_fin_prevue and surface_m2 are expected to pair, as two
    // couples; every other field of the module takes a full line.
    const auto& fields = module_by_id("module1").champs;
    const std::vector<PhoneColumn> columns = phone_pairing(fields, "FCFA");
    ASSERT_EQ(columns.size(), fields.size());
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const std::string& key = fields[i].cle;
        const bool paired = key == "quartier" || key == "date_debut" || key == "date_fin_prevue" ||
                            key == "surface_m2";
        EXPECT_EQ(columns[i], paired ? PhoneColumn::Half : PhoneColumn::Full) << fields[i].libelle;
    }
}

// In {fit, wide, fit, fit} the wide field drops the first fit from waiting, and the last two form
// the pair.
TEST(PhonePairing, OnePendingFieldAtMost) {
    const FieldDefinition fit = make_field("debut", "Début", FieldType::Date);
    const FieldDefinition wide = make_field("plans", "Plans", FieldType::Textarea);
    const struct {
        const char* name;
        std::vector<FieldDefinition> fields;
        std::string expected;
    } cases[] = {
        {"no field", {}, ""},
        {"a lone fitting field is full", {fit}, "full "},
        {"two fitting fields pair", {fit, fit}, "half half "},
        {"the third fitting field waits for a fourth", {fit, fit, fit}, "half half full "},
        {"a wide field breaks a pending pair", {fit, wide, fit, fit}, "full full half half "},
        {"pairs restart after a wide field", {fit, fit, fit, wide, fit}, "half half full full full "},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(columns_text(phone_pairing(c.fields, "FCFA")), c.expected) << c.name;
    }
}

TEST(PhonePairing, RequiredAmountWithCurrencyTakesAFullLine) {
    // A required amount with the FCFA word is expected not to fit, so it neither pairs nor blocks
    // the two dates after it.
    const FieldDefinition montant =
        make_field("montant_attendu", "Montant marché", FieldType::Montant, true, true);
    const FieldDefinition date = make_field("date_debut", "Date début", FieldType::Date, true, true);
    EXPECT_EQ(columns_text(phone_pairing({montant, date, date}, "FCFA")), "full half half ");
}

}  // namespace
}  // namespace bativa::core
