/*
 * Checks the facts and preview view of the certificate and the diploma, and the round trip of a
 * view back into facts. Also checks the refusals before a title is earned, and that the painted
 * PDF is one valid A4 portrait page whose extracted text holds the facts. The PDF test relies on
 * the qpdf, pdftotext and pdfinfo tools.
 */
#include "training/training_title.hpp"

#include <gtest/gtest.h>

#include "pdf/pdf_test_tools.hpp"

namespace bativa::core {
namespace {

namespace tools = pdf::test_tools;

// A stored row passing module 1 with 16; its reference and dates are what the certificate must
// carry unchanged.
const Json kPassedRow = {{"id", "Awa Mbemba::module1"}, {"apprenant_id", "Awa Mbemba"}, {"module_id", "module1"},
                         {"etat", "reussi"}, {"note", 16}, {"date_reussite", "02/03/2026"},
                         {"date_delivrance", "02/03/2026"}, {"reference", "CERT-BTV-MODULE1-0417"}};

// One row per catalogue module at 16 for a single learner. No reference is needed, because the
// diploma makes its own.
Json all_passed(const char* learner) {
    Json rows = Json::array();
    for (const char* module : {"module1", "module2", "module3", "module4", "module5"})
        rows.push_back({{"apprenant_id", learner}, {"module_id", module}, {"note", 16}});
    return rows;
}

TEST(TrainingTitle, CertificateCarriesTheStoredResult) {
    auto facts = certificate_facts("Awa Mbemba", "module1", kPassedRow);
    ASSERT_TRUE(facts) << facts.error();
    const Json view = title_view(*facts);
    EXPECT_EQ(view["titreDialogue"], "Certificat de réussite KOLVAR");
    EXPECT_EQ(view["intitule"], "CERTIFICAT OFFICIEL DE RÉUSSITE DE MODULE");
    EXPECT_EQ(view["lignesEntete"],
              Json::array({"Réf. : CERT-BTV-MODULE1-0417", "Réussite : 02/03/2026", "Délivré le : 02/03/2026"}));
    EXPECT_EQ(view["phrase"], "KOLVAR certifie que Awa Mbemba a réussi le module « Chantiers et clients » de KOLVAR "
                              "Bativa avec la note vérifiée de 16/20.");
    EXPECT_EQ(view["faitA"], "Fait à Brazzaville, le 02/03/2026");
    EXPECT_EQ(view["pour"], "POUR KOLVAR");
    EXPECT_EQ(view["contact"], "Assistance WhatsApp : +242 06 500 47 82");
    EXPECT_EQ(view["nomFichier"], "Certificat-KOLVAR-CERT-BTV-MODULE1-0417.pdf");
    // The view comes back from the page to draw the PDF: the same facts.
    auto again = facts_from_view(view);
    ASSERT_TRUE(again);
    // Comparing the whole rebuilt view checks every read-back fact and every derived text at once.
    EXPECT_EQ(title_view(*again), view);
}

TEST(TrainingTitle, RefusedUntilEarned) {
    Json failed = kPassedRow;
    // 12 is under the mark of 14, so the certificate is refused even though the row keeps its
    // reference.
    failed["note"] = 12;
    EXPECT_FALSE(certificate_facts("Awa Mbemba", "module1", failed));
    EXPECT_FALSE(certificate_facts("Awa Mbemba", "module1", nullptr));
    Json four = all_passed("Awa");
    // Drops the module 5 row, leaving four passes.
    four.erase(four.size() - 1);
    auto refused = diploma_facts("Awa", four, "05/03/2026", 1);
    EXPECT_FALSE(refused);
    EXPECT_EQ(refused.error(), "Diplôme indisponible : les 5 modules doivent être réussis.");
    // Five passes of another learner open no diploma for this one.
    EXPECT_FALSE(diploma_facts("Paul", all_passed("Awa"), "05/03/2026", 1));
    EXPECT_FALSE(facts_from_view(Json::object()));
    // A diploma view without a reference is refused.
    EXPECT_FALSE(facts_from_view({{"genre", "diplome"}, {"apprenant", "Awa"}}));
}

TEST(TrainingTitle, DiplomaIsDatedTodayWithANewReference) {
    // The milliseconds end in 8123, which becomes the reference suffix.
    auto facts = diploma_facts("Awa", all_passed("Awa"), "05/03/2026", 1765700008123);
    ASSERT_TRUE(facts) << facts.error();
    const Json view = title_view(*facts);
    EXPECT_EQ(view["reference"], "DIPL-BTV-8123");
    EXPECT_EQ(view["dateReussite"], "05/03/2026");
    EXPECT_EQ(view["dateDelivrance"], "05/03/2026");
    EXPECT_EQ(view["titreDialogue"], "Diplôme officiel KOLVAR");
    EXPECT_EQ(view["intitule"], "DIPLÔME OFFICIEL KOLVAR DE FIN DE FORMATION");
    EXPECT_EQ(view["phrase"], "KOLVAR certifie que Awa a réussi l'intégralité des 5 modules de formation à "
                              "l'utilisation de KOLVAR Bativa.");
    EXPECT_EQ(view["nomFichier"], "Diplome-KOLVAR-DIPL-BTV-8123.pdf");
}

// The PDF is one valid A4 portrait page whose text holds the facts.
TEST(TrainingTitle, PdfShowsTheLearnerModuleNoteAndReference) {
    BATIVA_REQUIRE_TOOL("qpdf");
    BATIVA_REQUIRE_TOOL("pdftotext");
    BATIVA_REQUIRE_TOOL("pdfinfo");
    struct Case {
        TitleFacts facts;
        std::vector<std::string> present;
    };
    const Case cases[] = {
        {*certificate_facts("Awa Mbemba", "module1", kPassedRow),
         {"CERTIFICAT OFFICIEL DE RÉUSSITE DE MODULE", "Awa Mbemba", "Chantiers et clients — Note 16/20",
          "Réf. : CERT-BTV-MODULE1-0417", "Réussite : 02/03/2026", "Délivré le : 02/03/2026",
          "(seuil requis : 14/20).", "Application métier", "KOLVAR Bativa (v1.0.1)",
          "02/03/2026 / 02/03/2026", "Fait à Brazzaville, le 02/03/2026", "POUR KOLVAR",
          "Réf. CERT-BTV-MODULE1-0417 · Page 1 / 1", "Décerné à"}},
        {*diploma_facts("Awa", all_passed("Awa"), "05/03/2026", 1765700008123),
         {"DIPLÔME OFFICIEL KOLVAR DE FIN DE FORMATION", "Parcours validé", "Intégralité des 5 modules métier",
          "Réf. DIPL-BTV-8123 · Page 1 / 1", "l'application métier KOLVAR Bativa (v1.0.1)."}},
    };
    for (const Case& c : cases) {
        const auto file = tools::save_pdf(render_title_pdf(c.facts));
        // A status of 0 means qpdf found the file's structure sound.
        EXPECT_EQ(tools::qpdf_check(file->path).status, 0);
        const std::string info = tools::run("pdfinfo '" + file->path + "'").output;
        // pdfinfo pads the field with spaces, so the exact text pins a count of exactly one page.
        EXPECT_NE(info.find("Pages:           1\n"), std::string::npos) << info;
        // 595.28 × 841.89 points is the A4 page in portrait.
        EXPECT_NE(info.find("595.28 x 841.89"), std::string::npos) << info;
        // Without -layout the wrapped sentence reads as running text.
        const std::string text = tools::run("pdftotext -enc UTF-8 '" + file->path + "' -").output;
        // The search is on plain substrings, so each expected part must appear whole in the
        // extracted text.
        for (const std::string& part : c.present) EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
    }
}

}  // namespace
}  // namespace bativa::core
