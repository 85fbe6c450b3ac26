/*
 * Builds an OrganisationIdentity from the stored "structure" object, starting from the struct's
 * defaults and overwriting only the keys present in the object.
 */
#include "documents/organisation_identity.hpp"

#include "documents/json_reading.hpp"

namespace bativa::core {

OrganisationIdentity organisation_identity_from_json(const Json& stored) {
    OrganisationIdentity identity;
    if (!stored.is_object()) return identity;
    // The contains check is what keeps a default: a missing key is skipped, while a present key is
    // always read, even when its value is null.
    auto text = [&](const char* key, std::string& member) {
        if (stored.contains(key)) member = json_text(stored[key]);
    };
    auto flag = [&](const char* key, bool& member) {
        if (stored.contains(key)) member = json_truthy(stored[key]);
    };
    text("nomOrganisme", identity.nomOrganisme);
    // A present "niveaux" replaces the whole default list; a value that is neither array, text nor
    // number gives an empty list.
    if (stored.contains("niveaux")) identity.niveaux = json_text_list(stored["niveaux"]);
    text("paysCode", identity.paysCode);
    text("devise", identity.devise);
    text("mentionsDroite", identity.mentionsDroite);
    text("villeSignature", identity.villeSignature);
    text("signataireTitre", identity.signataireTitre);
    text("signataireNom", identity.signataireNom);
    text("signataireFonction", identity.signataireFonction);
    flag("afficherLogo", identity.afficherLogo);
    text("logoDataUrl", identity.logoDataUrl);
    flag("apposerSignature", identity.apposerSignature);
    text("signatureDataUrl", identity.signatureDataUrl);
    flag("apposerCachet", identity.apposerCachet);
    text("cachetDataUrl", identity.cachetDataUrl);
    return identity;
}

}  // namespace bativa::core
