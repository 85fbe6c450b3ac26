/*
 * Maps a role name, by exact and case-sensitive comparison, to its permission set and its display
 * label. Any text that matches none of the three roles falls through to no permissions and the
 * reader label.
 */
#include "store/role_permissions.hpp"

namespace bativa::core {

Permissions permissions_for_role(std::string_view role) {
    if (role == "proprietaire") return {true, true, true, true, true};
    if (role == "gestionnaire") return {true, true, false, false, true};
    if (role == "operateur") return {true, false, false, false, false};
    // Every flag defaults to false, so unknown roles can do nothing.
    return {};
}

std::string_view role_label(std::string_view role) {
    if (role == "proprietaire") return "Propriétaire";
    if (role == "gestionnaire") return "Gestionnaire";
    if (role == "operateur") return "Opérateur";
    return "Lecteur";
}

}  // namespace bativa::core
