#pragma once
// The four account roles: what each may do and how it is shown.
#include <string_view>

namespace bativa::core {

struct Permissions {
    bool peutEcrire = false;
    bool peutSupprimer = false;
    bool peutGererEquipe = false;
    bool peutGererParametres = false;
    bool peutVoirAudit = false;
    bool operator==(const Permissions&) const = default;
};

// "proprietaire": everything; "gestionnaire": write, delete, audit; "operateur":
// write; any other role (including "lecteur", "" and unknown ones): nothing.
Permissions permissions_for_role(std::string_view role);

// "Propriétaire", "Gestionnaire", "Opérateur"; "Lecteur" for any other role.
std::string_view role_label(std::string_view role);

}  // namespace bativa::core
