/*
 * GoogleTest cases for the CSV import. Table-driven cases check the helpers: line splitting, cell
 * splitting, separator choice and number cleaning. Further cases run import_csv on catalogue
 * modules to check header matching, automatic codes and dates, reading in parts, refused files,
 * Windows-1252 decoding, folding of choice cells, and a round trip through csv_file_bytes. Every
 * import uses the same fixed clock, so the generated codes and dates can be written out as
 * expected values.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "csv/csv_file.hpp"

namespace bativa::core {
namespace {

// The expected codes (MAT-2026-0417, then MAT-2026-0418 for the next line) and the date 14/12/2026
// are those import_csv makes from this clock, one millisecond later per data line.
const Clock kClock{2026, 12, 14, 1765700000417};

std::vector<std::string> as_strings(const std::vector<std::string_view>& views) {
    // csv_lines returns views into the case text; copying them into strings lets EXPECT_EQ compare
    // whole vectors and print them on failure.
    return {views.begin(), views.end()};
}

TEST(CsvLines, SplitAtLineEndsOutsideQuotesAndDropBlankLines) {
    const struct {
        const char* name;
        std::string text;
        std::vector<std::string> lines;
    } cases[] = {
        {"byte order mark and CR LF", "\xEF\xBB\xBF" "a;b\r\n1;2\r\n", {"a;b", "1;2"}},
        {"LF alone", "a;b\n1;2", {"a;b", "1;2"}},
        {"blank lines dropped", "a;b\r\n\r\n   \r\n1;2\n\t\n", {"a;b", "1;2"}},
        {"quoted line break", "a;b\r\n1;\"l1\r\nl2\"\r\n3;4", {"a;b", "1;\"l1\r\nl2\"", "3;4"}},
        {"doubled quote keeps the cell open", "a\n\"x \"\"y\"\"\nz\"\nb", {"a", "\"x \"\"y\"\"\nz\"", "b"}},
        {"unclosed quote runs to the end", "a\n\"x\ny", {"a", "\"x\ny"}},
    };
    // In the doubled-quote case, each "" toggles the quote state twice, so the LF before z is
    // still inside quotes and the three pieces give three lines.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Names the failing case, since all cases share one EXPECT_EQ.
        EXPECT_EQ(as_strings(csv_lines(c.text)), c.lines);
    }
}

TEST(CsvCells, FollowQuotesSeparatorsAndTrimming) {
    const struct {
        const char* line;
        char separator;
        std::vector<std::string> cells;
    } cases[] = {
        {"a;b;c", ';', {"a", "b", "c"}},
        {"  a ; b  ;", ';', {"a", "b", ""}},
        {"\"x;y\";z", ';', {"x;y", "z"}},
        {"\"dit \"\"oui\"\"\";2", ';', {"dit \"oui\"", "2"}},
        {"ab\"c;d\"e;f", ';', {"abc;de", "f"}},
        {"\"  gardé  \"", ';', {"gardé"}},
        {"a,\"b,c\",d;e", ',', {"a", "b,c", "d;e"}},
        {"\"l1\nl2\";x", ';', {"l1\nl2", "x"}},
    };
    // Note "a,\"b,c\",d;e" read with ",": the ";" is an ordinary character there and stays in the
    // last cell.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(csv_cells(c.line, c.separator), c.cells);
    }
}

TEST(CsvSeparator, IsTheSemicolonWhenTheHeaderHasOne) {
    EXPECT_EQ(csv_separator("Code chantier;Nom du client"), ';');
    EXPECT_EQ(csv_separator("code_chantier,client_nom"), ',');
}

TEST(CsvNumber, RemovesWhiteSpaceAndReadsTheFirstCommaAsThePoint) {
    const struct {
        const char* cell;
        double number;
    } cases[] = {
        {"25 000", 25000},         {"25\u00a0000", 25000},  {"1\u202f250\u202f000,50", 1250000.5},
        {"12,5", 12.5},            {"abc", 0},              {"", 0},
        {"-3", -3},                {"1e3", 1000},           {"Infinity", 0},
        {"1.250,50", 0},  // a point for thousands leaves two points: not a number
        {"25 000 FCFA", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cell);
        // In "25 000 FCFA" the letters survive the removal of whitespace, so the cell is not a
        // number and gives 0.
        EXPECT_EQ(csv_number(c.cell), c.number);
    }
}

TEST(CsvImport, MatchesHeadersByLabelOrKeyWhateverTheirCase) {
    const ModuleDefinition& sites = module_by_id("module1");
    // This header holds no ";", so "," separates. The quoted "4 500 000" shows that quotes are
    // removed before csv_number reads the cell.
    const std::string text =
        "code_chantier,MONTANT MARCHÉ,Avances reçues,colonne inconnue,Statut chantier\n"
        "CHA-1,\"4 500 000\",1 000 000,ignorée,Annulée\n";
    const CsvImport read = import_csv(sites, text, kClock);
    ASSERT_EQ(read.error, "");
    // Four of the five columns match: one by key, one by label in capitals, and two by label as
    // written; "colonne inconnue" matches nothing.
    EXPECT_EQ(read.matched_columns, 4u);
    ASSERT_EQ(read.records.size(), 1u);
    const Json& record = read.records[0];
    EXPECT_EQ(record["code_chantier"], "CHA-1");
    EXPECT_EQ(record["montant_attendu"], 4500000);
    EXPECT_EQ(record["montant_verse"], 1000000);
    // Recomputed from the two matched amounts: 4 500 000 − 1 000 000 = 3 500 000.
    EXPECT_EQ(record["reste_a_payer"], 3500000);
    EXPECT_EQ(record["statut"], "Annulée");
    EXPECT_EQ(record["est_exemple"], false);
    // Import builds values for new records, so no id is produced.
    EXPECT_FALSE(record.contains("id"));
    EXPECT_FALSE(record.contains("colonne inconnue"));
}

TEST(CsvImport, FillsMissingCodesAndDatesAndZeroesEmptyNumbers) {
    const ModuleDefinition& materials = module_by_id("module3");
    const std::string text =
        "Fournisseur;Quantité livrée;Prix unitaire;N° bon matériaux\n"
        "Socimat;10;5 500;\n"
        "Bati+;;abc\n"
        "Sotrama;2;100;MAT-GARDE\n";
    const CsvImport read = import_csv(materials, text, kClock);
    ASSERT_EQ(read.records.size(), 3u);
    EXPECT_EQ(read.records[0]["reference_bon"], "MAT-2026-0417");
    EXPECT_EQ(read.records[1]["reference_bon"], "MAT-2026-0418");  // the next line, the next millisecond
    EXPECT_EQ(read.records[2]["reference_bon"], "MAT-GARDE");
    for (const Json& record : read.records) EXPECT_EQ(record["date_achat"], "14/12/2026");
    // 10 × 5 500 = 55 000, computed after the number cells were cleaned.
    EXPECT_EQ(read.records[0]["montant_total"], 55000);
    EXPECT_EQ(read.records[1]["quantite"], 0);
    EXPECT_EQ(read.records[1]["prix_unitaire"], 0);
    EXPECT_EQ(read.records[1]["montant_total"], 0);
    EXPECT_FALSE(read.records[1].contains("statut"));  // a column the file does not have stays absent
}

TEST(CsvImport, ReadInPartsGivesWhatOneReadingGives) {
    const ModuleDefinition& materials = module_by_id("module3");
    std::string text = "Fournisseur;Quantité livrée\n";
    // Seven data lines, F0;0 to F6;6, under a two-column header.
    for (int i = 0; i < 7; ++i) text += "F" + std::to_string(i) + ";" + std::to_string(i) + "\n";
    const CsvImport whole = import_csv(materials, text, kClock);
    std::vector<Json> parts;
    // Parts start at 0, 3 and 6 and hold 3, 3 and 1 lines. The codes must match the whole reading
    // because each line's clock offset depends only on its rank in the file.
    for (std::size_t first = 0; first < 9; first += 3) {
        const CsvImport part = import_csv(materials, text, kClock, {first, 3});
        EXPECT_EQ(part.data_lines, 7u);
        parts.insert(parts.end(), part.records.begin(), part.records.end());
    }
    EXPECT_EQ(whole.data_lines, 7u);
    EXPECT_EQ(parts, whole.records);
    // Range 7 starts just past the last data line, and range 99 is clamped there: both read
    // nothing without an error.
    EXPECT_TRUE(import_csv(materials, text, kClock, {7, 3}).records.empty());
    EXPECT_TRUE(import_csv(materials, text, kClock, {99, 3}).records.empty());
}

TEST(CsvImport, RefusesFilesThatGiveNoRecord) {
    const ModuleDefinition& materials = module_by_id("module3");
    const std::string no_match =
        "Aucune colonne de ce fichier CSV ne correspond aux champs de « Matériaux et approvisionnements » : "
        "aucune ligne importée.";
    const struct {
        const char* name;
        std::string text;
        std::string error;
    } cases[] = {
        {"empty file", "", std::string(kCsvNoData)},
        {"header only", "\xEF\xBB\xBFN° bon matériaux;Fournisseur\r\n\r\n  \r\n", std::string(kCsvNoData)},
        {"unrelated spreadsheet", "Nom,Prénom,Classe\nMoukoko,Jean,CM2\n", no_match},
        {"binary bytes", std::string("PK\x03\x04\0\0\nFournisseur\nx", 20), std::string(kCsvUnreadable)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CsvImport read = import_csv(materials, c.text, kClock);
        EXPECT_EQ(read.error, c.error);
        EXPECT_TRUE(read.records.empty());
    }
}

// A French Excel saves "CSV (séparateur : point-virgule)" in Windows-1252.
TEST(CsvImport, ReadsAFileThatIsNotUtf8AsWindows1252) {
    const ModuleDefinition& cash = module_by_id("module5");
    const std::string excel =
        "Motif ou outil;Type mouvement;Mode r\xe8glement;Montant\r\n"
        "B\xe9tonni\xe8re \x96 location \x80;Entree;esp\xe8" "ces;15 000\r\n"
        "Ciment \x93" "Dangote\x94;SORTIE;Wave;3 500\r\n";
    const CsvImport read = import_csv(cash, excel, kClock);
    ASSERT_EQ(read.error, "");
    EXPECT_EQ(read.read_as, CsvEncoding::Windows1252);
    EXPECT_EQ(read.matched_columns, 4u);
    ASSERT_EQ(read.records.size(), 2u);
    EXPECT_EQ(read.records[0]["designation"], "Bétonnière – location €");
    EXPECT_EQ(read.records[1]["designation"], "Ciment “Dangote”");
    EXPECT_EQ(read.records[0]["montant_mvt"], 15000);

    // The same file in UTF-8 is read as UTF-8; a UTF-8 file with one broken byte stays UTF-8.
    EXPECT_EQ(import_csv(cash, windows_1252_to_utf8(excel), kClock).read_as, CsvEncoding::Utf8);
    // The byte order mark makes the bytes UTF-8 despite the stray byte, which then reads as U+FFFD
    // instead of switching the whole file to Windows-1252.
    const CsvImport marked = import_csv(cash, "\xEF\xBB\xBFMotif ou outil\nCl\xe9\n", kClock);
    EXPECT_EQ(marked.read_as, CsvEncoding::Utf8);
    EXPECT_EQ(marked.records.at(0)["designation"], "Cl\uFFFD");
    // Every byte has a character: the unassigned ones keep their control code point.
    EXPECT_EQ(windows_1252_to_utf8("\x81\x9f\xa0\xff"), "\u0081\u0178\u00a0\u00ff");
}

// A choice typed in a spreadsheet without its accents or capitals is the option it names.
TEST(CsvImport, ChoiceCellsFoldCaseAndAccentsOntoTheirOption) {
    const ModuleDefinition& cash = module_by_id("module5");
    const struct {
        const char* cell;
        const char* stored;
    } cases[] = {
        {"Entree", "Entrée"},          {"ENTRÉE", "Entrée"},   {"  entrée ", "Entrée"},
        {"location MATERIEL", "Location matériel"},           {"Entrées diverses", "Entrées diverses"},
        {"Annulée", "Annulée"},
    };
    for (const auto& c : cases) {
        // The same cell is written under both columns; only the type is checked in the loop, and
        // the status folding is checked separately after it.
        const CsvImport read = import_csv(cash, std::string("Type mouvement;Statut\n") + c.cell + ";" + c.cell + "\n",
                                          kClock);
        ASSERT_EQ(read.records.size(), 1u) << c.cell;
        EXPECT_EQ(read.records[0]["type_mouvement"], c.stored) << c.cell;
    }
    const CsvImport status = import_csv(cash, "Statut\nvalide\n", kClock);
    // The lower-case "valide" without its accent reaches the option "Validé".
    EXPECT_EQ(status.records.at(0)["statut"], "Validé");
}

TEST(CsvImport, ReadsBackAnExportedRegisterUnchanged) {
    const ModuleDefinition& sites = module_by_id("module1");
    const Json records = Json::array({
        {{"id", "r1"}, {"version_enregistrement", 3}, {"code_chantier", "CHA-2026-0417"},
         {"client_nom", "Mme Ngoma; « Élodie »"}, {"telephone", "+242 06 123 45 67"},
         {"type_ouvrage", "Rénovation gros œuvre"}, {"quartier", "Bacongo, rue 12"}, {"date_debut", "05/12/2026"},
         {"date_fin_prevue", "28/02/2027"}, {"surface_m2", 135.5}, {"montant_attendu", 3800000},
         {"montant_verse", 1200000}, {"reste_a_payer", 999},  // stale: recomputed on import
         {"statut", "En pause"}, {"observations", "Dalle \"R+1\" à couler;\nprévoir 2 maçons"}},
        {{"code_chantier", "CHA-2026-0418"}, {"client_nom", "M. Mabiala"}, {"montant_attendu", ""},
         {"observations", ""}},
    });
    const std::string file = csv_file_bytes(sites, records);
    const CsvImport read = import_csv(sites, file, kClock);
    ASSERT_EQ(read.error, "");
    ASSERT_EQ(read.records.size(), 2u);
    const Json& first = read.records[0];
    for (const FieldDefinition& field : sites.champs) {
        if (field.cle == "reste_a_payer") continue;
        SCOPED_TRACE(field.cle);
        // Equality holds because the export writes numbers in plain decimal form and quotes the
        // cells that hold ";", quotes or line breaks.
        EXPECT_EQ(first[field.cle], records[0][field.cle]);
    }
    // Recomputed from the amounts, not read from the stale 999: 3 800 000 − 1 200 000 = 2 600 000.
    EXPECT_EQ(first["reste_a_payer"], 2600000);
    EXPECT_FALSE(first.contains("id"));
    EXPECT_FALSE(first.contains("version_enregistrement"));
    const Json& second = read.records[1];
    EXPECT_EQ(second["montant_attendu"], 0);  // an empty number cell reads as 0
    // The start date was missing, so it gets the clock's date as its automatic value.
    EXPECT_EQ(second["date_debut"], "14/12/2026");
    EXPECT_EQ(second["observations"], "");
    // A second round gives the same records again: nothing drifts from one file to the next.
    EXPECT_EQ(import_csv(sites, csv_file_bytes(sites, Json(read.records)), kClock).records, read.records);
}

}  // namespace
}  // namespace bativa::core
