/*
 * Checks the cards, badges and progress line of one learner when the rows hold several learners.
 * Also checks that the diploma opens only when all five modules reach the pass mark, with 14
 * itself counting as a pass.
 */
#include "training/training_progress.hpp"

#include <gtest/gtest.h>

#include "catalogue/catalogue.hpp"

namespace bativa::core {
namespace {

// A minimal stored row: the keys training_progress reads, plus the id made as learner::module.
Json row(const char* learner, const char* module, double note) {
    return {{"id", std::string(learner) + "::" + module}, {"apprenant_id", learner}, {"module_id", module},
            {"note", note}};
}

TEST(TrainingProgress, CardsBadgesAndProgressLineOfOneLearner) {
    // Module 3 has note 0, which counts as noted, so its badge is "À reprendre". The module 4 row
    // belongs to another learner and is ignored for this one.
    const Json results = Json::array({row("Awa", "module1", 16), row("Awa", "module2", 8),
                                      row("Awa", "module3", 0), row("Paul", "module4", 20)});
    // Counts are given only for modules 1 and 4; the other cards print 0.
    const TrainingProgress shown = training_progress("Awa", results, {{"module1", 3}, {"module4", 1}});
    EXPECT_EQ(shown.titre, "Formation officielle — KOLVAR Bativa");
    EXPECT_EQ(shown.ligne,
              "Apprenant : Awa · Progression : 1 module(s) réussi(s) sur 5 (seuil de réussite : 14/20).");
    ASSERT_EQ(shown.modules.size(), 5u);
    struct Expected {
        const char* count_and_note;
        const char* badge;
        const char* colour;
        bool passed;
    };
    const Expected expected[] = {
        {"3 · Note : 16/20", "Réussi", "vert", true},
        {"0 · Note : 8/20", "À reprendre", "orange", false},
        {"0 · Note : 0/20", "À reprendre", "orange", false},
        {"1 · Note : À évaluer", "À commencer", "orange", false},  // Paul's pass is not Awa's
        {"0 · Note : À évaluer", "À commencer", "orange", false},
    };
    for (std::size_t i = 0; i < 5; ++i) {
        const ModuleProgress& card = shown.modules[i];
        const ModuleDefinition& module = catalogue()[i];
        EXPECT_EQ(card.nom, module.nom);
        EXPECT_EQ(card.ligne, "Exercice guidé sur « " + module.objet_central +
                                  " » · Fiches d'entraînement créées : " + expected[i].count_and_note);
        EXPECT_EQ(card.badge, expected[i].badge);
        EXPECT_EQ(card.couleur, expected[i].colour);
        EXPECT_EQ(card.reussi, expected[i].passed);
    }
    EXPECT_FALSE(shown.diplome);
}

TEST(TrainingProgress, DiplomaOnlyWhenAllFiveArePassed) {
    Json results = Json::array();
    // Four modules at exactly the pass mark of 14; the fifth is still missing, so there is no
    // diploma.
    for (const char* module : {"module1", "module2", "module3", "module4"}) results.push_back(row("Awa", module, 14));
    EXPECT_FALSE(training_progress("Awa", results, nullptr).diplome);
    // A fifth note of 13 is one point short and keeps the diploma closed; raising it to 14 opens
    // it.
    results.push_back(row("Awa", "module5", 13));
    EXPECT_FALSE(training_progress("Awa", results, nullptr).diplome);
    results.back()["note"] = 14;
    const TrainingProgress all = training_progress("Awa", results, nullptr);
    EXPECT_TRUE(all.diplome);
    EXPECT_EQ(all.reussis, 5);
    EXPECT_NE(all.ligne.find("5 module(s) réussi(s) sur 5"), std::string::npos);
}

}  // namespace
}  // namespace bativa::core
