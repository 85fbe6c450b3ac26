/*
 * Tests for building and grading a module's quiz. They check the questions each catalogue module
 * produces and the fallbacks when a definition has no required fields or no documents. They also
 * cover how successive attempts fold into one stored row, the refusal of incomplete or
 * out-of-range answers, and the certificate reference format. The grading test feeds each returned
 * row back in as `previous`, so its attempts must stay in their order.
 */
#include "training/quiz.hpp"

#include <gtest/gtest.h>

namespace bativa::core {
namespace {

// Option indices that grade 20/20 on module 3, as the grading test shows; the reference test only
// needs its attempts accepted, which every five-answer set in 0..2 is.
const QuizAnswers kAllCorrect = {0, 1, 1, 0, 1};

// The three answers that change with the module come from its definition.
TEST(Quiz, AnswersOfEachModuleComeFromItsDefinition) {
    // For each module, the expected text of the correct option of questions 1 to 3, in the
    // catalogue's own wording.
    struct Case {
        const char* module;
        const char* objet;
        const char* field;
        const char* document;
    };
    const Case cases[] = {
        {"module1", "Chantier maçonnerie", "Code chantier", "Fiche de suivi chantier A4"},
        {"module2", "Devis / Reçu chantier", "N° devis / reçu", "Devis détaillé de maçonnerie A4"},
        {"module3", "Bon matériaux", "N° bon matériaux", "Bon de commande matériaux A4"},
        {"module4", "Fiche ouvrier / paie", "Réf. pointage", "Feuille de pointage et paie équipe A4"},
        {"module5", "Opération / Matériel", "Réf. caisse", "Journal de caisse et outillage A4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.module);
        const ModuleDefinition& module = module_by_id(c.module);
        // The fixture above must stay in step with the catalogue itself.
        EXPECT_EQ(module.objet_central, c.objet);
        const Quiz quiz = build_quiz(module);
        ASSERT_EQ(quiz.questions.size(), 5u);
        EXPECT_EQ(quiz.titre, "Évaluation vérifiée — " + module.nom + " (notée sur 20)");
        EXPECT_EQ(quiz.questions[0].enonce, "Quel objet métier principal gère le module « " + module.nom + " » ?");
        // Reads the option at `correcte`, so the test holds wherever build_quiz places the right
        // answer among the three.
        const auto correct = [&](int q) { return quiz.questions[q].options[quiz.questions[q].correcte]; };
        EXPECT_EQ(correct(0), c.objet);
        EXPECT_EQ(correct(1), c.field);
        EXPECT_EQ(correct(2), c.document);
        EXPECT_EQ(correct(3), "Dans un espace d'entraînement isolé qui ne modifie jamais les données réelles");
        EXPECT_EQ(correct(4),
                  "Imprimer une Fiche vierge depuis la liste puis reporter sans doublon dans l'application");
        // Some distractors are fixed and sit at the same position for every module.
        EXPECT_EQ(quiz.questions[1].options[0], "Clé API distante");
        EXPECT_EQ(quiz.questions[2].options[2], "Une page web externe");
    }
}

// With no required field, question 2 takes the first field's label; with no fields at all it takes
// "Référence". With no documents, question 3 uses a generated "Document {nom} A4".
TEST(Quiz, FallbacksWithoutRequiredFieldsOrDocuments) {
    ModuleDefinition module = module_by_id("module1");
    for (FieldDefinition& field : module.champs) field.obligatoire = false;
    module.documents.clear();
    Quiz quiz = build_quiz(module);
    EXPECT_EQ(quiz.questions[1].options[1], module.champs.front().libelle);
    EXPECT_EQ(quiz.questions[2].options[1], "Document " + module.nom + " A4");
    module.champs.clear();
    quiz = build_quiz(module);
    EXPECT_EQ(quiz.questions[1].options[1], "Référence");
}

// One attempt: its answers, date and milliseconds, then what the returned grade and stored row
// must hold.
struct Attempt {
    QuizAnswers answers;
    std::string today;
    std::int64_t ms;
    // Expected
    int score;
    int correct;
    double note;
    const char* etat;
    const char* passed_on;  // "" when absent
    const char* message;
};

// Successive attempts of one learner on module 3, each folded into the row the previous
// one stored.
TEST(Quiz, GradingKeepsTheBestNoteAndTheFirstPass) {
    const ModuleDefinition& module = module_by_id("module3");
    // The note and state only improve. The third attempt scores 8 (2 correct × 4 points, under
    // 14), yet the row keeps note 16 and "reussi". The pass dates stay on the first pass even
    // after the later 20/20.
    const Attempt attempts[] = {
        {{0, 0, 0, 0, 2}, "01/03/2026", 1700000000417, 8, 2, 8, "en_cours", "",
         "Note obtenue : 8/20 (2/5). Le seuil requis est de 14/20 — relisez le guide et réessayez."},
        {{0, 1, 1, 0, 0}, "02/03/2026", 1700000009999, 16, 4, 16, "reussi", "02/03/2026",
         "Évaluation réussie pour « Matériaux et approvisionnements » : 16/20 (4/5 bonnes réponses). Certificat officiel "
         "débloqué !"},
        {{0, 0, 0, 0, 2}, "03/03/2026", 1700000005555, 8, 2, 16, "reussi", "02/03/2026",
         "Note obtenue : 8/20 (2/5). Le seuil requis est de 14/20 — relisez le guide et réessayez."},
        {kAllCorrect, "04/03/2026", 1700000001234, 20, 5, 20, "reussi", "02/03/2026",
         "Évaluation réussie pour « Matériaux et approvisionnements » : 20/20 (5/5 bonnes réponses). Certificat officiel "
         "débloqué !"},
    };
    ASSERT_EQ(module.nom, "Matériaux et approvisionnements");
    // Null stands for a learner with no stored row yet; each loop ends by storing the returned row
    // as the next `previous`.
    Json stored = nullptr;
    for (const Attempt& a : attempts) {
        SCOPED_TRACE(a.today);
        auto graded = grade_quiz(module, a.answers, stored, "Awa Mbemba", a.today, a.ms);
        ASSERT_TRUE(graded) << graded.error();
        EXPECT_EQ(graded->score, a.score);
        EXPECT_EQ(graded->correctes, a.correct);
        EXPECT_EQ(graded->message, a.message);
        const Json& row = graded->resultat;
        EXPECT_EQ(row["id"], "Awa Mbemba::module3");
        EXPECT_EQ(row["apprenant_id"], "Awa Mbemba");
        EXPECT_EQ(row["module_id"], "module3");
        EXPECT_EQ(row["note"].get<double>(), a.note);
        EXPECT_EQ(row["etat"], a.etat);
        // The reference is made at the first grading, from its milliseconds, and kept.
        EXPECT_EQ(row["reference"], "CERT-BTV-MODULE3-0417");
        // Before the first pass the date keys are absent or empty, which the "" default lets the
        // test compare.
        EXPECT_EQ(row.value("date_reussite", ""), a.passed_on);
        EXPECT_EQ(row.value("date_delivrance", ""), a.passed_on);
        stored = row;
    }
}

TEST(Quiz, IncompleteOrInvalidAnswersAreRefused) {
    const std::string refusal = "Répondez à l'ensemble des 5 questions avant de valider votre évaluation.";
    // Every case gets the same refusal: no answers, four answers, one missing answer, indices 3
    // and -1 outside 0..2, and six answers.
    const QuizAnswers cases[] = {
        {},
        {0, 1, 1, 0},
        {0, 1, std::nullopt, 0, 1},
        {0, 1, 3, 0, 1},
        {0, 1, -1, 0, 1},
        {0, 1, 1, 0, 1, 0},
    };
    for (const QuizAnswers& answers : cases) {
        // A null `previous` shows that the refusal comes before any stored row is read.
        auto graded = grade_quiz(module_by_id("module1"), answers, nullptr, "A", "01/01/2026", 1);
        EXPECT_FALSE(graded);
        EXPECT_EQ(graded.error(), refusal);
    }
}

// The suffix is not padded: 42 has fewer than four digits and gives "42", while 1765700000000
// gives "0000".
TEST(Quiz, ReferenceUsesTheModuleIdInCapitalsAndFourDigits) {
    struct Case {
        const char* module;
        std::int64_t ms;
        const char* reference;
    };
    const Case cases[] = {
        {"module1", 1765700000000, "CERT-BTV-MODULE1-0000"},
        {"module5", 1765700004321, "CERT-BTV-MODULE5-4321"},
        {"module2", 42, "CERT-BTV-MODULE2-42"},
    };
    for (const Case& c : cases) {
        auto graded = grade_quiz(module_by_id(c.module), kAllCorrect, nullptr, "A", "01/01/2026", c.ms);
        ASSERT_TRUE(graded);
        EXPECT_EQ(graded->resultat["reference"], c.reference);
    }
}

}  // namespace
}  // namespace bativa::core
