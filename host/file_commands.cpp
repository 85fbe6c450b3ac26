/*
 * Registers the two file-related host commands on a command table. Each is a lambda holding its
 * own copy of the environment, and it turns the checked JSON arguments into a call to the saving
 * or link-opening function.
 */
#include "external_link.hpp"
#include "file_saving.hpp"
#include "host_commands.hpp"

namespace bativa::host {

void add_file_commands(CommandTable& table, HostEnvironment environment) {
    table.add("enregistrer_fichier_local",
              {{"dossierApp", ArgumentType::Text},
               {"nomFichier", ArgumentType::Text},
               {"contenuBase64", ArgumentType::Text},
               {"ouvrirApres", ArgumentType::Boolean}},
              [environment](const nlohmann::json& arguments) {
                  // These get calls rely on the argument list declared above: each name is read
                  // with the type it was declared with there.
                  return save_local_file(environment,
                                         SaveRequest{
                                             .folder = arguments["dossierApp"].get<std::string>(),
                                             .file_name = arguments["nomFichier"].get<std::string>(),
                                             .content_base64 = arguments["contenuBase64"].get<std::string>(),
                                             .open_after = arguments["ouvrirApres"].get<bool>(),
                                         });
              });
    table.add("ouvrir_url_externe", {{"url", ArgumentType::Text}},
              [environment](const nlohmann::json& arguments) {
                  return open_external_link(environment, arguments["url"].get<std::string>());
              });
}

}  // namespace bativa::host
