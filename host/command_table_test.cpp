/*
 * Exercises the command table through a fixture whose three commands record their arguments. Every
 * rule violation must fail with the exact error text and leave the record empty, and valid calls
 * must run with extra keys kept. The bridge wire format must wrap results and errors, and the file
 * commands must register with the expected names and rules.
 */
#include "command_table.hpp"

#include <gtest/gtest.h>

#include "bridge_protocol.hpp"
#include "host_commands.hpp"

namespace bativa::host {
namespace {

using nlohmann::json;

// A table with one command per argument type, which records what it was called with.
class CommandTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Each handler appends the arguments it received and succeeds with "fait", so `calls`
        // shows whether a command ran and with what.
        const auto record = [this](const json& arguments) {
            calls.push_back(arguments);
            return HostResult::success("fait");
        };
        table.add("demarrer_serveur_wifi",
                  {{"port", ArgumentType::Port}, {"snapshotJson", ArgumentType::Text}}, record);
        table.add("enregistrer_fichier_local",
                  {{"dossierApp", ArgumentType::Text},
                   {"nomFichier", ArgumentType::Text},
                   {"contenuBase64", ArgumentType::Text},
                   {"ouvrirApres", ArgumentType::Boolean}},
                  record);
        // A command with no rules accepts any object, and also a null arguments value.
        table.add("arreter_serveur_wifi", {}, record);
    }

    CommandTable table;
    std::vector<json> calls;
};

TEST_F(CommandTableTest, RefusesMissingAndMistypedArgumentsBeforeRunning) {
    const json save = {{"dossierApp", "KOLVAR Bativa"},
                       {"nomFichier", "a.pdf"},
                       {"contenuBase64", ""},
                       {"ouvrirApres", false}};
    // Copies the valid save arguments and overrides one key, so each case breaks exactly one rule.
    const auto save_with = [&save](const char* key, json value) {
        json arguments = save;
        arguments[key] = std::move(value);
        return arguments;
    };
    struct Case {
        const char* command;
        json arguments;
        std::string error;
    };
    // Ports 70000 and -1 are out of range, 80.5 is not an integer and "47820" is a string. A key
    // present with null is wrong-typed rather than missing, key names match with case, and an
    // array in place of the object fails before any rule is read.
    const Case cases[] = {
        {"demarrer_serveur_wifi",
         {{"port", 47820}},
         "Argument « snapshotJson » manquant pour la commande demarrer_serveur_wifi"},
        {"demarrer_serveur_wifi",
         {{"port", 70000}, {"snapshotJson", "{}"}},
         "Argument « port » invalide pour la commande demarrer_serveur_wifi : entier de 0 à 65535 attendu"},
        {"demarrer_serveur_wifi",
         {{"port", -1}, {"snapshotJson", "{}"}},
         "Argument « port » invalide pour la commande demarrer_serveur_wifi : entier de 0 à 65535 attendu"},
        {"demarrer_serveur_wifi",
         {{"port", 80.5}, {"snapshotJson", "{}"}},
         "Argument « port » invalide pour la commande demarrer_serveur_wifi : entier de 0 à 65535 attendu"},
        {"demarrer_serveur_wifi",
         {{"port", "47820"}, {"snapshotJson", "{}"}},
         "Argument « port » invalide pour la commande demarrer_serveur_wifi : entier de 0 à 65535 attendu"},
        {"demarrer_serveur_wifi",
         {{"port", 47820}, {"snapshotJson", json::object()}},
         "Argument « snapshotJson » invalide pour la commande demarrer_serveur_wifi : texte attendu"},
        {"enregistrer_fichier_local", save_with("ouvrirApres", "true"),
         "Argument « ouvrirApres » invalide pour la commande enregistrer_fichier_local : booléen attendu"},
        {"enregistrer_fichier_local", save_with("nomFichier", nullptr),
         "Argument « nomFichier » invalide pour la commande enregistrer_fichier_local : texte attendu"},
        {"enregistrer_fichier_local", json::object(),
         "Argument « dossierApp » manquant pour la commande enregistrer_fichier_local"},
        {"enregistrer_fichier_local",
         {{"DossierApp", "x"}},  // names are case-sensitive
         "Argument « dossierApp » manquant pour la commande enregistrer_fichier_local"},
        {"enregistrer_fichier_local", json::array(),
         "Arguments invalides pour la commande enregistrer_fichier_local : objet JSON attendu"},
        {"inconnue", json::object(), "Commande hôte inconnue : inconnue"},
    };
    for (const Case& c : cases) {
        const HostResult result = table.run(c.command, c.arguments);
        EXPECT_FALSE(result.ok) << c.arguments;
        EXPECT_EQ(result.error, c.error) << c.arguments;
    }
    // No case reached a handler: the checks stopped every call before it ran.
    EXPECT_TRUE(calls.empty());
}

TEST_F(CommandTableTest, RunsValidCallsWithExtraArgumentsKept) {
    // 0 and 65535 are the two ends of the Port range.
    EXPECT_TRUE(table.run("demarrer_serveur_wifi", {{"port", 0}, {"snapshotJson", ""}}).ok);
    EXPECT_TRUE(
        table.run("demarrer_serveur_wifi", {{"port", 65535}, {"snapshotJson", "{}"}, {"extra", 1}}).ok);
    EXPECT_TRUE(table.run("arreter_serveur_wifi", nullptr).ok);  // no arguments at all
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[1]["extra"], 1);
    // A null arguments value reaches the handler as an empty object.
    EXPECT_EQ(calls[2], json::object());
}

TEST_F(CommandTableTest, BridgeRequestsAnswerWithOkResultOrError) {
    struct Case {
        std::string request;
        json answer;
    };
    // A request without "args" still runs the command. One without a string "command", or one that
    // is not an object, is refused before the table is consulted.
    const Case cases[] = {
        {R"({"command":"arreter_serveur_wifi","args":{}})", {{"ok", true}, {"result", "fait"}}},
        {R"({"command":"arreter_serveur_wifi"})", {{"ok", true}, {"result", "fait"}}},
        {R"({"command":"demarrer_serveur_wifi","args":{"port":70000,"snapshotJson":"{}"}})",
         {{"ok", false},
          {"error",
           "Argument « port » invalide pour la commande demarrer_serveur_wifi : entier de 0 à 65535 "
           "attendu"}}},
        {R"({"command":"absente","args":{}})",
         {{"ok", false}, {"error", "Commande hôte inconnue : absente"}}},
        {R"({"args":{}})", {{"ok", false}, {"error", "Requête du pont invalide : nom de commande attendu"}}},
        {R"(["arreter_serveur_wifi"])",
         {{"ok", false}, {"error", "Requête du pont invalide : nom de commande attendu"}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(json::parse(answer_bridge_request(table, c.request)), c.answer) << c.request;

    // Empty text, an unterminated object and a string holding an invalid UTF-8 byte all fail to
    // parse. Each answer is still valid JSON with the invalid-request prefix.
    for (const std::string bad : {"", "{", "\"\xFF\""}) {
        const json answer = json::parse(answer_bridge_request(table, bad));
        EXPECT_EQ(answer["ok"], false);
        EXPECT_TRUE(answer["error"].get<std::string>().starts_with("Requête du pont invalide : ")) << answer;
    }
}

TEST(HostCommands, TheFileCommandsAreRegisteredWithTheirArguments) {
    CommandTable table;
    // A default HostEnvironment is enough to register the commands, and names() lists them in
    // sorted order.
    add_file_commands(table, HostEnvironment{});
    EXPECT_EQ(table.names(), (std::vector<std::string>{"enregistrer_fichier_local", "ouvrir_url_externe"}));
    EXPECT_EQ(table.run("ouvrir_url_externe", json::object()).error,
              "Argument « url » manquant pour la commande ouvrir_url_externe");
    // The integer 0 is not accepted where a boolean is required.
    EXPECT_EQ(
        table
            .run("enregistrer_fichier_local",
                 {{"dossierApp", ""}, {"nomFichier", ""}, {"contenuBase64", ""}, {"ouvrirApres", 0}})
            .error,
        "Argument « ouvrirApres » invalide pour la commande enregistrer_fichier_local : booléen attendu");
}

}  // namespace
}  // namespace bativa::host
