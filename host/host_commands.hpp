#pragma once
// The eight host commands of the page, registered on one command table.
#include "command_table.hpp"
#include "host_environment.hpp"

namespace bativa::wifi {
class WifiServer;
}

namespace bativa::host {

// `enregistrer_fichier_local` (dossierApp, nomFichier, contenuBase64: text;
// ouvrirApres: boolean) and `ouvrir_url_externe` (url: text).
void add_file_commands(CommandTable& table, HostEnvironment environment);

// The six Wi-Fi commands, forwarded to the one server of the process (which must
// outlive the table): demarrer_serveur_wifi (port, snapshotJson), arreter_serveur_wifi,
// etat_serveur_wifi, maj_snapshot_wifi (snapshotJson), tirer_mutations_wifi,
// revoquer_session_wifi (token).
void add_wifi_commands(CommandTable& table, wifi::WifiServer& server);

}  // namespace bativa::host
