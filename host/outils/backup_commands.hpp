#pragma once
// `bativa-outils sauvegarde dechiffrer FICHIER [SORTIE]` and `sauvegarde verifier FICHIER`.
#include <string>
#include <vector>

namespace bativa::outils {

// Exit status: 0 done, 1 unreadable file, wrong passphrase or altered file (nothing
// written), 2 bad arguments.
int run_backup_command(const std::vector<std::string>& args);

}  // namespace bativa::outils
