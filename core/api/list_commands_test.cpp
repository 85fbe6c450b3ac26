// The list rules as the page receives them: column facts of every module, the phone's
// three columns and short titles, sort keys and the table layout preference reading.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "api/core_commands.hpp"
#include "util/json.hpp"

namespace bativa::core {
namespace {

// Sends the arguments as text through the same entry point the page uses and parses the reply. The
// "ok" check does not stop the test, and it prints the whole answer so a failure shows the core's
// reason.
Json answer(const std::string& command, const Json& arguments) {
    const Json out = Json::parse(call_core(command, arguments.dump()));
    EXPECT_TRUE(out["ok"].get<bool>()) << out.dump();
    return out["valeur"];
}

Json definition(const std::string& module) { return answer("definition_liste", Json{{"module", module}}); }

// Reads one member as text from each list column, in the module's column order. get<std::string>
// throws on a non-text member, so this suits only text members such as "alignement" and "tri".
std::vector<std::string> column_member(const Json& list, const char* member) {
    std::vector<std::string> out;
    for (const Json& column : list["colonnes"]) out.push_back(column[member].get<std::string>());
    return out;
}

// Gives the phone columns' short titles in phone order by looking up each phone key among the list
// columns. A key with no matching column adds nothing, so a wrong choice shows up as a shorter
// vector.
std::vector<std::string> phone_titles(const Json& list) {
    std::vector<std::string> out;
    for (const Json& key : list["colonnesTelephone"])
        for (const Json& column : list["colonnes"])
            if (column["cle"] == key) out.push_back(column["titreTelephone"].get<std::string>());
    return out;
}

// Each expected triple checks phone_columns and phone_title together, because the titles are the
// phone columns' "titreTelephone" values.
TEST(ListDefinition, PhoneColumnsAndTitlesOfEveryModule) {
    const struct {
        const char* module;
        std::vector<std::string> titles;
    } cases[] = {
        {"module1", {"Code chantier", "Nom du client", "Statut"}},
        {"module2", {"Réf.", "Date", "Total tranche"}},
        {"module3", {"Réf.", "Date", "Coût"}},
        {"module4", {"Réf. pointage", "Date", "Salaire dû"}},
        {"module5", {"Réf. caisse", "Date", "Montant"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.module);
        EXPECT_EQ(phone_titles(definition(c.module)), c.titles);
    }
}

// The vectors follow each module's list column order. The third check is about sort kinds, not
// alignment: module2's second column sorts as "date" and its last two as numbers.
TEST(ListDefinition, DefaultAlignmentCentresCodesAndDatesAndRightAlignsAmounts) {
    EXPECT_EQ(column_member(definition("module1"), "alignement"),
              (std::vector<std::string>{"center", "left", "left", "left", "right", "center"}));
    EXPECT_EQ(column_member(definition("module3"), "alignement"),
              (std::vector<std::string>{"center", "center", "center", "left", "right", "right"}));
    EXPECT_EQ(column_member(definition("module2"), "tri"),
              (std::vector<std::string>{"texte", "date", "texte", "texte", "nombre", "nombre"}));
}

TEST(ListDefinition, PhoneMoneyColumnsFollowTheirOwnKeyRule) {
    // "Reste à encaisser" is an amount field but not a phone money column: no totals row.
    const Json sites = definition("module1");
    EXPECT_TRUE(sites["colonnes"][4]["estMontant"].get<bool>());
    EXPECT_FALSE(sites["colonnes"][4]["monnaieTelephone"].get<bool>());
    // In contrast, module2's fifth column does count as a phone money column.
    EXPECT_TRUE(definition("module2")["colonnes"][4]["monnaieTelephone"].get<bool>());
    // The status is the module's first Statut field, and its options are passed through unchanged.
    EXPECT_EQ(sites["statut"]["cle"], "statut");
    EXPECT_EQ(sites["statut"]["options"].size(), 4u);
}

TEST(ListDefinition, IndicatorsComeAsData) {
    const Json cash = definition("module5")["indicateurs"];
    ASSERT_EQ(cash.size(), 4u);
    // "signe" is only written for a signed sum. It carries the sign condition with its
    // folded-equality operator name.
    EXPECT_EQ(cash[2]["genre"], "somme_signee");
    EXPECT_EQ(cash[2]["signe"]["op"], "egal_replie");
    EXPECT_EQ(cash[2]["signe"]["valeur"], "entree");
    EXPECT_EQ(cash[3]["genre"], "compte");
    EXPECT_EQ(cash[3]["conditions"][0]["valeur"], "Validé");
}

// Date column: "05/12/2026" becomes "2026-12-05", a value already written as AAAA-MM-JJ is kept,
// null gives "" and the number 12 gives "12". Number column: "", null and "abc" give 0, and " 20 "
// gives 20. An unknown column has no field, so it sorts as text and each value is turned into
// text.
TEST(SortKeys, NumbersDatesAndTextsOfOneColumn) {
    const Json values = Json::array({"05/12/2026", "28/11/2026", "2026-01-01", nullptr, 12});
    EXPECT_EQ(answer("cles_tri", Json{{"module", "module2"}, {"colonne", "date_piece"}, {"valeurs", values}}),
              (Json{{"tri", "date"}, {"cles", {"2026-12-05", "2026-11-28", "2026-01-01", "", "12"}}}));
    const Json amounts = Json::array({1500, "", nullptr, "abc", " 20 "});
    EXPECT_EQ(answer("cles_tri", Json{{"module", "module2"}, {"colonne", "montant_total"}, {"valeurs", amounts}}),
              (Json{{"tri", "nombre"}, {"cles", {1500, 0, 0, 0, 20}}}));
    EXPECT_EQ(answer("cles_tri", Json{{"module", "module2"}, {"colonne", "absente"}, {"valeurs", amounts}}),
              (Json{{"tri", "texte"}, {"cles", {"1500", "", "", "abc", " 20 "}}}));
    // A sort column that is not a list column (the sites' default sort) still sorts as its type.
    EXPECT_EQ(answer("cles_tri", Json{{"module", "module1"}, {"colonne", "date_debut"}, {"valeurs", Json::array()}}),
              (Json{{"tri", "date"}, {"cles", Json::array()}}));
}

// module1's unknown density "serré" reads as "normal". The value "haut" is dropped from
// client_nom's override. quartier's override keeps nothing, so it is removed. The cell override
// stays whole. module2 is not an object and is skipped. module3 gets empty column and cell maps.
TEST(TableLayouts, ReadingKeepsOnlyRecognisedSettings) {
    const Json stored{
        {"module1", {{"densiteGlobale", "serré"},
                     {"colonnes", {{"client_nom", {{"h", "right"}, {"v", "haut"}}}, {"quartier", {{"pad", 3}}}}},
                     {"cellules", {{"__header__::statut", {{"v", "bottom"}, {"pad", "confort"}}}}}}},
        {"module2", "pas un objet"},
        {"module3", {{"densiteGlobale", "compact"}}},
    };
    const Json read = answer("lire_disposition_tableau", Json{{"texte", stored.dump()}});
    const Json expected{
        {"module1", {{"densiteGlobale", "normal"},
                     {"colonnes", {{"client_nom", {{"h", "right"}}}}},
                     {"cellules", {{"__header__::statut", {{"v", "bottom"}, {"pad", "confort"}}}}}}},
        {"module3", {{"densiteGlobale", "compact"}, {"colonnes", Json::object()}, {"cellules", Json::object()}}},
    };
    EXPECT_EQ(read, expected);
    // The empty text and "{" do not parse, and an array or null parses but is not an object; each
    // gives {}.
    for (const char* unreadable : {"", "{", "[1,2]", "null"})
        EXPECT_EQ(answer("lire_disposition_tableau", Json{{"texte", unreadable}}), Json::object()) << unreadable;
}

// "inconnu" is skipped, which leaves six fields in the given order, so index 5 is the last listed
// key. The form row layout puts the first three on row 0 and the next three on row 1.
TEST(FieldsLayout, LaysOutOnlyTheListedFields) {
    const Json keys = Json::array({"code_chantier", "client_nom", "telephone", "type_ouvrage", "quartier",
                                   "date_debut", "inconnu"});
    const Json layout = answer("disposition_champs", Json{{"module", "module1"}, {"cles", keys}});
    ASSERT_EQ(layout.size(), 6u);
    std::vector<int> rows;
    for (const Json& field : layout) rows.push_back(field["ligneIndex"].get<int>());
    EXPECT_EQ(rows, (std::vector<int>{0, 0, 0, 1, 1, 1}));
    EXPECT_EQ(layout[5]["cle"], "date_debut");
}

// The cases are a module id given as a number, values given as a string, nested values, a stored
// text holding a byte that is not valid UTF-8, a text given as an object, and keys mixing
// non-strings with a duplicate.
TEST(ListCommands, OddArgumentsAreAnsweredNeverThrown) {
    const struct {
        const char* command;
        const char* arguments;
    } cases[] = {
        {"definition_liste", R"({"module": 7})"},
        {"cles_tri", R"({"module": "module2", "colonne": "date_piece", "valeurs": "x"})"},
        {"cles_tri", R"({"module": "module2", "colonne": "montant_total", "valeurs": [[1], {"a": 2}, true]})"},
        {"lire_disposition_tableau", "{\"texte\": \"{\\\"module1\\\": \\\"\xff\\\"}\"}"},
        {"lire_disposition_tableau", R"({"texte": {"module1": {}}})"},
        {"disposition_champs", R"({"module": "module1", "cles": [1, null, "quartier", "quartier"]})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command + std::string(" ") + c.arguments);
        // Either outcome passes as long as the reply parses and carries "ok". An exception thrown
        // through call_core, or a reply that does not parse, fails the test.
        const Json answer = Json::parse(call_core(c.command, c.arguments));
        EXPECT_TRUE(answer.contains("ok"));
    }
}

}  // namespace
}  // namespace bativa::core
