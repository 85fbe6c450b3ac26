/*
 * Reads and writes the per-type page orientation preference, a JSON object of five orientation
 * words, and converts single words to and from pdf::PageOrientation.
 */
#include "documents/orientation_preference.hpp"

#include <string>

namespace bativa::core {
namespace {

// Only the exact strings "portrait" and "landscape" change the member; a missing key, another
// type, another casing or another word leaves the default in place.
void read_member(const Json& stored, const char* key, pdf::PageOrientation& member) {
    const auto found = stored.find(key);
    if (found == stored.end() || !found->is_string()) return;
    const std::string& word = found->get_ref<const std::string&>();
    if (word == "portrait") member = pdf::PageOrientation::Portrait;
    else if (word == "landscape") member = pdf::PageOrientation::Landscape;
}

}  // namespace

OrientationPreference orientation_preference_from_text(std::string_view stored) {
    OrientationPreference preference;
    // Parsing without exceptions turns malformed text into a value that is not an object, so it
    // falls back to the defaults instead of throwing.
    const Json parsed = Json::parse(stored, nullptr, false);
    if (!parsed.is_object()) return preference;
    read_member(parsed, "fiche", preference.fiche);
    read_member(parsed, "liste", preference.liste);
    read_member(parsed, "vierge", preference.vierge);
    read_member(parsed, "contrat", preference.contrat);
    read_member(parsed, "derniere", preference.derniere);
    return preference;
}

// Writes all five members, so its output read back through orientation_preference_from_text gives
// the same preference.
Json orientation_preference_json(const OrientationPreference& preference) {
    return Json{{"fiche", orientation_word(preference.fiche)},
                {"liste", orientation_word(preference.liste)},
                {"vierge", orientation_word(preference.vierge)},
                {"contrat", orientation_word(preference.contrat)},
                {"derniere", orientation_word(preference.derniere)}};
}

// Unlike read_member, an unknown word does not keep a default here: everything except "landscape"
// gives portrait.
pdf::PageOrientation orientation_from_word(std::string_view word) {
    return word == "landscape" ? pdf::PageOrientation::Landscape : pdf::PageOrientation::Portrait;
}

const char* orientation_word(pdf::PageOrientation orientation) {
    return orientation == pdf::PageOrientation::Landscape ? "landscape" : "portrait";
}

}  // namespace bativa::core
