#pragma once
// The graded quiz of a module and its grading: five questions of three options built
// from the module definition, 4 points per correct answer, a pass at 14 out of 20.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/catalogue.hpp"
#include "pdf/result.hpp"
#include "util/json.hpp"

namespace bativa::core {

inline constexpr int kQuizQuestions = 5;
inline constexpr int kPointsPerAnswer = 4;
inline constexpr int kPassMark = 14;  // out of 20

struct QuizQuestion {
    std::string enonce;
    std::array<std::string, 3> options;
    int correcte = 0;  // index of the correct option, 0..2
};

struct Quiz {
    std::string titre;  // "Évaluation vérifiée — {nom} (notée sur 20)"
    std::vector<QuizQuestion> questions;  // always kQuizQuestions
};

Quiz build_quiz(const ModuleDefinition& module);

// One learner's answer per question: the chosen option (0..2), or nothing.
using QuizAnswers = std::vector<std::optional<int>>;

struct QuizGrade {
    Json resultat;  // the training result row to store
    int score = 0;      // this attempt, 0..20
    int correctes = 0;  // this attempt, 0..5
    std::string message;
};

// Grades `answers` against the module's quiz and folds the score into `previous` (the
// stored row of that learner and module, or null): the best note is kept, the pass dates
// and the reference once set never change. Refused, with the French message, unless all
// five questions have an answer 0..2. `today` is JJ/MM/AAAA, `epoch_ms` the time of grading.
pdf::Result<QuizGrade> grade_quiz(const ModuleDefinition& module, const QuizAnswers& answers, const Json& previous,
                                  const std::string& learner, const std::string& today, std::int64_t epoch_ms);

// The last four digits of the milliseconds' decimal text (all of it when shorter).
std::string last_four_digits(std::int64_t epoch_ms);

}  // namespace bativa::core
