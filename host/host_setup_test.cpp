#include "host_setup.hpp"

#include <gtest/gtest.h>

#include "embedded_assets.hpp"
#include "test_folder.hpp"

namespace bativa::host {
namespace {

using nlohmann::json;

// The start-up command table: the Wi-Fi commands reach the one server only through the
// table's argument checks. The server stays stopped; its state folder and address probe
// are kept inside the test (a temporary LOCALAPPDATA, a loopback probe target).
TEST(HostSetup, OffersTheHostCommandsWithTheirArgumentChecks) {
    TestFolder local;
    const ScopedVariable local_data("LOCALAPPDATA", local.path().string().c_str());
    const ScopedVariable probe("BATIVA_WIFI_PROBE_TARGETS", "127.0.0.1:9");
    const HostSetup setup(embedded_assets());
    const CommandTable& commands = setup.commands();
#if BATIVA_WITH_WIFI
    EXPECT_EQ(commands.names(), (std::vector<std::string>{"arreter_serveur_wifi", "demarrer_serveur_wifi",
                                                          "enregistrer_fichier_local", "etat_serveur_wifi",
                                                          "maj_snapshot_wifi", "ouvrir_url_externe",
                                                          "revoquer_session_wifi", "tirer_mutations_wifi"}));
    EXPECT_EQ(
        commands.run("demarrer_serveur_wifi", {{"port", 70000}, {"snapshotJson", "{}"}}).error,
        "Argument « port » invalide pour la commande demarrer_serveur_wifi : entier de 0 à 65535 attendu");
    EXPECT_EQ(commands.run("demarrer_serveur_wifi", {{"port", 47820}}).error,
              "Argument « snapshotJson » manquant pour la commande demarrer_serveur_wifi");
    EXPECT_EQ(commands.run("maj_snapshot_wifi", {{"snapshotJson", 1}}).error,
              "Argument « snapshotJson » invalide pour la commande maj_snapshot_wifi : texte attendu");
    EXPECT_EQ(commands.run("revoquer_session_wifi", json::object()).error,
              "Argument « token » manquant pour la commande revoquer_session_wifi");
    const HostResult status = commands.run("etat_serveur_wifi", nullptr);
    ASSERT_TRUE(status.ok) << status.error;
    EXPECT_EQ(json::parse(status.value.get<std::string>())["actif"], false);
#else
    EXPECT_EQ(commands.names(),
              (std::vector<std::string>{"enregistrer_fichier_local", "ouvrir_url_externe"}));
#endif
}

}  // namespace
}  // namespace bativa::host
