#include "api/command_groups.hpp"
#include "fields/date_rules.hpp"
#include "training/quiz.hpp"
#include "training/training_progress.hpp"
#include "training/training_title.hpp"
#include "util/base64.hpp"

namespace bativa::core {
namespace {

// The quiz of `module` as the form shows it: title, then per question its statement
// headed "Question n/5 — " and its three options (the correct one is not sent).
CommandAnswer quiz(const Json& arguments) {
    const Quiz built = build_quiz(module_by_id(text_argument(arguments, "module")));
    Json questions = Json::array();
    for (std::size_t i = 0; i < built.questions.size(); ++i) {
        const QuizQuestion& question = built.questions[i];
        questions.push_back({{"entete", "Question " + std::to_string(i + 1) + "/5 — " + question.enonce},
                             {"options", question.options}});
    }
    return CommandAnswer::success({{"titre", built.titre}, {"questions", questions}});
}

// Grades `reponses` (one option index or null per question) for `apprenant` and folds
// the score into `resultat` (the stored row, or null): {resultat, score, correctes, message}.
CommandAnswer grade(const Json& arguments) {
    QuizAnswers answers;
    if (const Json& given = json_argument(arguments, "reponses"); given.is_array()) {
        for (const Json& answer : given)
            answers.push_back(answer.is_number_integer() ? std::optional<int>(answer.get<int>()) : std::nullopt);
    }
    const Clock clock = clock_argument(arguments);
    auto graded = grade_quiz(module_by_id(text_argument(arguments, "module")), answers,
                             json_argument(arguments, "resultat"), text_argument(arguments, "apprenant"),
                             today_text(clock.year, clock.month, clock.day), clock.epoch_ms);
    if (!graded) return CommandAnswer::failure(graded.error());
    return CommandAnswer::success({{"resultat", graded->resultat},
                                   {"score", graded->score},
                                   {"correctes", graded->correctes},
                                   {"reussi", graded->score >= kPassMark},
                                   {"message", graded->message}});
}

// The training screen of `apprenant` from the `formation` rows (`resultats`) and the
// number of training records per module id (`comptes`).
CommandAnswer progress(const Json& arguments) {
    const TrainingProgress shown = training_progress(text_argument(arguments, "apprenant"),
                                                     json_argument(arguments, "resultats"),
                                                     json_argument(arguments, "comptes"));
    Json cards = Json::array();
    for (const ModuleProgress& card : shown.modules)
        cards.push_back({{"module", card.module_id}, {"nom", card.nom}, {"ligne", card.ligne},
                         {"badge", card.badge}, {"couleur", card.couleur}, {"reussi", card.reussi}});
    return CommandAnswer::success({{"titre", shown.titre}, {"ligne", shown.ligne}, {"modules", cards},
                                   {"reussis", shown.reussis}, {"diplome", shown.diplome}});
}

// The certificate (`genre` "certificat", with `module`) or the diploma of `apprenant`
// from the `formation` rows (`resultats`): the preview's texts and the PDF's file name.
CommandAnswer title(const Json& arguments) {
    const std::string learner = text_argument(arguments, "apprenant");
    const Json& results = json_argument(arguments, "resultats");
    if (text_argument(arguments, "genre") == "certificat") {
        const std::string module_id = text_argument(arguments, "module");
        auto facts = certificate_facts(learner, module_id, learner_result(learner, module_id, results));
        if (!facts) return CommandAnswer::failure(facts.error());
        return CommandAnswer::success(title_view(*facts));
    }
    const Clock clock = clock_argument(arguments);
    auto facts = diploma_facts(learner, results, today_text(clock.year, clock.month, clock.day), clock.epoch_ms);
    if (!facts) return CommandAnswer::failure(facts.error());
    return CommandAnswer::success(title_view(*facts));
}

// The PDF of a certificate or diploma shown by the preview (`titre`), as Base64.
CommandAnswer title_pdf(const Json& arguments) {
    auto facts = facts_from_view(json_argument(arguments, "titre"));
    if (!facts) return CommandAnswer::failure(facts.error());
    const std::vector<std::uint8_t> bytes = render_title_pdf(*facts);
    return CommandAnswer::success(
        base64_encode(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())));
}

}  // namespace

void add_training_commands(std::vector<CommandEntry>& entries) {
    entries.insert(entries.end(), {
        {"evaluation_formation", quiz},
        {"noter_evaluation", grade},
        {"progression_formation", progress},
        {"titre_formation", title},
        {"titre_formation_pdf_base64", title_pdf},
    });
}

}  // namespace bativa::core
