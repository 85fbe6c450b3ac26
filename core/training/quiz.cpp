/*
 * Builds a fixed five-question quiz from a module definition and grades a learner's answers into a
 * result row and a message. grade_quiz rebuilds the quiz to read the correct indexes, so grading
 * always follows build_quiz. The row keeps the learner's best note and any pass dates or
 * certificate reference already stored.
 */
#include "training/quiz.hpp"

#include <algorithm>
#include <cctype>

#include "catalogue/catalogue.hpp"
#include "util/value.hpp"

namespace bativa::core {
namespace {

// The label of the first required field, else of the first field, else "Référence".
std::string form_field_label(const ModuleDefinition& module) {
    // The first field marked `obligatoire` wins even when it is not the first field.
    const auto required = std::find_if(module.champs.begin(), module.champs.end(),
                                       [](const FieldDefinition& field) { return field.obligatoire; });
    if (required != module.champs.end()) return required->libelle;
    if (!module.champs.empty()) return module.champs.front().libelle;
    return "Référence";
}

std::string document_name(const ModuleDefinition& module) {
    // Without documents, a module named "Devis" gives "Document Devis A4".
    if (!module.documents.empty()) return module.documents.front().nom;
    return "Document " + module.nom + " A4";
}

std::string upper_ascii(std::string text) {
    // Works byte by byte. The unsigned char cast keeps bytes above 127 a valid argument for
    // toupper.
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

Quiz build_quiz(const ModuleDefinition& module) {
    const std::string named = "« " + module.nom + " »";
    Quiz quiz;
    quiz.titre = "Évaluation vérifiée — " + module.nom + " (notée sur 20)";
    // The correct indexes are 0, 1, 1, 0, 1, so the right answer is never the third choice.
    quiz.questions = {
        {"Quel objet métier principal gère le module " + named + " ?",
         {module.objet_central, "Un compte cloud distant", "Un réglage d'imprimante système"},
         0},
        {"Lequel de ces champs appartient au formulaire du module " + named + " ?",
         {"Clé API distante", form_field_label(module), "Mot de passe serveur"},
         1},
        {"Quel document officiel ce module permet-il d'éditer ?",
         {"Aucun document", document_name(module), "Une page web externe"},
         1},
        {"Où sont enregistrées vos données saisies en mode formation ?",
         {"Dans un espace d'entraînement isolé qui ne modifie jamais les données réelles",
          "Elles remplacent définitivement les données réelles de l'entreprise",
          "Sur un serveur externe sur Internet"},
         0},
        {"Comment utiliser l'application sur le terrain en cas de coupure ou de saisie papier ?",
         {"Attendre une connexion Internet obligatoire",
          "Imprimer une Fiche vierge depuis la liste puis reporter sans doublon dans l'application",
          "Supprimer la base locale avant chaque saisie"},
         1},
    };
    return quiz;
}

std::string last_four_digits(std::int64_t epoch_ms) {
    // 1700000012345 gives "2345". A value of four characters or fewer, "-12" included, is returned
    // whole.
    const std::string millis = std::to_string(epoch_ms);
    return millis.size() > 4 ? millis.substr(millis.size() - 4) : millis;
}

pdf::Result<QuizGrade> grade_quiz(const ModuleDefinition& module, const QuizAnswers& answers, const Json& previous,
                                  const std::string& learner, const std::string& today, std::int64_t epoch_ms) {
    // Only answers in 0..2 count, so a missing answer or a value of 3 lowers `answered`.
    const auto answered = std::count_if(answers.begin(), answers.end(), [](const std::optional<int>& answer) {
        return answer.has_value() && *answer >= 0 && *answer <= 2;
    });
    // The list must have exactly kQuizQuestions entries and all of them must be valid before any
    // grading happens.
    if (answers.size() != kQuizQuestions || answered != kQuizQuestions)
        return pdf::Failure{"Répondez à l'ensemble des 5 questions avant de valider votre évaluation."};

    const Quiz quiz = build_quiz(module);
    QuizGrade grade;
    for (std::size_t i = 0; i < quiz.questions.size(); ++i)
        if (*answers[i] == quiz.questions[i].correcte) ++grade.correctes;
    grade.score = kPointsPerAnswer * grade.correctes;

    // A `previous` that is not an object is treated as empty, so a first attempt builds a fresh
    // row.
    const Json stored = previous.is_object() ? previous : Json::object();
    // Returns the stored text only when it is a string that is not blank after trim_js. Otherwise
    // it returns empty, so the caller fills in the default.
    auto kept_text = [&](const char* key) {
        const auto found = stored.find(key);
        return found != stored.end() && found->is_string() && !trim_js(found->get<std::string>()).empty()
                   ? found->get<std::string>()
                   : std::string();
    };
    const double old_note = stored.contains("note") ? number_or_zero(stored["note"]) : 0;
    // The best of the old note and this score is kept. An old note of 16 with a new score of 8
    // stays at 16, so a retake never lowers the note.
    const double note = std::max(old_note, static_cast<double>(grade.score));
    const bool passed = note >= kPassMark;

    // Copying `stored` keeps fields this code does not set. Learner "u-paul" and module "devis"
    // give the id "u-paul::devis".
    Json row = stored;
    row["id"] = learner + "::" + module.id;
    row["apprenant_id"] = learner;
    row["module_id"] = module.id;
    row["etat"] = passed ? "reussi" : "en_cours";
    row["note"] = json_number(note);
    // The dates are written only on a pass, and dates already stored are kept, so a later pass
    // does not move them.
    if (passed) {
        const std::string passed_on = kept_text("date_reussite");
        const std::string issued_on = kept_text("date_delivrance");
        row["date_reussite"] = passed_on.empty() ? today : passed_on;
        row["date_delivrance"] = issued_on.empty() ? today : issued_on;
    }
    const std::string reference = kept_text("reference");
    // A reference is made on every attempt, failed ones included, and is kept once stored. Module
    // "devis" at a time ending in 2345 gives "CERT-<prefixe_court>-DEVIS-2345".
    row["reference"] = reference.empty()
                           ? "CERT-" + product_configuration().prefixe_court + "-" + upper_ascii(module.id) + "-" +
                                 last_four_digits(epoch_ms)
                           : reference;
    grade.resultat = std::move(row);

    const std::string score = std::to_string(grade.score);
    const std::string correct = std::to_string(grade.correctes);
    // The message judges this attempt's score, not the kept note. A failing retake after an
    // earlier pass therefore shows the failure text while `etat` stays "reussi".
    grade.message = grade.score >= kPassMark
                        ? "Évaluation réussie pour « " + module.nom + " » : " + score + "/20 (" + correct +
                              "/5 bonnes réponses). Certificat officiel débloqué !"
                        : "Note obtenue : " + score + "/20 (" + correct + "/5). Le seuil requis est de " +
                              std::to_string(kPassMark) + "/20 — relisez le guide et réessayez.";
    return grade;
}

}  // namespace bativa::core
