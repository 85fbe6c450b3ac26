/*
 * Classifies a form field into one of five width profiles, and names and weighs those profiles.
 * width_profile lowers the field's key and label, then tests rules in a fixed order against the
 * type, key-word tables and label words; the first rule that holds wins, so a field matching
 * several tables gets the earliest. Key tables match as substrings or, for small numbers and
 * codes, as exact keys or prefixes; label words must stand as whole ASCII words.
 */
#include "layout/width_profile.hpp"

#include <algorithm>
#include <iterator>
#include <span>
#include <string>

namespace bativa::core {
namespace {

using Words = std::span<const std::string_view>;

// Lower case for ASCII, the Latin-1 capitals À–Þ (except ×) and Œ; other bytes unchanged.
std::string lower_text(std::string_view text) {
    std::string out(text);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const auto c = static_cast<unsigned char>(out[i]);
        if (c >= 'A' && c <= 'Z') {
            out[i] = static_cast<char>(c + 32);
            continue;
        }
        if (i + 1 >= out.size()) continue;
        const auto next = static_cast<unsigned char>(out[i + 1]);
        // In UTF-8 these capitals are two bytes led by 0xC3, and the lower-case letter differs by
        // 32 in the second byte, so É (C3 89) becomes é (C3 A9); Œ is led by 0xC5.
        if (c == 0xC3 && next >= 0x80 && next <= 0x9E && next != 0x97) {
            out[i + 1] = static_cast<char>(next + 32);
        } else if (c == 0xC5 && next == 0x92) {
            out[i + 1] = static_cast<char>(0x93);
        }
    }
    return out;
}

bool is_word_char(char c) {
    // ASCII only, so every byte of a non-ASCII letter such as é counts as a word edge.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

bool contains_any(std::string_view key, Words words) {
    return std::any_of(words.begin(), words.end(),
                       [&](std::string_view w) { return key.find(w) != std::string_view::npos; });
}

bool equals_any(std::string_view key, Words words) {
    return std::any_of(words.begin(), words.end(), [&](std::string_view w) { return key == w; });
}

// `word` stands in `label` with a word edge on each side.
bool has_label_word(std::string_view label, std::string_view word) {
    // On a match without edges the search goes on from the next position, so 'page age' still
    // finds the second 'age'.
    for (std::size_t at = label.find(word); at != std::string_view::npos; at = label.find(word, at + 1)) {
        const std::size_t end = at + word.size();
        // An edge is a change between word and non-word character, so a word starting with a word
        // character needs a non-word character or the start before it: 'age' matches in 'tranche
        // d'age', but not in 'page' or 'age_min'.
        const bool edge_before = at == 0 || is_word_char(label[at - 1]) != is_word_char(word.front());
        const bool edge_after = end == label.size() || is_word_char(label[end]) != is_word_char(word.back());
        if (edge_before && edge_after) return true;
    }
    return false;
}

bool has_any_label_word(std::string_view label, Words words) {
    return std::any_of(words.begin(), words.end(),
                       [&](std::string_view w) { return has_label_word(label, w); });
}

// `prefix` followed by at least one ASCII letter, digit or "_", and nothing else.
bool is_prefix_then_word_chars(std::string_view key, std::string_view prefix) {
    // The prefix alone, such as 'nb_', does not count, and a dash breaks it: 'nb-ouvriers' fails
    // while 'nombre_2e_etage' passes.
    if (key.size() <= prefix.size() || key.substr(0, prefix.size()) != prefix) return false;
    const std::string_view rest = key.substr(prefix.size());
    return std::all_of(rest.begin(), rest.end(), is_word_char);
}

// Number of characters of a UTF-8 text (continuation bytes not counted).
std::size_t character_count(std::string_view text) {
    // A byte of the form 10xxxxxx continues a character, so 'Rénovation gros œuvre ab' counts 24
    // characters from 26 bytes.
    return static_cast<std::size_t>(std::count_if(
        text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

constexpr std::string_view kLongTextKeyWords[] = {
    "observation", "commentaire", "remarque", "notelong", "note_long", "noteslong", "notes_long",
    "descriptionlong", "description_long", "protocole", "programmedetail", "programme_detail",
    "consignes", "bibliographie",
};

constexpr std::string_view kSmallNumberKeys[] = {
    "age", "coefficient", "coef", "credit", "credits", "credit_ects", "credits_ects",
    "credit_valides", "credits_valides", "seuil", "seuil_alerte", "seuil_mini", "quantite",
    "quantite_stock", "qte", "effectif", "effectif_presents", "nouveaux_visiteurs", "taille_foyer",
    "duree", "duree_jours", "duree_minutes", "heures", "heures_prevues", "temps_compose", "note",
    "note_obtenue", "note_visee", "taux", "pourcent", "pourcentage", "rang", "etage", "places",
    "chambres", "pax", "score", "code_postal", "cp",
};

constexpr std::string_view kLargeNumberKeyWords[] = {
    "kilometr", "compteur", "annee", "surface", "superficie", "montant", "prix", "cout", "valeur",
    "budget", "solde", "reste", "verse", "attendu", "salaire", "loyer", "taxe",
};

constexpr std::string_view kCodeKeys[] = {"code", "ref", "reference", "numero", "num", "matricule"};

constexpr std::string_view kPersonKeyWords[] = {
    "nom_complet", "nom_prenom", "client_nom", "patient_nom", "conducteur_nom", "nom_patient",
    "nom_client", "nom_fidele", "nom_organisme", "nom_structure", "signataire_nom", "chauffeur",
    "beneficiaire", "employe", "salarie", "fidele", "responsable", "prescripteur", "enseignant",
    "designation", "intitule", "libelle", "motif", "sujet", "theme", "objet", "formation", "matiere",
    "medicament", "article", "prestation", "evenement", "email", "courriel",
};

constexpr std::string_view kPlaceKeyWords[] = {
    "adresse", "rue", "avenue", "boulevard", "voie", "lieu", "emplacement", "etablissement",
    "universite", "centre", "organisme", "prestataire", "fournisseur", "grossiste", "bailleur",
    "compagnie", "hotel", "destination", "consulat", "departement", "ministere",
    "classe_therapeutique", "categorie", "rubrique", "poste", "volet", "bloc", "service", "guichet",
    "chapitre", "procedure", "itineraire", "trajet", "bien", "logement", "immeuble", "fonction",
    "signataire_fonction", "mutuelle", "entite",
};

// 'mode_' and 'type_' carry their underscore, so a key of just 'mode' does not match them.
constexpr std::string_view kShortIdentifierKeyWords[] = {
    "ville", "commune", "localite", "quartier", "cellule", "pays", "zone", "telephone", "tel",
    "whatsapp", "date", "statut", "etat", "mode_", "sens", "type_", "session", "serie", "niveau",
    "salle", "amphi", "rayon", "creneau", "plaque", "immatriculation", "lot", "code", "ref",
    "reference", "numero", "num", "matricule", "civilite", "sexe", "genre", "pin", "identifiant",
    "kilometr", "surface", "superficie",
};

constexpr std::string_view kShortIdentifierLabelWords[] = {
    "ville", "commune", "localite", "téléphone", "telephone",
};

bool is_code_key(std::string_view key) {
    return std::any_of(std::begin(kCodeKeys), std::end(kCodeKeys), [&](std::string_view code) {
        // A code word matches exactly or followed by '_': 'num_designation' and
        // 'reference_fournisseur' match, 'codex_fournisseur' does not.
        return key == code || (key.size() > code.size() && key.substr(0, code.size()) == code &&
                               key[code.size()] == '_');
    });
}

bool is_small_number_key(std::string_view key) {
    return equals_any(key, kSmallNumberKeys) || is_prefix_then_word_chars(key, "nb_") ||
           is_prefix_then_word_chars(key, "nombre_");
}

std::size_t longest_option(const FieldDefinition& field) {
    std::size_t longest = 0;
    for (const auto& option : field.options) longest = std::max(longest, character_count(option));
    return longest;
}

}  // namespace

std::string_view width_profile_name(WidthProfile profile) {
    switch (profile) {
        case WidthProfile::PleineLargeur: return "pleine_largeur";
        case WidthProfile::Etendu: return "etendu";
        case WidthProfile::Genereux: return "genereux";
        case WidthProfile::Modere: return "modere";
        case WidthProfile::Compact: return "compact";
    }
    // Reached only for a value outside the five enumerators.
    return "genereux";
}

int base_weight(WidthProfile profile) {
    switch (profile) {
        case WidthProfile::PleineLargeur: return 100;
        case WidthProfile::Etendu: return 40;
        case WidthProfile::Genereux: return 30;
        case WidthProfile::Modere: return 20;
        case WidthProfile::Compact: return 10;
    }
    return 30;
}

WidthProfile width_profile(const FieldDefinition& field) {
    const std::string key = lower_text(field.cle);
    const std::string label = lower_text(field.libelle);
    const FieldType type = field.type;
    const bool is_number = type == FieldType::Entier || type == FieldType::Decimal;

    // Keys are lowered first, so 'OBSERVATION_CHEF' matches 'observation' here, whatever the type.
    if (type == FieldType::Textarea || contains_any(key, kLongTextKeyWords)) {
        return WidthProfile::PleineLargeur;
    }
    // A small-number key wins over any type: 'QUANTITE' of type Montant is compact.
    if (is_small_number_key(key) || has_label_word(label, "age")) return WidthProfile::Compact;
    // Numbers with a large-number key word fall through: 'surface_m2' reaches the short-identifier
    // rule and 'prix_achat' the default.
    if (is_number && !contains_any(key, kLargeNumberKeyWords)) return WidthProfile::Compact;
    // These types are moderate before any person or place key is looked at, so 'client_nom' of
    // type Montant is moderate.
    if (type == FieldType::Date || type == FieldType::Montant || type == FieldType::Calcule ||
        type == FieldType::Statut) {
        return WidthProfile::Modere;
    }
    if (is_code_key(key) || type == FieldType::Reference) return WidthProfile::Modere;
    if (type == FieldType::Select) {
        // An option of 25 characters makes a select generous, one of 24 does not; with no option
        // the longest is 0.
        const bool wide = longest_option(field) > 24 || contains_any(key, kPlaceKeyWords);
        return wide ? WidthProfile::Genereux : WidthProfile::Modere;
    }
    if (contains_any(key, kPersonKeyWords) || has_label_word(label, "nom complet")) {
        return WidthProfile::Etendu;
    }
    // Coming after the person rule and before short identifiers, 'hotel_ville' is generous through
    // 'hotel' and never reaches 'ville'.
    if (contains_any(key, kPlaceKeyWords) || has_label_word(label, "adresse")) return WidthProfile::Genereux;
    if (contains_any(key, kShortIdentifierKeyWords) ||
        has_any_label_word(label, kShortIdentifierLabelWords)) {
        return WidthProfile::Modere;
    }
    // 'annee_construction', a large number matching no later table, is moderate only through
    // court.
    if (field.court) return WidthProfile::Modere;
    return WidthProfile::Genereux;
}

}  // namespace bativa::core
