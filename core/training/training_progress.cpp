/*
 * Builds the training screen of one learner. For each catalogue module it looks up that learner's
 * stored row, turns its note and the module's record count into a card, and counts the passes. The
 * diploma flag comes from that count. learner_result is also used by the diploma check of the
 * title code.
 */
#include "training/training_progress.hpp"

#include "catalogue/catalogue.hpp"
#include "training/quiz.hpp"
#include "util/value.hpp"

namespace bativa::core {

// Linear scan that returns the first row whose apprenant_id and module_id texts both match.
// Non-object rows are skipped; a non-array `results` or no match gives null.
Json learner_result(const std::string& learner, const std::string& module_id, const Json& results) {
    if (!results.is_array()) return nullptr;
    for (const Json& row : results) {
        if (!row.is_object()) continue;
        if (value_text(row.value("apprenant_id", Json())) == learner &&
            value_text(row.value("module_id", Json())) == module_id)
            return row;
    }
    return nullptr;
}

TrainingProgress training_progress(const std::string& learner, const Json& results, const Json& counts) {
    TrainingProgress progress;
    progress.titre = "Formation officielle — " + product_configuration().nom;
    for (const ModuleDefinition& module : catalogue()) {
        const Json row = learner_result(learner, module.id, results);
        // A note counts only when the key is present and reads as a number; otherwise the card
        // shows "À évaluer".
        const bool noted = row.is_object() && row.contains("note") && js_number(row["note"]).has_value();
        const double note = noted ? number_or_zero(row["note"]) : 0;
        // A missing or non-object `counts`, or a module absent from it, prints 0.
        const double count = counts.is_object() && counts.contains(module.id) ? number_or_zero(counts[module.id]) : 0;

        ModuleProgress card;
        card.module_id = module.id;
        card.nom = module.nom;
        // A pass needs a note of at least kPassMark: 14 passes, 13 does not.
        card.reussi = noted && note >= kPassMark;
        card.ligne = "Exercice guidé sur « " + module.objet_central + " » · Fiches d'entraînement créées : " +
                     js_number_text(count) + " · Note : " + (noted ? js_number_text(note) + "/20" : "À évaluer");
        // A note below the mark, even 0, gives "À reprendre"; "À commencer" is only for a module
        // never noted.
        card.badge = card.reussi ? "Réussi" : noted ? "À reprendre" : "À commencer";
        card.couleur = card.reussi ? "vert" : "orange";
        if (card.reussi) ++progress.reussis;
        progress.modules.push_back(std::move(card));
    }
    // The diploma needs every card passed, so the catalogue's size sets how many passes are
    // required.
    progress.diplome = progress.reussis == static_cast<int>(progress.modules.size());
    progress.ligne = "Apprenant : " + learner + " · Progression : " + std::to_string(progress.reussis) +
                     " module(s) réussi(s) sur " + std::to_string(progress.modules.size()) +
                     " (seuil de réussite : " + std::to_string(kPassMark) + "/20).";
    return progress;
}

}  // namespace bativa::core
