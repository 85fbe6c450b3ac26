/*
 * Tests number formatting and the PDF writer by building documents, saving them and reading them
 * back with qpdf, pdftotext, pdffonts, pdfinfo and pdfimages, besides byte searches of the output.
 * sample_document draws every face, both shapes and both image kinds over two pages, and the first
 * PdfDocument test checks it in both orientations. The other tests check the fallback font for
 * characters Roboto lacks, and that only the glyphs and faces used are embedded.
 */
#include "pdf/pdf_document.hpp"

#include <gtest/gtest.h>

#include "pdf/page_flow.hpp"
#include "pdf/pdf_test_tools.hpp"

namespace bativa::core::pdf {
namespace {

namespace tools = test_tools;

TEST(PdfNumber, WritesAtMostThreeDecimalsWithoutExponent) {
    struct Case {
        double value;
        const char* text;
    };
    // Values under half a thousandth round to "0" with no sign, as with -0.0004. 2.0005 must round
    // up to "2.001", large values stay plain digits and infinity gives "0".
    for (const auto& c : std::vector<Case>{{0, "0"},
                                           {12, "12"},
                                           {595.28, "595.28"},
                                           {-0.5, "-0.5"},
                                           {0.0004, "0"},
                                           {-0.0004, "0"},
                                           {1e9, "1000000000"},
                                           {0.1234, "0.123"},
                                           {2.0005, "2.001"},
                                           {1.0 / 0.0, "0"}}) {
        std::string out;
        append_pdf_number(out, c.value);
        // Streaming the value names the failing case, since several cases share the expected text
        // "0".
        EXPECT_EQ(out, c.text) << c.value;
    }
}

// A two-page document with the four faces, shapes and both kinds of image.
std::vector<std::uint8_t> sample_document(PageOrientation orientation, const std::string& jpeg_url) {
    PdfDocument doc(orientation);
    doc.set_title("Fiche de suivi — Été");
    // The two bars meet at x = 427 (28 + 399) and end at 567 (427 + 140), the same span as the
    // line drawn below them.
    doc.fill_rect(28, 28, 399, 5, rgb(0x1D3F91));
    doc.fill_rect(427, 28, 140, 5, rgb(0xE8A808));
    doc.line(28, 60, 567, 60, 1.5, rgb(0x1D3F91));
    doc.text(28, 80, "Régulier : déjà reçu, façade à l'œuvre", FontFace::Regular, 12, rgb(0x111318));
    doc.text(28, 100, "Médium : ÉTAT — MAÇONNERIE", FontFace::Medium, 12, rgb(0x1D3F91));
    doc.text(28, 120, "Italique : signature importée", FontFace::Italic, 12, rgb(0x64748B));
    // The arguments are x 28, width 539 and baseline 140, so the right-aligned text ends flush at
    // x = 567.
    doc.text_in(28, 539, 140, "Médium italique à droite", FontFace::MediumItalic, 12, rgb(0x111318),
                Align::Right);
    // decode_image keeps an alpha channel only for PNG, so the soft-mask check in the test below
    // can be met only by this badge.
    auto png = image_from_data_url(tools::badge_png_data_url());
    EXPECT_TRUE(png);
    const int badge = doc.add_image(std::move(*png));
    doc.image(badge, 28, 160, 60, 60);
    // An empty URL leaves the JPEG parts out of the sample.
    if (!jpeg_url.empty()) {
        auto jpeg = image_from_data_url(jpeg_url);
        EXPECT_TRUE(jpeg);
        const int logo = doc.add_image(std::move(*jpeg));
        // fit_into keeps the logo's proportions inside a 96 × 54 box instead of stretching it to
        // the box.
        const Size fitted = fit_into(doc.image_size(logo).width, doc.image_size(logo).height, 96, 54);
        doc.image(logo, 120, 160, fitted.width, fitted.height);
    }
    PageFlow flow(doc, 28, doc.page_height() - 42);
    flow.move_to(doc.page_height() - 60);
    // The expectations require this call to succeed and to have opened a second page, so the text
    // and image below land on it.
    EXPECT_TRUE(flow.keep_together(40));
    EXPECT_EQ(doc.page_count(), 2);
    doc.text(28, flow.y() + 10, "Deuxième page", FontFace::Regular, 10, rgb(0x111318));
    // Reuses the handle returned by add_image rather than registering the PNG a second time.
    doc.image(badge, 28, flow.y() + 20, 30, 30);
    return doc.finish();
}

TEST(PdfDocument, WritesAFileThatCheckersAndViewersAccept) {
    BATIVA_REQUIRE_TOOL("qpdf");
    BATIVA_REQUIRE_TOOL("pdftotext");
    BATIVA_REQUIRE_TOOL("pdffonts");
    const std::string jpeg_url = tools::gradient_jpeg_data_url(120, 40);
    // Each orientation is written and checked on its own, and the page size check below depends on
    // which one it is.
    for (auto orientation : {PageOrientation::Portrait, PageOrientation::Landscape}) {
        const auto pdf = sample_document(orientation, jpeg_url);
        const auto file = tools::save_pdf(pdf);
        const std::string& path = file->path;
        const auto check = tools::qpdf_check(path);
        EXPECT_EQ(check.status, 0) << check.output;
        // qpdf must both exit with status 0 and print its no-error sentence.
        EXPECT_NE(check.output.find("No syntax or stream encoding errors"), std::string::npos)
            << check.output;

        const std::string text = tools::pdf_text(path);
        // The extracted text must hold each line whole, with its accents, œ and dash, which needs
        // the text to be searchable.
        for (const char* expected :
             {"Régulier : déjà reçu, façade à l'œuvre", "Médium : ÉTAT — MAÇONNERIE",
              "Italique : signature importée", "Médium italique à droite", "Deuxième page"}) {
            EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
        }

        const auto fonts = tools::run("pdffonts '" + path + "'").output;
        // The trailing space keeps "+Roboto-Medium " from matching the "+Roboto-MediumItalic"
        // line, and the "+" matches the end of the subset tag in front of each name.
        for (const char* face :
             {"+Roboto-Regular ", "+Roboto-Medium ", "+Roboto-Italic ", "+Roboto-MediumItalic "}) {
            const auto at = fonts.find(face);
            ASSERT_NE(at, std::string::npos) << face << "\n" << fonts;
            // When no newline follows the match, find returns npos and substr takes the rest of
            // the output.
            const std::string line = fonts.substr(at, fonts.find('\n', at) - at);
            EXPECT_NE(line.find("CID TrueType"), std::string::npos) << line;
            EXPECT_NE(line.find("Identity-H"), std::string::npos) << line;
            // The three yes columns of pdffonts are embedded, subset and Unicode map.
            EXPECT_NE(line.find("yes yes yes"), std::string::npos) << line;
        }

        const auto info = tools::run("pdfinfo '" + path + "'").output;
        EXPECT_NE(info.find("Fiche de suivi — Été"), std::string::npos) << info;
        const auto pages = info.find("Pages:");
        ASSERT_NE(pages, std::string::npos) << info;
        // stoi skips the spaces that follow "Pages:".
        EXPECT_EQ(std::stoi(info.substr(pages + 6)), 2) << info;
        EXPECT_NE(info.find(orientation == PageOrientation::Portrait ? "595.28 x 841.89" : "841.89 x 595.28"),
                  std::string::npos)
            << info;

        // pdfimages is optional, and without it the image checks are left out.
        if (tools::tool_available("pdfimages")) {
            const auto images = tools::run("pdfimages -list '" + path + "'").output;
            EXPECT_NE(images.find("smask"), std::string::npos) << images;
            if (!jpeg_url.empty()) {
                EXPECT_NE(images.find("jpeg"), std::string::npos) << images;
            }
        }
    }
}

// "→" or "✓" typed in a note: Roboto has no glyph for them, the fallback font does; the
// text stays searchable, with no empty box.
TEST(PdfDocument, CharactersRobotoLacksComeFromTheFallbackFont) {
    BATIVA_REQUIRE_TOOL("pdftotext");
    BATIVA_REQUIRE_TOOL("pdffonts");
    PdfDocument doc(PageOrientation::Portrait);
    // The arrow, the check mark and the ≥ sign are the characters the expectations below need from
    // the fallback font.
    doc.text(28, 100, "Poteaux → chaînage ✓ fait", FontFace::Regular, 10, rgb(0));
    doc.text(28, 120, "Dalle ≥ 12 cm", FontFace::Medium, 10, rgb(0));
    const auto file = tools::save_pdf(doc.finish());
    const std::string text = tools::pdf_text(file->path);
    EXPECT_NE(text.find("Poteaux → chaînage ✓ fait"), std::string::npos) << text;
    EXPECT_NE(text.find("Dalle ≥ 12 cm"), std::string::npos) << text;
    const std::string fonts = tools::run("pdffonts '" + file->path + "'").output;
    // DejaVuSans must appear beside the two Roboto faces that draw the rest of the text.
    for (const char* font : {"+Roboto-Regular ", "+Roboto-Medium ", "+DejaVuSans "}) {
        const auto at = fonts.find(font);
        ASSERT_NE(at, std::string::npos) << font << "\n" << fonts;
        const std::string line = fonts.substr(at, fonts.find('\n', at) - at);
        EXPECT_NE(line.find("yes yes yes"), std::string::npos) << line;  // embedded as a subset
    }

    // A text that Roboto draws alone embeds no fallback font.
    PdfDocument plain(PageOrientation::Portrait);
    plain.text(28, 100, "Dalle béton — 12 cm", FontFace::Regular, 10, rgb(0));
    const auto bytes = plain.finish();
    // A raw byte search, so the font name must not appear anywhere in the file.
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()).find("DejaVuSans"), std::string::npos);
}

TEST(PdfDocument, EmbedsOnlyTheGlyphsUsed) {
    PdfDocument doc(PageOrientation::Portrait);
    doc.text(28, 100, "Bonjour", FontFace::Regular, 9, rgb(0));
    const auto pdf = doc.finish();
    // "Bonjour" needs only a handful of glyphs of one face, so the file stays far below the size
    // of that whole face.
    EXPECT_LT(pdf.size(), 12000u);  // a whole Roboto face is about 300 KB
    const std::string text(pdf.begin(), pdf.end());
    EXPECT_EQ(text.find("Roboto-Medium"), std::string::npos);  // unused faces are left out
    // The file must end with exactly "%%EOF\n", with nothing after it.
    EXPECT_EQ(text.rfind("%%EOF\n"), text.size() - 6);
}

}  // namespace
}  // namespace bativa::core::pdf
