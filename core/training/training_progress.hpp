#pragma once
// What the training screen shows for one learner: the title, the progress line, one
// card per module (count of training records, note, badge, whether its certificate is
// open) and whether the diploma is earned.
#include <string>
#include <vector>

#include "util/json.hpp"

namespace bativa::core {

struct ModuleProgress {
    std::string module_id;
    std::string nom;
    std::string ligne;    // "Exercice guidé sur « … » · Fiches d'entraînement créées : n · Note : …"
    std::string badge;    // "Réussi", "À commencer" or "À reprendre"
    std::string couleur;  // "vert" for "Réussi", else "orange"
    bool reussi = false;
};

struct TrainingProgress {
    std::string titre;
    std::string ligne;
    std::vector<ModuleProgress> modules;  // catalogue order
    int reussis = 0;
    bool diplome = false;  // every module passed
};

// `results`: rows of the `formation` table (other learners' rows are ignored);
// `counts`: module id → number of training records of its table (missing: 0).
TrainingProgress training_progress(const std::string& learner, const Json& results, const Json& counts);

// The stored row of `learner` for `module_id` in `results`, or null.
Json learner_result(const std::string& learner, const std::string& module_id, const Json& results);

}  // namespace bativa::core
