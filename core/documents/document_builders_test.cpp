/*
 * Checks the three document builders against catalogue modules by reading the keys of the JSON
 * definitions they return: headers, rows, widths, totals, reference, density and the signable
 * flag. The `site` helper builds and recomputes module1 records for most cases, and one case reads
 * field alignments back through `table_layout` to compare font sizes. One case renders list
 * statements to PDF and reads word positions from `pdftotext -bbox` to check page breaks, the
 * totals row, the signature block and the footers. The last case reads stored orientation choices
 * over the recommended values.
 */
#include "documents/document_builders.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "catalogue/catalogue.hpp"
#include "documents/document_definition.hpp"
#include "documents/document_layout.hpp"
#include "documents/document_pdf.hpp"
#include "documents/orientation_preference.hpp"
#include "pdf/pdf_test_tools.hpp"

namespace bativa::core {
namespace {

using pdf::PageOrientation;

// Shared context: with currency "CDF", every money cell is expected to end in " CDF", and its date
// is what `dateDocument` must carry.
const DocumentContext kContext{Json{{"nomOrganisme", "Bâtisseurs Élite"}, {"devise", "CDF"}}, "05/12/2026"};

// A module1 record with a padded client name and an empty planned end date. `recompute` fills the
// computed fields, so owing 3 800 000 and paid 2 100 000 gives the 1 700 000 still to collect that
// the sheet expects.
Json site(const char* id, const char* code, Json owed, Json paid) {
    Json record = Json{{"id", id}, {"code_chantier", code}, {"client_nom", "  Mme Ngoma  "},
                       {"telephone", "06 612 34 56"}, {"type_ouvrage", "Maison parpaings"},
                       {"quartier", "Moungali"}, {"date_debut", "05/11/2026"}, {"date_fin_prevue", ""},
                       {"surface_m2", 135}, {"montant_attendu", std::move(owed)}, {"montant_verse", std::move(paid)},
                       {"statut", "En cours"}};
    recompute(module_by_id("module1"), record);
    return record;
}

// Turns a JSON array of strings into plain strings; each item must hold a string.
std::vector<std::string> texts(const Json& list) {
    std::vector<std::string> out;
    for (const Json& item : list) out.push_back(item.get<std::string>());
    return out;
}

// ---------------------------------------------------------------------------- record sheet

TEST(RecordSheet, PortraitListsEveryFieldWithMoneyAndDashes) {
    // Portrait has 13 rows, one per field. The client name is trimmed, the empty end date and
    // notes show "—", and amounts get spaces between thousands plus the currency.
    const Json sheet = record_sheet(module_by_id("module1"), site("7d1f0c2a-1111", "CHA-2026-0417", 3800000, 2100000),
                                    "Chantier maçonnerie", PageOrientation::Portrait, kContext);
    EXPECT_EQ(texts(sheet["entetes"]), (std::vector<std::string>{"Rubrique", "Information enregistrée"}));
    EXPECT_EQ(texts(sheet["largeursColonnes"]), (std::vector<std::string>{"34%", "66%"}));
    EXPECT_EQ(texts(sheet["alignements"]), (std::vector<std::string>{"left", "left"}));
    ASSERT_EQ(sheet["lignes"].size(), 13u) << "one row per field, computed field and notes included";
    EXPECT_EQ(sheet["lignes"][1], Json({"Nom du client", "Mme Ngoma"}));
    EXPECT_EQ(sheet["lignes"][6], Json({"Fin prévue", "—"}));
    EXPECT_EQ(sheet["lignes"][8], Json({"Montant marché", "3 800 000 CDF"}));
    EXPECT_EQ(sheet["lignes"][10], Json({"Reste à encaisser", "1 700 000 CDF"}));
    EXPECT_EQ(sheet["lignes"][12], Json({"Plans et consignes", "—"}));
    EXPECT_EQ(sheet["titre"], "Chantier maçonnerie");
    EXPECT_EQ(sheet["reference"], "CHA-2026-0417");
    EXPECT_EQ(sheet["dateDocument"], "05/12/2026");
    EXPECT_EQ(sheet["structure"]["nomOrganisme"], "Bâtisseurs Élite");
    EXPECT_EQ(sheet["signable"], true);
    EXPECT_EQ(sheet["orientation"], "portrait");
    // Only list statements carry a density; the record sheet leaves the key out.
    EXPECT_FALSE(sheet.contains("densiteTableau"));
}

TEST(RecordSheet, LandscapePutsTheFirstHalfLeftAndTheRestRight) {
    // The 13 fields split into 7 on the left and 6 on the right, so row k pairs field k with field
    // k+7. Row 0 holds "Code chantier" and "Surface m²", and row 6 has no right-hand partner, so
    // its right pair is empty strings.
    const Json sheet = record_sheet(module_by_id("module1"), site("7d1f0c2a-1111", "CHA-1", 1, 0), "Chantier",
                                    PageOrientation::Landscape, kContext);
    EXPECT_EQ(texts(sheet["entetes"]), (std::vector<std::string>{"Rubrique", "Information", "Rubrique", "Information"}));
    EXPECT_EQ(texts(sheet["largeursColonnes"]), (std::vector<std::string>{"19%", "31%", "19%", "31%"}));
    ASSERT_EQ(sheet["lignes"].size(), 7u) << "13 fields in two halves of 7 and 6";
    EXPECT_EQ(sheet["lignes"][0], Json({"Code chantier", "CHA-1", "Surface m²", "135"}));
    EXPECT_EQ(sheet["lignes"][5], Json({"Date début", "05/11/2026", "Plans et consignes", "—"}));
    EXPECT_EQ(sheet["lignes"][6], Json({"Fin prévue", "—", "", ""}));
    EXPECT_EQ(sheet["orientation"], "landscape");
}

// Blank or missing codes fall back to the id's first 8 characters. The accented id shows the cut
// counts characters, not UTF-8 bytes. A numeric code comes out as its text, and an empty object
// gives an empty reference.
TEST(RecordReference, FirstListColumnElseTheStartOfTheId) {
    const ModuleDefinition& sites = module_by_id("module1");
    const struct {
        Json record;
        const char* reference;
    } cases[] = {
        {{{"id", "7d1f0c2a-2222-4333"}, {"code_chantier", " CHA-9 "}}, "CHA-9"},
        {{{"id", "7d1f0c2a-2222-4333"}, {"code_chantier", "   "}}, "7d1f0c2a"},
        {{{"id", "7d1f0c2a-2222-4333"}}, "7d1f0c2a"},
        {{{"id", "éèçàùâêî-x"}}, "éèçàùâêî"},
        {{{"code_chantier", 42}}, "42"},
        {Json::object(), ""},
    };
    for (const auto& c : cases) EXPECT_EQ(record_reference(sites, c.record), c.reference) << c.record.dump();
}

// ---------------------------------------------------------------------------- list statement

std::vector<std::string> headers_of(const char* module, PageOrientation orientation) {
    // No records and no sums: only the headers are read from the result.
    StatementRequest request{"État", orientation, {}, Json::object()};
    return texts(list_statement(module_by_id(module), Json::array(), request, kContext)["entetes"]);
}

TEST(ListStatement, ColumnsAreTheListColumnsWithLandscapeAdditions) {
    // Portrait keeps the six list columns; landscape adds phone, start date and planned end date
    // to reach nine.
    EXPECT_EQ(headers_of("module1", PageOrientation::Portrait),
              (std::vector<std::string>{"Code chantier", "Nom du client", "Type d'ouvrage", "Quartier / Site",
                                        "Reste à encaisser", "Statut chantier"}));
    EXPECT_EQ(headers_of("module1", PageOrientation::Landscape),
              (std::vector<std::string>{"Code chantier", "Nom du client", "Type d'ouvrage", "Quartier / Site",
                                        "Reste à encaisser", "Statut chantier", "Téléphone client", "Date début",
                                        "Fin prévue"}));
    // No further field qualifies: the notes are a text area.
    EXPECT_EQ(headers_of("module5", PageOrientation::Landscape),
              (std::vector<std::string>{"Réf. caisse", "Date opération", "Type mouvement", "Motif ou outil",
                                        "Code chantier", "Montant", "Mode règlement", "Statut"}));
    // Every catalogue module must fill exactly six portrait columns and at most nine landscape
    // ones.
    for (const ModuleDefinition& module : catalogue()) {
        EXPECT_EQ(headers_of(module.id.c_str(), PageOrientation::Portrait).size(), 6u) << module.id;
        EXPECT_LE(headers_of(module.id.c_str(), PageOrientation::Landscape).size(), 9u) << module.id;
    }
}

TEST(ListStatement, TotalsRowOnlyForSeveralRecordsWithAnAmountColumn) {
    const ModuleDefinition& sites = module_by_id("module1");
    const Json two = {site("a1", "CHA-1", 500000, 100000), site("b2", "CHA-2", 900000, 300000)};
    // The sum for `reste_a_payer` is 1000000.4 and is expected as "1 000 000 CDF".
    // `montant_attendu` is not a portrait column, so its sum is never shown.
    const Json sums = {{"reste_a_payer", 1000000.4}, {"montant_attendu", 1400000}};
    const Json statement = list_statement(sites, two, {"État — Chantiers", PageOrientation::Portrait, {}, sums},
                                          kContext);
    // Statement cells keep the raw text, so the client name stays padded, unlike on the record
    // sheet. 500 000 − 100 000 gives 400 000.
    EXPECT_EQ(statement["lignes"][0], Json({"CHA-1", "  Mme Ngoma  ", "Maison parpaings", "Moungali",
                                            "400 000 CDF", "En cours"}));
    // The first cell holds the count; only the amount column gets its sum and every other cell is
    // empty.
    EXPECT_EQ(statement["ligneTotaux"], Json({"TOTAL (2)", "", "", "", "1 000 000 CDF", ""}));
    EXPECT_FALSE(statement.contains("reference"));
    EXPECT_EQ(statement["signable"], true);
    EXPECT_EQ(statement["densiteTableau"], "normal");

    // One record: its reference and no totals.
    const Json one = list_statement(sites, Json::array({two[1]}), {"Sélection", PageOrientation::Portrait, {}, sums},
                                    kContext);
    // With a single record, the statement takes that record's reference and drops the totals row.
    EXPECT_EQ(one["reference"], "CHA-2");
    EXPECT_FALSE(one.contains("ligneTotaux"));

    // A missing sum counts as 0; a module whose columns hold no amount has no totals.
    const Json no_sum = list_statement(sites, two, {"État", PageOrientation::Portrait, {}, Json()}, kContext);
    EXPECT_EQ(no_sum["ligneTotaux"][4], "0 CDF");
    // Keeping only code and client leaves no amount column, so no totals row appears even with two
    // records.
    ModuleDefinition plain = sites;
    plain.colonnes = {"code_chantier", "client_nom"};
    EXPECT_FALSE(list_statement(plain, two, {"État", PageOrientation::Portrait, {}, sums}, kContext)
                     .contains("ligneTotaux"));
}

// A landscape materials statement shows unit prices and payments too: only the amount the
// indicators add up (the cost) gets a total.
TEST(ListStatement, TotalsOnlyUnderTheAmountsTheIndicatorsAddUp) {
    const ModuleDefinition& materials = module_by_id("module3");
    const Json two = {
        {{"id", "m1"}, {"reference_bon", "MAT-1"}, {"quantite", 12.5}, {"prix_unitaire", 15000},
         {"montant_total", 187500}, {"montant_verse", 100000}, {"reste_a_payer", 87500}},
        {{"id", "m2"}, {"reference_bon", "MAT-2"}, {"quantite", 4}, {"prix_unitaire", 5000},
         {"montant_total", 20000}, {"montant_verse", 0}, {"reste_a_payer", 20000}},
    };
    // Sums are given for every numeric column, but only the cost that the indicators add up may
    // show one.
    const Json sums = {{"quantite", 16.5},      {"prix_unitaire", 20000}, {"montant_total", 207500},
                       {"montant_verse", 100000}, {"reste_a_payer", 107500}};
    const Json statement = list_statement(materials, two, {"État", PageOrientation::Landscape, {}, sums}, kContext);
    ASSERT_EQ(statement["entetes"].size(), 9u);
    std::map<std::string, std::string> totals;
    for (std::size_t c = 0; c < statement["entetes"].size(); ++c)
        totals[statement["entetes"][c].get<std::string>()] = statement["ligneTotaux"][c].get<std::string>();
    EXPECT_EQ(totals["N° bon matériaux"], "TOTAL (2)");
    EXPECT_EQ(totals["Coût matériaux"], "207 500 CDF");
    EXPECT_EQ(totals["Prix unitaire"], "");
    EXPECT_EQ(totals["Montant réglé"], "");
    EXPECT_EQ(totals["Quantité livrée"], "");
    // The quantity cell holds the number as plain text, not in money format.
    EXPECT_EQ(statement["lignes"][0][4], "12.5");
}

TEST(ListStatement, AlignmentsComeFromTheTableLayout) {
    const ModuleDefinition& sites = module_by_id("module1");
    // One column rule for `client_nom`, a header-cell rule that overrides its `h`, and a body-cell
    // rule keyed "b2::quartier" whose `h` word is unknown.
    const Json layout = Json::parse(R"({
        "densiteGlobale": "confort",
        "colonnes": {"client_nom": {"h": "center", "v": "top"}},
        "cellules": {"__header__::client_nom": {"h": "right"}, "b2::quartier": {"pad": "compact", "h": "sideways"}}
    })");
    const Json records = {site("a1", "CHA-1", 1, 0), site("b2", "CHA-2", 1, 0)};
    const Json statement = list_statement(
        sites, records, {"État", PageOrientation::Portrait, table_layout_from_json(layout), Json::object()}, kContext);
    EXPECT_EQ(texts(statement["alignements"]),
              (std::vector<std::string>{"center", "right", "left", "left", "right", "center"}));
    // The client header takes `h` from its header-cell rule, `v` from the column rule and `pad`
    // from the global density.
    EXPECT_EQ(statement["alignementsEntetes"][1], Json({{"h", "right"}, {"v", "top"}, {"pad", "confort"}}));
    EXPECT_EQ(statement["alignementsCellules"][0][1], Json({{"h", "center"}, {"v", "top"}, {"pad", "confort"}}));
    // In row b2, `quartier` takes the compact padding from its cell rule. The unknown "sideways"
    // leaves `h` at "left", and `v` falls back to "middle".
    EXPECT_EQ(statement["alignementsCellules"][1][3], Json({{"h", "left"}, {"v", "middle"}, {"pad", "compact"}}));
    // The same column in the other row keeps the global "confort" padding.
    EXPECT_EQ(statement["alignementsCellules"][0][3], Json({{"h", "left"}, {"v", "middle"}, {"pad", "confort"}}));
    EXPECT_EQ(statement["densiteTableau"], "confort");
}

TEST(DocumentFontSize, FollowsTheColumnsOfEachDocument) {
    // Parses the built definition back and asks the table layout for its font size, so each case
    // measures what the PDF would use.
    const auto font_size = [](const Json& definition) {
        return table_layout(document_definition_from_json(definition)).font_size;
    };
    const ModuleDefinition& sites = module_by_id("module1");
    const Json records = {site("a1", "CHA-1", 1, 0)};
    // Six portrait columns give 8.2, nine landscape columns give 8, and the two-column record
    // sheet gives 9.
    EXPECT_DOUBLE_EQ(font_size(list_statement(sites, records, {"É", PageOrientation::Portrait, {}, {}}, kContext)), 8.2);
    EXPECT_DOUBLE_EQ(font_size(list_statement(sites, records, {"É", PageOrientation::Landscape, {}, {}}, kContext)), 8);
    EXPECT_DOUBLE_EQ(font_size(record_sheet(sites, records[0], "F", PageOrientation::Portrait, kContext)), 9);
}

// One word of a PDF page as pdftotext -bbox places it (points from the top).
struct PlacedWord {
    // Numbered from 1: `placed_words` counts each "<page " tag met before the next word.
    int page;
    double top;
    double bottom;
    std::string text;
};

// Runs pdftotext and walks its output in order. Each page tag found before the next word bumps the
// page number, and each word tag that the regex matches adds its yMin, yMax and text.
std::vector<PlacedWord> placed_words(const std::string& path) {
    const std::string html = pdf::test_tools::run("pdftotext -bbox -enc UTF-8 '" + path + "' -").output;
    const std::regex word_tag(R"re(<word xMin="[^"]*" yMin="([^"]*)" xMax="[^"]*" yMax="([^"]*)">([^<]*)</word>)re");
    std::vector<PlacedWord> words;
    int page = 0;
    std::size_t at = 0;
    while (at < html.size()) {
        const std::size_t next_page = html.find("<page ", at);
        const std::size_t next_word = html.find("<word ", at);
        // With no word left, any trailing page tags are ignored.
        if (next_word == std::string::npos) break;
        if (next_page != std::string::npos && next_page < next_word) {
            ++page;
            // Steps past the 6 characters of "<page " so the same tag is not found again.
            at = next_page + 6;
            continue;
        }
        // 7 is the length of "</word>", so `end` points just past the closing tag.
        const std::size_t end = html.find("</word>", next_word) + 7;
        std::smatch match;
        const std::string tag = html.substr(next_word, end - next_word);
        if (std::regex_match(tag, match, word_tag))
            words.push_back({page, std::stod(match[1]), std::stod(match[2]), match[3]});
        at = end;
    }
    return words;
}

TEST(ListStatementPdf, RowsStayWholeAndFootersStayBelowTheTable) {
    BATIVA_REQUIRE_TOOL("pdftotext");
    // 17 rows fit on a page or two; 500 forces many page breaks in both orientations.
    for (const int count : {17, 500}) {
        for (const PageOrientation orientation : {PageOrientation::Portrait, PageOrientation::Landscape}) {
            SCOPED_TRACE(std::to_string(count) + (orientation == PageOrientation::Landscape ? " paysage" : " portrait"));
            Json records = Json::array();
            for (int i = 1; i <= count; ++i) {
                const std::string n = std::to_string(i);
                // Distinct codes and client names make each word appear once, so the page a word
                // lands on identifies its row.
                Json record = site(("id-" + n).c_str(), ("CHA-" + n).c_str(), 1000 * i, 10 * i);
                record["client_nom"] = "Client-" + n;
                records.push_back(std::move(record));
            }
            const Json statement = list_statement(module_by_id("module1"), records,
                                                  {"État — Chantiers", orientation, {}, Json::object()}, kContext);
            const auto file = pdf::test_tools::save_pdf(render_document_pdf(statement));
            const std::vector<PlacedWord> words = placed_words(file->path);
            ASSERT_FALSE(words.empty());
            // The last word sits on the last page, so its page number is the page count.
            const int pages = words.back().page;
            // Each record once, its code and its client on the same page.
            std::map<std::string, std::vector<int>> seen;
            for (const PlacedWord& word : words) seen[word.text].push_back(word.page);
            for (int i = 1; i <= count; ++i) {
                const auto& code = seen["CHA-" + std::to_string(i)];
                const auto& client = seen["Client-" + std::to_string(i)];
                ASSERT_EQ(code.size(), 1u) << i;
                ASSERT_EQ(client.size(), 1u) << i;
                EXPECT_EQ(code[0], client[0]) << "row " << i << " is split";
            }
            // "TOTAL" must appear on exactly the page of the last row, and nowhere else.
            EXPECT_EQ(seen["TOTAL"], seen["CHA-" + std::to_string(count)]) << "totals once, after the last row";
            // The word "Fait" belongs to the signature block, and it must appear only on the final
            // page.
            EXPECT_EQ(seen["Fait"], std::vector<int>{pages}) << "the signature block closes the document";
            // Every page's footer ("… Page k sur N") lies below everything else on it.
            for (int page = 1; page <= pages; ++page) {
                // The footer top is the smallest top of any "sur" word on the page.
                double footer_top = 1e9;
                for (const PlacedWord& word : words)
                    if (word.page == page && word.text == "sur") footer_top = std::min(footer_top, word.top);
                ASSERT_LT(footer_top, 1e9) << "page " << page << " has no footer";
                for (const PlacedWord& word : words) {
                    // Words starting at or under the footer line (0.5 pt tolerance) are the footer
                    // itself. Every other word must end above it.
                    if (word.page != page || word.top >= footer_top - 0.5) continue;
                    EXPECT_LE(word.bottom, footer_top) << "page " << page << ": " << word.text;
                }
            }
        }
    }
}

// ---------------------------------------------------------------------------- blank entry sheet

TEST(BlankEntrySheet, NonComputedFieldsCutToTheLayoutBetweenMarkAndReport) {
    // Portrait keeps 5 fields and landscape keeps 8, always between "Repère" and the two report
    // columns, with 12 or 10 rows.
    const struct {
        PageOrientation orientation;
        std::vector<std::string> headers;
        std::size_t rows;
    } cases[] = {
        {PageOrientation::Portrait,
         {"Repère", "Code chantier", "Nom du client", "Téléphone client", "Type d'ouvrage", "Quartier / Site",
          "Reporté", "Réf. app"},
         12},
        {PageOrientation::Landscape,
         {"Repère", "Code chantier", "Nom du client", "Téléphone client", "Type d'ouvrage", "Quartier / Site",
          "Date début", "Fin prévue", "Surface m²", "Reporté", "Réf. app"},
         10},
    };
    for (const auto& c : cases) {
        const Json sheet = blank_entry_sheet(module_by_id("module1"), c.orientation, kContext);
        EXPECT_EQ(texts(sheet["entetes"]), c.headers);
        ASSERT_EQ(sheet["lignes"].size(), c.rows);
        // The expected last row is its number, one empty cell per field column (headers minus the
        // three fixed ones), then "[ ]" and an empty reference. Portrait: 8 headers give 5
        // empties.
        Json last = Json::array({std::to_string(c.rows)});
        for (std::size_t i = 2; i < c.headers.size() - 1; ++i) last.push_back("");
        last.push_back("[ ]");
        last.push_back("");
        EXPECT_EQ(sheet["lignes"][c.rows - 1], last);
        // The title is "Fiche de saisie vierge — " followed by the module's title.
        EXPECT_EQ(sheet["titre"], "Fiche de saisie vierge — Chantiers et clients");
        EXPECT_EQ(sheet["signable"], false);
        EXPECT_FALSE(sheet.contains("reference"));
    }
    // A computed field among the first eight is skipped, the next one takes its place.
    const Json materials = blank_entry_sheet(module_by_id("module3"), PageOrientation::Landscape, kContext);
    EXPECT_EQ(texts(materials["entetes"]),
              (std::vector<std::string>{"Repère", "N° bon matériaux", "Date livraison", "Code chantier",
                                        "Matériau livré", "Fournisseur", "Quantité livrée", "Prix unitaire",
                                        "Montant réglé", "Reporté", "Réf. app"}));
}

// ---------------------------------------------------------------------------- orientation preference

TEST(OrientationPreference, StoredChoicesWinOverTheRecommendedValues) {
    // The recommended value for each document kind, returned whole when nothing usable is stored.
    const Json recommended = {{"fiche", "portrait"}, {"liste", "landscape"}, {"vierge", "landscape"},
                              {"contrat", "portrait"}, {"derniere", "portrait"}};
    // Empty text, non-JSON and non-object JSON keep the recommendations. Valid words override only
    // their own key. A number and a null leave that key at its recommended value.
    const struct {
        const char* stored;
        Json expected;
    } cases[] = {
        {"", recommended},
        {"pas du json", recommended},
        {"[\"landscape\"]", recommended},
        {R"({"fiche": "landscape", "derniere": "landscape"})",
         {{"fiche", "landscape"}, {"liste", "landscape"}, {"vierge", "landscape"}, {"contrat", "portrait"},
          {"derniere", "landscape"}}},
        {R"({"liste": "portrait", "vierge": "Paysage", "contrat": 1, "fiche": null})",
         {{"fiche", "portrait"}, {"liste", "portrait"}, {"vierge", "landscape"}, {"contrat", "portrait"},
          {"derniere", "portrait"}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(orientation_preference_json(orientation_preference_from_text(c.stored)), c.expected) << c.stored;
    }
}

}  // namespace
}  // namespace bativa::core
