/*
 * Renders sample document definitions to PDF bytes, saves them with save_pdf and inspects the
 * files through the qpdf and Poppler command-line tools: structure check, page count, extracted
 * text, font list and image list. Each test first names the tools it runs through
 * BATIVA_REQUIRE_TOOL, then works on a copy of a test_samples definition, often edited as Json
 * before it goes through the Json overload of render_document_pdf. The small helpers below turn
 * raw tool output into counts and booleans for the assertions.
 */
#include "documents/document_pdf.hpp"

#include <gtest/gtest.h>

#include "documents/document_test_samples.hpp"
#include "pdf/pdf_test_tools.hpp"

namespace bativa::core {
namespace {

namespace tools = pdf::test_tools;

// Groups the four tools every test below runs, so each test can require them with one statement.
#define REQUIRE_POPPLER_AND_QPDF()    \
    BATIVA_REQUIRE_TOOL("qpdf");      \
    BATIVA_REQUIRE_TOOL("pdftotext"); \
    BATIVA_REQUIRE_TOOL("pdffonts");  \
    BATIVA_REQUIRE_TOOL("pdfinfo")

// Reads the number after "Pages:" in pdfinfo output; std::stoi skips the padding spaces, and -1
// stands for output without that label so a failed run cannot pass as a page count.
int page_count(const std::string& path) {
    const auto info = tools::run("pdfinfo '" + path + "'").output;
    const auto at = info.find("Pages:");
    return at == std::string::npos ? -1 : std::stoi(info.substr(at + 6));
}

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Both conditions are needed: a zero exit status alone does not show the check message, and the
// message alone would ignore the exit status.
void expect_valid(const std::string& path) {
    const auto check = tools::qpdf_check(path);
    EXPECT_EQ(check.status, 0) << check.output;
    EXPECT_TRUE(contains(check.output, "No syntax or stream encoding errors")) << check.output;
}

TEST(DocumentPdf, RecordSheetShowsItsTextsWithEmbeddedSubsetFonts) {
    REQUIRE_POPPLER_AND_QPDF();
    const auto pdf = render_document_pdf(test_samples::record_sheet());
    // A bound on the whole file, so embedding complete fonts instead of subsets would fail here.
    EXPECT_LE(pdf.size(), 40u * 1024) << "a one-record sheet without logo should stay small";
    const auto file = tools::save_pdf(pdf);
    expect_valid(file->path);
    EXPECT_EQ(page_count(file->path), 1);
    const std::string text = tools::pdf_text(file->path);
    for (const char* expected :
         {"Bâtisseurs Élite", "Maçonnerie générale", "République du Congo", "Devise : FCFA (XAF)",
          "Réf. : CH-2025-014", "Date : 01/02/2025", "FICHE CHANTIER — VILLA MVOUMVOU", "Rubrique",
          "Information enregistrée", "Mme Ngoma Élodie", "Quartier Moungali, rue de l'Église",
          "Fait à Brazzaville, le 01/02/2025", "Le Responsable", "Signature et cachet", "M. Jean Mabiala",
          "A4 Portrait · Page 1 sur 1"}) {
        EXPECT_TRUE(contains(text, expected)) << expected << "\n" << text;
    }
    const auto fonts = tools::run("pdffonts '" + file->path + "'").output;
    // The leading "+" matches the subset tag prefix and the trailing space stops a longer face
    // name from matching; the three "yes" columns of pdffonts are embedded, subset and
    // Unicode-mapped.
    for (const char* face : {"+Roboto-Regular ", "+Roboto-Medium "}) {
        const auto at = fonts.find(face);
        ASSERT_NE(at, std::string::npos) << face << "\n" << fonts;
        EXPECT_TRUE(contains(fonts.substr(at, fonts.find('\n', at) - at), "yes yes yes")) << fonts;
    }
    EXPECT_FALSE(contains(fonts, "Roboto-Italic")) << "no italic text on this sheet";
}

// Sixty rows whose third cell holds two lines must fill exactly three pages, each with the table
// header and its own "Page n sur 3" footer.
TEST(DocumentPdf, LongStatementRepeatsItsHeaderAndKeepsRowsWhole) {
    REQUIRE_POPPLER_AND_QPDF();
    const int rows = 60;
    const auto file = tools::save_pdf(render_document_pdf(test_samples::long_statement(rows)));
    expect_valid(file->path);
    ASSERT_EQ(page_count(file->path), 3);
    std::vector<std::string> pages;
    for (int p = 1; p <= 3; ++p) pages.push_back(tools::pdf_text(file->path, p));
    for (int p = 0; p < 3; ++p) {
        for (const char* header : {"Code", "Client", "Désignation", "Quartier", "Statut", "Montant"})
            EXPECT_TRUE(contains(pages[p], header)) << "page " << p + 1 << " lacks " << header;
        EXPECT_TRUE(contains(pages[p], "A4 Portrait · Page " + std::to_string(p + 1) + " sur 3")) << pages[p];
    }
    EXPECT_TRUE(contains(pages[0], "ÉTAT — CHANTIERS"));
    EXPECT_FALSE(contains(pages[1], "ÉTAT — CHANTIERS"));  // the page header is not repeated, the table's is
    for (int i = 1; i <= rows; ++i) {
        int start_page = -1;
        int end_page = -1;
        for (int p = 0; p < 3; ++p) {
            // The following space or newline keeps "Début 1" from matching "Début 10" or "Début
            // 11"; a row is whole when its first and last line are found on the same page.
            if (contains(pages[p], "Début " + std::to_string(i) + "\n") ||
                contains(pages[p], "Début " + std::to_string(i) + " "))
                start_page = p;
            if (contains(pages[p], "Fin " + std::to_string(i) + "\n") ||
                contains(pages[p], "Fin " + std::to_string(i) + " "))
                end_page = p;
        }
        ASSERT_NE(start_page, -1) << i;
        EXPECT_EQ(start_page, end_page) << "row " << i << " is split";
    }
    // The totals row and the signature block must come after the last row, on the last page.
    EXPECT_TRUE(contains(pages[2], "TOTAL (60)"));
    EXPECT_TRUE(contains(pages[2], "Signature et cachet"));
    EXPECT_FALSE(contains(pages[0], "Réf. : ")) << "no reference, no reference line";
}

TEST(DocumentPdf, SignatureBlockVariants) {
    REQUIRE_POPPLER_AND_QPDF();
    struct Case {
        const char* name;
        std::string structure;
        std::vector<std::string> present;
        std::vector<std::string> absent;
    };
    const std::string png = tools::badge_png_data_url();
    // Each case replaces the whole "structure" object, so members it does not set fall back to
    // their defaults: "Brazzaville" appears only when villeSignature is missing, not when it is
    // blank.
    const std::vector<Case> cases = {
        {"no city",
         R"({"villeSignature": "  ", "signataireFonction": "Gérant"})",
         {"Fait à ________, le 05/06/2025", "Gérant", "Signature et cachet"},
         {"Brazzaville"}},
        {"stamp flag without image",
         R"({"apposerCachet": true, "apposerSignature": true, "signatureDataUrl": ""})",
         {"Signature et cachet", "Le Responsable"},
         {"Signature importée"}},
        {"unreadable stamp",
         R"({"apposerCachet": true, "cachetDataUrl": "data:image/webp;base64,UklGRg=="})",
         {"Signature et cachet"},
         {"Signature importée"}},
        {"stamp image",
         R"({"apposerCachet": true, "cachetDataUrl": ")" + png + R"(", "signataireNom": "Awa Diop"})",
         {"Signature importée", "Awa Diop"},
         {"Signature et cachet"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Json d = test_samples::record_sheet();
        d["structure"] = Json::parse(c.structure);
        d["dateDocument"] = "05/06/2025";
        const auto file = tools::save_pdf(render_document_pdf(d));
        expect_valid(file->path);
        const std::string text = tools::pdf_text(file->path);
        for (const auto& p : c.present) EXPECT_TRUE(contains(text, p)) << p << "\n" << text;
        for (const auto& a : c.absent) EXPECT_FALSE(contains(text, a)) << a << "\n" << text;
    }
    // With signable false, no part of the signature block is drawn, not even its place and date
    // line.
    Json unsigned_sheet = test_samples::record_sheet();
    unsigned_sheet["signable"] = false;
    const auto file = tools::save_pdf(render_document_pdf(unsigned_sheet));
    EXPECT_FALSE(contains(tools::pdf_text(file->path), "Fait à"));
}

TEST(DocumentPdf, EmbedsTransparentPngAndJpegImages) {
    REQUIRE_POPPLER_AND_QPDF();
    BATIVA_REQUIRE_TOOL("pdfimages");
    const std::string jpeg = tools::gradient_jpeg_data_url(300, 60);
    // An empty data URL means the JPEG could not be produced on this machine, so the test skips
    // instead of failing.
    if (jpeg.empty()) GTEST_SKIP() << "ImageMagick is not installed";
    Json d = test_samples::record_sheet();
    d["structure"]["afficherLogo"] = true;
    d["structure"]["logoDataUrl"] = jpeg;
    d["structure"]["apposerSignature"] = true;
    d["structure"]["signatureDataUrl"] = tools::badge_png_data_url(50);
    const auto file = tools::save_pdf(render_document_pdf(d));
    expect_valid(file->path);
    const auto list = tools::run("pdfimages -list '" + file->path + "'").output;
    // page num type width height color comp bpc enc interp object ID x-ppi y-ppi size ratio
    EXPECT_TRUE(contains(list, " image     300    60  rgb     3   8  jpeg")) << list;
    // The PNG carries transparency, so pdfimages lists its colour part as an image and its alpha
    // as a separate smask of the same size.
    EXPECT_TRUE(contains(list, " image      50    50  rgb     3   8  image")) << list;
    EXPECT_TRUE(contains(list, " smask      50    50  gray    1   8  image")) << list;
    // The 300 × 60 logo fitted into 96 × 54 pt is drawn 96 pt wide: 300 px over 96 pt = 225 ppi.
    EXPECT_TRUE(contains(list, "225   225")) << list;
    const std::string text = tools::pdf_text(file->path);
    EXPECT_TRUE(contains(text, "Signature importée")) << text;
}

TEST(DocumentPdf, SurvivesHostileInput) {
    REQUIRE_POPPLER_AND_QPDF();
    std::string long_text;
    for (int i = 0; i < 400; ++i) long_text += "mot" + std::to_string(i) + " ";
    long_text += std::string(3000, 'x');
    // Covers null instead of an object, empty title and lists, control characters, markup
    // characters, a surrogate pair, CJK text, a row without cells, a very long cell and invalid
    // UTF-8 bytes (a lead byte followed by a non-continuation byte, and 0xFF).
    const std::vector<Json> definitions = {
        Json(nullptr),
        Json::parse(R"({"titre": "", "entetes": [], "lignes": []})"),
        Json::parse(R"({"titre": "\u0000\u0007 <b>\"&", "entetes": ["A\uFFFF", "B"],
                        "lignes": [["\uD83D\uDE00 émoji", "中文"], []], "orientation": "landscape"})"),
        Json{{"titre", "Très longue cellule"},
             {"entetes", {"Rubrique", "Information"}},
             {"lignes",
              Json::array({Json::array({"Notes", long_text + "\n" + long_text + "\n" + long_text})})},
             {"signable", true}},
        Json{{"titre", std::string("invalide \xC3\x28 \xFF", 14)},
             {"lignes", Json::array({Json::array({"a", "b", "c"})})}},
    };
    for (std::size_t i = 0; i < definitions.size(); ++i) {
        SCOPED_TRACE(i);
        const auto file = tools::save_pdf(render_document_pdf(definitions[i]));
        expect_valid(file->path);
    }
    // The overlong cell is spread over pages instead of running off the first one.
    const auto file = tools::save_pdf(render_document_pdf(definitions[3]));
    // The long cell holds 400 numbered words then 3000 unbroken letters, three times; its last
    // word must still be in the text.
    EXPECT_GE(page_count(file->path), 2);
    EXPECT_TRUE(contains(tools::pdf_text(file->path), "mot399"));
}

}  // namespace
}  // namespace bativa::core
