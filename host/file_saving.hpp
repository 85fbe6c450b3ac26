#pragma once
// The host command `enregistrer_fichier_local`: writes a file handed over by the page
// (as base64) into the save folder, replacing a file of the same name, and can open it.
#include <string>
#include <string_view>

#include "host_environment.hpp"
#include "host_result.hpp"

namespace bativa::host {

inline constexpr std::string_view kDefaultFolderName = "KOLVAR";
inline constexpr std::string_view kDefaultFileName = "document-kolvar.pdf";

struct SaveRequest {
    std::string folder;  // `dossierApp`, made safe here
    std::string file_name;  // `nomFichier`, made safe here
    std::string content_base64;  // `contenuBase64`
    bool open_after = false;  // `ouvrirApres`
};

// The full path written (as valid UTF-8 text), or "Caractère base64 invalide" (nothing
// touched), "Création dossier impossible : …" or "Écriture fichier impossible : …".
// A failure to open the file afterwards is ignored.
HostResult save_local_file(const HostEnvironment& environment, const SaveRequest& request);

}  // namespace bativa::host
