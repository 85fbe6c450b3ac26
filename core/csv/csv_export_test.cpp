/*
 * Tests csv_cell's quoting and number text. It also tests whole files for fixed modules: the byte
 * order mark, the label header, CRLF between lines, empty cells for missing fields, and the file
 * name from module id and date.
 */
#include <gtest/gtest.h>

#include "csv/csv_file.hpp"

namespace bativa::core {
namespace {

TEST(CsvCell, WritesPlainNumbersAndQuotesOnlyWhatNeedsIt) {
    const struct {
        Json value;
        const char* cell;
    } cases[] = {
        {"Ciment; 50 kg", "\"Ciment; 50 kg\""},
        {"dit \"vite\"", "\"dit \"\"vite\"\"\""},
        {"ligne 1\nligne 2", "\"ligne 1\nligne 2\""},
        {"retour\r", "\"retour\r\""},
        {"Sable, gravier", "Sable, gravier"},
        {"Élévation parpaings", "Élévation parpaings"},
        {135.5, "135.5"},
        {3800000, "3800000"},
        {-0.25, "-0.25"},
        {1e21, "1000000000000000000000"},
        {1.5e-7, "0.00000015"},
        {nullptr, ""},
        {"", ""},
        {true, "true"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.dump());
        EXPECT_EQ(csv_cell(c.value), c.cell);
    }
}

TEST(CsvFile, StartsWithTheByteOrderMarkAndSeparatesLinesWithCrLf) {
    // Keys outside the module's fields (id, op_uuid, est_exemple) are not written. The second and
    // third records leave most fields missing.
    const ModuleDefinition& materials = module_by_id("module3");
    const Json records = Json::array({
        {{"id", "a1"}, {"op_uuid", "o1"}, {"reference_bon", "MAT-2026-0001"}, {"materiau", "Ciment 50 kg"},
         {"quantite", 40}, {"prix_unitaire", 5500}, {"montant_total", 220000}, {"est_exemple", true}},
        {{"reference_bon", "MAT-2026-0002"}, {"fournisseur", "Quincaillerie; Bacongo"}},
        {{"reference_bon", "MAT-2026-0003"}, {"observations", "Deux sacs \"percés\""}},
    });
    const std::string bytes = csv_file_bytes(materials, records);
    ASSERT_TRUE(bytes.starts_with("\xEF\xBB\xBF"));
    // substr(3) skips the byte order mark. The 12 columns give 11 semicolons per line, and no CRLF
    // follows the last line.
    EXPECT_EQ(bytes.substr(3),
              "N° bon matériaux;Date livraison;Code chantier;Matériau livré;Fournisseur;Quantité livrée;"
              "Prix unitaire;Coût matériaux;Montant réglé;Reste fournisseur;Statut livraison;Qualité et casse\r\n"
              "MAT-2026-0001;;;Ciment 50 kg;;40;5500;220000;;;;\r\n"
              "MAT-2026-0002;;;;\"Quincaillerie; Bacongo\";;;;;;;\r\n"
              "MAT-2026-0003;;;;;;;;;;;\"Deux sacs \"\"percés\"\"\"");
}

TEST(CsvFile, WritesOnlyTheHeaderForNoRecords) {
    const std::string text = csv_text(module_by_id("module1"), Json::array());
    // With no records there is no line break at all, only the header.
    EXPECT_EQ(text.find('\n'), std::string::npos);
    EXPECT_TRUE(text.starts_with("Code chantier;Nom du client;"));
}

TEST(CsvFile, IsNamedAfterTheModuleAndTodaysDate) {
    // 28 November 2026 becomes "28-11-2026", and single-digit days and months are zero-padded
    // ("05-01-2027").
    EXPECT_EQ(csv_file_name(module_by_id("module3"), Clock{2026, 11, 28, 0}), "module3-28-11-2026.csv");
    EXPECT_EQ(csv_file_name(module_by_id("module1"), Clock{2027, 1, 5, 0}), "module1-05-01-2027.csv");
}

}  // namespace
}  // namespace bativa::core
