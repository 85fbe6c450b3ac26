// The command table shared with the page's tests: every case runs here against the
// native core and in node against the WebAssembly core, with the same expectations.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "api/core_commands.hpp"
#include "util/json.hpp"

namespace bativa::core {
namespace {

// Every case file of the shared table, concatenated.
Json load_cases() {
    Json all = Json::array();
    for (const char* file : {"command_cases.json", "store_command_cases.json", "backup_command_cases.json",
                             "collab_command_cases.json"}) {
        std::ifstream in(std::string(BATIVA_SOURCE_DIR) + "/core/api/testdata/" + file);
        std::stringstream text;
        text << in.rdbuf();
        for (Json& c : Json::parse(text.str())) all.push_back(std::move(c));
    }
    return all;
}

// `expected` is contained in `actual`: objects by their listed keys, arrays element by
// element (same length), anything else equal (numbers compared by value).
bool contains(const Json& actual, const Json& expected) {
    if (expected.is_object()) {
        if (!actual.is_object()) return false;
        for (const auto& [key, value] : expected.items())
            if (!actual.contains(key) || !contains(actual[key], value)) return false;
        return true;
    }
    if (expected.is_array()) {
        if (!actual.is_array() || actual.size() != expected.size()) return false;
        for (std::size_t i = 0; i < expected.size(); ++i)
            if (!contains(actual[i], expected[i])) return false;
        return true;
    }
    if (expected.is_number() && actual.is_number()) return expected.get<double>() == actual.get<double>();
    return actual == expected;
}

// Objects equal whatever the order of their keys.
bool same(const Json& actual, const Json& expected) {
    return contains(actual, expected) && contains(expected, actual);
}

TEST(CoreCommands, AnswerTheSharedCaseTable) {
    const Json cases = load_cases();
    ASSERT_TRUE(cases.is_array());
    for (const Json& c : cases) {
        SCOPED_TRACE(c["nom"].get<std::string>());
        Json answer = Json::parse(call_core(c["commande"].get<std::string>(), c["arguments"].dump()));
        if (c.contains("element")) answer = answer["valeur"][c["element"].get<std::size_t>()];
        if (c.contains("attendu")) EXPECT_TRUE(same(answer, c["attendu"])) << answer.dump();
        else EXPECT_TRUE(contains(answer, c["attendu_partiel"])) << answer.dump();
    }
}

TEST(CoreCommands, BadArgumentsAreAnsweredNeverThrown) {
    const struct {
        const char* command;
        const char* arguments;
    } cases[] = {
        {"valider_date", R"({"texte": 12})"},
        {"format_montant", R"({"valeur": {"a": 1}})"},
        {"cle_affichage", R"({"fiche": "\u00e9\ud800"})"},
        {"lire_nombre", "{\"texte\": \"\xff\xfe\"}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command + std::string(" ") + c.arguments);
        const Json answer = Json::parse(call_core(c.command, c.arguments));
        EXPECT_TRUE(answer.contains("ok"));
    }
}

TEST(CoreCommands, UnreadableArgumentsAreRefusedNotReadAsEmpty) {
    // A journal check must never answer "intact" for arguments it could not read.
    for (const char* arguments : {"not json", "[1,2]", R"({"entrees": ["x\ud800"]})", "{\"a\":"}) {
        SCOPED_TRACE(arguments);
        const Json answer = Json::parse(call_core("verifier_journal", arguments));
        EXPECT_EQ(answer, (Json{{"ok", false}, {"erreur", "Arguments invalides."}}));
    }
}

TEST(CoreCommands, NamesAreUniqueAndSorted) {
    const auto names = core_command_names();
    for (std::size_t i = 1; i < names.size(); ++i) EXPECT_LT(names[i - 1], names[i]);
}

}  // namespace
}  // namespace bativa::core
