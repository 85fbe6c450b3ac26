#pragma once
// The organisation identity (`structure`) shown on documents: name, header lines and
// mentions, signature block and the three optional images.
#include <string>
#include <vector>

#include "util/json.hpp"

namespace bativa::core {

struct OrganisationIdentity {
    std::string nomOrganisme = "Mon Entreprise";
    std::vector<std::string> niveaux;
    std::string paysCode = "CG";
    std::string devise = "FCFA";
    std::string mentionsDroite = "République du Congo\nDevise : FCFA (XAF)";
    std::string villeSignature = "Brazzaville";
    std::string signataireTitre;
    std::string signataireNom;
    std::string signataireFonction = "Le Responsable";
    bool afficherLogo = false;
    std::string logoDataUrl;  // empty when absent
    bool apposerSignature = false;
    std::string signatureDataUrl;
    bool apposerCachet = false;
    std::string cachetDataUrl;
};

// The identity laid over its defaults: every member present in `stored` wins (null
// reads as an empty text or false), every missing one keeps its default. Texts are taken
// as the page would show them (numbers as their text), flags by JavaScript truthiness,
// `niveaux` from a list (a single text counts as one line). Anything but an object
// gives the defaults.
OrganisationIdentity organisation_identity_from_json(const Json& stored);

}  // namespace bativa::core
