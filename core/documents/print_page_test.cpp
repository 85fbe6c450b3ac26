/*
 * Tests the HTML print page by rendering sample definitions and searching the output for exact
 * fragments. It covers escaping of every definition text, the page skeleton and A4 style for each
 * orientation, alignment and padding per cell, and which image sources are kept. Helpers strip
 * tags to check the visible text and how it ends, and a forward search checks the order of the
 * body sections.
 */
#include "documents/print_page.hpp"

#include <gtest/gtest.h>

#include "documents/document_test_samples.hpp"

namespace bativa::core {
namespace {

// The expected fragments are exact, so a change in attribute order or spacing in the renderer
// makes these checks fail.
bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// The visible text of the page: tags removed, entities kept.
std::string visible_text(const std::string& html) {
    // Starts at the first "<body>" so the title and style sheet in the head are left out; if the
    // page had no "<body>", find gives npos and substr throws std::out_of_range.
    std::string body = html.substr(html.find("<body>"));
    std::string out;
    bool tag = false;
    // A plain character scan: any '<' opens a tag and any '>' closes it, so only escaped text
    // reads correctly this way.
    for (char c : body) {
        if (c == '<')
            tag = true;
        else if (c == '>')
            tag = false;
        else if (!tag)
            out.push_back(c);
    }
    return out;
}

// Drops trailing newlines and spaces so that ends_with compares the last visible line and not the
// whitespace after the footer.
std::string trim_end(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return text;
}

TEST(PrintPage, EscapesEveryTextOfTheDefinition) {
    Json d = test_samples::record_sheet();
    // Markup characters go into every kind of definition text: title, reference, organisation
    // name, right-hand mentions, signature city, headers and cells.
    d["titre"] = "Devis <script>alert(\"x\")</script> & co";
    d["reference"] = "R&D <1>";
    d["structure"]["nomOrganisme"] = "Maçons \"Unis\" & Fils";
    d["structure"]["mentionsDroite"] = "<i>RCCM</i>";
    d["structure"]["villeSignature"] = "Dolisie <b>";
    d["entetes"] = {"<th>", "Prix \"TTC\""};
    // A cell may be a plain string or an object holding its text and its horizontal alignment "h".
    d["lignes"] = Json::array({Json::array({"a < b", Json{{"text", "c > d & e"}, {"h", "right"}}})});
    const std::string html = render_print_page(d);
    EXPECT_TRUE(
        contains(html, "<title>Devis &lt;script&gt;alert(&quot;x&quot;)&lt;/script&gt; &amp; co</title>"));
    EXPECT_TRUE(contains(html, "Réf. : R&amp;D &lt;1&gt;"));
    EXPECT_TRUE(contains(html, "Maçons &quot;Unis&quot; &amp; Fils"));
    EXPECT_TRUE(contains(html, "&lt;i&gt;RCCM&lt;/i&gt;"));
    EXPECT_TRUE(contains(html, "Fait à Dolisie &lt;b&gt;, le 01/02/2025"));
    EXPECT_TRUE(contains(html, "&lt;th&gt;</th>"));
    EXPECT_TRUE(contains(html, "Prix &quot;TTC&quot;"));
    // The object cell's "h" comes out as text-align:right, beside middle and 10px 12px, which the
    // cell did not set.
    EXPECT_TRUE(
        contains(html, "text-align:right;vertical-align:middle;padding:10px 12px\">c &gt; d &amp; e</td>"));
    // No raw tag from the input may survive anywhere in the page.
    EXPECT_FALSE(contains(html, "<script>"));
    EXPECT_FALSE(contains(html, "<i>"));
    // Byte 0xFF is not valid UTF-8 and becomes U+FFFD, encoded as EF BF BD; the & after it is
    // still escaped.
    EXPECT_EQ(escape_html("\xFF&"), "\xEF\xBF\xBD&amp;");
}

TEST(PrintPage, FollowsTheHouseStyleAndEndsWithThePageNumber) {
    const std::string portrait = render_print_page(test_samples::long_statement(3));
    // rfind with position 0 acts as a starts-with test: the page must begin with the doctype and
    // the French html tag.
    EXPECT_EQ(portrait.rfind("<!DOCTYPE html>\n<html lang=\"fr\">", 0), 0u);
    EXPECT_TRUE(contains(portrait, "<meta charset=\"utf-8\">"));
    EXPECT_TRUE(contains(portrait, "@page{size:A4 portrait;margin:12mm}"));
    EXPECT_TRUE(contains(portrait, "font-size:12px}"));
    EXPECT_TRUE(contains(portrait, "thead{display:table-header-group}"));
    EXPECT_TRUE(contains(portrait, "tr{break-inside:avoid"));
    EXPECT_TRUE(contains(portrait, "<tr class=\"totaux\">"));
    // Checked on the visible text only: the "Réf. : " label must not be printed for this sample.
    EXPECT_FALSE(contains(visible_text(portrait), "Réf. : "));
    EXPECT_TRUE(contains(portrait, "Signature et cachet"));
    // The footer is the last visible line: the format, then the page count.
    EXPECT_TRUE(trim_end(visible_text(portrait)).ends_with("\nA4 Portrait · Page 1 / 1"));
    // Body order: stripe, header, title, table, signature, footer.
    const std::vector<std::string> order = {"class=\"bande\"", "class=\"entete\"",    "class=\"titre\"",
                                            "<table>",         "class=\"signature\"", "class=\"pied\""};
    // Each marker is searched from where the previous one was found, so the sections must come in
    // this order after <body>. ASSERT stops at the first missing marker and prints it.
    std::size_t last = portrait.find("<body>");
    for (const auto& part : order) {
        const std::size_t at = portrait.find(part, last);
        ASSERT_NE(at, std::string::npos) << part;
        last = at;
    }

    // Landscape uses a 10mm margin, an 11px font and the word Paysage in the footer.
    const std::string landscape = render_print_page(test_samples::long_statement(3, "landscape"));
    EXPECT_TRUE(contains(landscape, "@page{size:A4 landscape;margin:10mm}"));
    EXPECT_TRUE(contains(landscape, "font-size:11px}"));
    EXPECT_TRUE(trim_end(visible_text(landscape)).ends_with("A4 Paysage · Page 1 / 1"));
}

// Compact density gives 6px 9px padding. A header's own "pad" of confort overrides it with 14px
// 16px, and a cell's own "v" overrides only its vertical alignment.
TEST(PrintPage, CellsCarryTheirOwnAlignmentAndPadding) {
    Json d = test_samples::long_statement(2);
    d["densiteTableau"] = "compact";
    d["alignementsEntetes"] = Json::array({Json{{"h", "center"}, {"v", "bottom"}, {"pad", "confort"}}});
    d["alignementsCellules"] = Json::array({Json::array({Json{{"v", "top"}}})});
    const std::string html = render_print_page(d);
    EXPECT_TRUE(
        contains(html, "<th style=\"text-align:center;vertical-align:bottom;padding:14px 16px\">Code</th>"));
    // The second header has no entry in alignementsEntetes, so it keeps right and middle alignment
    // and the compact padding.
    EXPECT_TRUE(
        contains(html, "<th style=\"text-align:right;vertical-align:middle;padding:6px 9px\">Montant</th>"));
    EXPECT_TRUE(contains(html, "<td style=\"text-align:left;vertical-align:top;padding:6px 9px\">CH-1</td>"));
    EXPECT_TRUE(contains(
        html, "<td style=\"text-align:right;vertical-align:middle;padding:6px 9px\">123 456 FCFA</td>"));
}

// The javascript: logo is dropped entirely. The data:image stamp is kept, with its quotes turned
// into &quot; so they stay inside the src value.
TEST(PrintPage, ImagesOnlyFromDataUrls) {
    Json d = test_samples::record_sheet();
    d["structure"]["afficherLogo"] = true;
    d["structure"]["logoDataUrl"] = "javascript:alert(1)";
    d["structure"]["apposerCachet"] = true;
    d["structure"]["cachetDataUrl"] = "data:image/png;base64,iVBOR\"onerror=\"x";
    const std::string html = render_print_page(d);
    EXPECT_FALSE(contains(html, "javascript:"));
    EXPECT_TRUE(
        contains(html, "<img class=\"cachet\" src=\"data:image/png;base64,iVBOR&quot;onerror=&quot;x\""));
    // With the stamp applied, the block reads "Signature importée" instead of the manual
    // "Signature et cachet".
    EXPECT_TRUE(contains(html, "Signature importée"));
    EXPECT_FALSE(contains(html, "Signature et cachet"));

    d["structure"]["apposerCachet"] = false;
    const std::string manual = render_print_page(d);
    EXPECT_TRUE(contains(manual, "Signature et cachet"));
    // An empty signature city prints a row of underscores in its place.
    d["structure"]["villeSignature"] = "";
    EXPECT_TRUE(contains(render_print_page(d), "Fait à ________, le 01/02/2025"));
}

}  // namespace
}  // namespace bativa::core
