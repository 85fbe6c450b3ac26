/*
 * Checks the layout helpers against fixed expectations: the A4 page constants, paddings per
 * density and orientation, font size thresholds, table column counts and widths, the fallback
 * order of horizontal alignments and the extra vertical margins of cells. Most tests run a table
 * of cases through one helper, comparing with EXPECT_DOUBLE_EQ or, where a division is involved,
 * EXPECT_NEAR at 1e-9.
 */
#include "documents/document_layout.hpp"

#include <gtest/gtest.h>

namespace bativa::core {
namespace {

using pdf::Align;
using pdf::PageOrientation;

TEST(DocumentLayout, PageLayoutsOfA4) {
    const PageLayout portrait = page_layout(PageOrientation::Portrait);
    EXPECT_DOUBLE_EQ(portrait.width, 595.28);
    EXPECT_DOUBLE_EQ(portrait.height, 841.89);
    EXPECT_DOUBLE_EQ(portrait.usable_width, 539);
    EXPECT_DOUBLE_EQ(portrait.base_font_size, 9);
    EXPECT_EQ(portrait.max_list_columns, 6);
    const PageLayout landscape = page_layout(PageOrientation::Landscape);
    EXPECT_DOUBLE_EQ(landscape.width, 841.89);
    EXPECT_DOUBLE_EQ(landscape.usable_width, 786);
    EXPECT_DOUBLE_EQ(landscape.base_font_size, 8.5);
    EXPECT_EQ(landscape.max_blank_fields, 8);
    EXPECT_EQ(format_name(PageOrientation::Portrait), "A4 Portrait");
    EXPECT_EQ(format_name(PageOrientation::Landscape), "A4 Paysage");
}

TEST(DocumentLayout, PaddingsByDensityAndOrientation) {
    struct Case {
        Densite density;
        PageOrientation orientation;
        double horizontal, vertical;
    };
    // Portrait lowers each horizontal padding by 0.5: normal 5 → 4.5 and confort 7.5 → 7, while
    // compact stays at 3.5 because of the floor. Vertical padding is the same in both
    // orientations.
    for (const auto& c : std::vector<Case>{{Densite::compact, PageOrientation::Portrait, 3.5, 3},
                                           {Densite::normal, PageOrientation::Portrait, 4.5, 4.8},
                                           {Densite::confort, PageOrientation::Portrait, 7, 7.2},
                                           {Densite::compact, PageOrientation::Landscape, 3.5, 3},
                                           {Densite::normal, PageOrientation::Landscape, 5, 4.8},
                                           {Densite::confort, PageOrientation::Landscape, 7.5, 7.2}}) {
        const Padding p = pdf_padding(c.density, c.orientation);
        EXPECT_DOUBLE_EQ(p.horizontal, c.horizontal);
        EXPECT_DOUBLE_EQ(p.vertical, c.vertical);
    }
    EXPECT_DOUBLE_EQ(print_padding(Densite::compact).vertical, 6);
    EXPECT_DOUBLE_EQ(print_padding(Densite::normal).horizontal, 12);
    EXPECT_DOUBLE_EQ(print_padding(Densite::confort).vertical, 14);
}

TEST(DocumentLayout, TableFontSizeByColumnCount) {
    struct Case {
        int columns;
        PageOrientation orientation;
        double size;
    };
    // The cases sit on both sides of each threshold: 5 and 6 columns in portrait, 7 and 8 in
    // landscape; 0 columns counts as one.
    for (const auto& c : std::vector<Case>{{0, PageOrientation::Portrait, 9},
                                           {2, PageOrientation::Portrait, 9},
                                           {5, PageOrientation::Portrait, 9},
                                           {6, PageOrientation::Portrait, 8.2},
                                           {9, PageOrientation::Portrait, 8.2},
                                           {1, PageOrientation::Landscape, 8.5},
                                           {7, PageOrientation::Landscape, 8.5},
                                           {8, PageOrientation::Landscape, 8},
                                           {9, PageOrientation::Landscape, 8}}) {
        EXPECT_DOUBLE_EQ(pdf_table_font_size(c.columns, c.orientation), c.size) << c.columns;
    }
}

TEST(DocumentLayout, PortraitSixColumnsTable) {
    DocumentDefinition d;
    d.entetes = {"Code", "Client", "Ouvrage", "Quartier", "Statut", "Montant"};
    // Six headers in portrait reach the 6-column threshold (font 8.2). The paddings are those of
    // pdf_padding's last branch lowered for portrait, and with no largeursColonnes each column
    // gets 539 / 6.
    const TableLayout t = table_layout(d);
    EXPECT_EQ(t.columns, 6);
    EXPECT_DOUBLE_EQ(t.font_size, 8.2);
    EXPECT_DOUBLE_EQ(t.padding.horizontal, 4.5);
    EXPECT_DOUBLE_EQ(t.padding.vertical, 4.8);
    ASSERT_EQ(t.widths.size(), 6u);
    for (double w : t.widths) EXPECT_NEAR(w, 539.0 / 6, 1e-9);

    DocumentDefinition headless;  // without headers the longest row sets the column count
    // Rows of 1 and 3 cells and no headers: the longer row sets 3 columns.
    headless.lignes = {{{"a", {}}}, {{"a", {}}, {"b", {}}, {"c", {}}}};
    EXPECT_EQ(table_layout(headless).columns, 3);
    EXPECT_EQ(table_layout(DocumentDefinition{}).columns, 0);
}

TEST(DocumentLayout, ColumnWidths) {
    struct Case {
        std::vector<std::string> widths;
        int columns;
        std::vector<double> expected;
    };
    // Traced over 539 points: 34% gives 183.26 and 66% gives 355.74; "100" fixes 100 and leaves
    // 439 for the share; "auto" is a share of the 269.5 left by 50%; "-10%" parses to a negative
    // number, so it is a share too. "80%" plus "60%" fixes 754.6, which overflows by more than
    // half a point and falls back.
    const std::vector<Case> cases = {
        {{"34%", "66%"}, 2, {183.26, 355.74}},
        {{"19%", "31%", "19%", "31%"}, 4, {102.41, 167.09, 102.41, 167.09}},
        {{"20%", "*", "*"}, 3, {107.8, 215.6, 215.6}},
        {{"100", "*"}, 2, {100, 439}},
        {{"auto", "50%"}, 2, {269.5, 269.5}},
        {{"34%"}, 2, {269.5, 269.5}},         // not one entry per header
        {{"80%", "60%"}, 2, {269.5, 269.5}},  // overflowing the page
        {{"100%", "*"}, 2, {269.5, 269.5}},   // nothing left for the share
        {{"-10%", "*"}, 2, {269.5, 269.5}},
        {{}, 0, {}},
    };
    for (const auto& c : cases) {
        const auto widths = column_widths(c.widths, c.columns, 539);
        ASSERT_EQ(widths.size(), c.expected.size());
        for (std::size_t i = 0; i < widths.size(); ++i) EXPECT_NEAR(widths[i], c.expected[i], 1e-9) << i;
    }
}

TEST(DocumentLayout, AlignmentFromCellThenColumnThenLeft) {
    DocumentDefinition d;
    d.entetes = {"A", "B", "C"};
    // Column 0 has no alignment, column 1 right and column 2 centre. Only header 0 has its own
    // setting, and alignementsCellules covers only the first two cells of row 0.
    d.alignements = {std::nullopt, Align::Right, Align::Center};
    d.alignementsEntetes = {{Align::Center, {}, {}}};
    d.lignes = {{{"x", {Align::Right, {}, {}}}, {"y", {}}, {"z", {}}}, {{"x", {}}, {"y", {}}}};
    d.alignementsCellules = {{{Align::Center, {}, {}}, {Align::Left, {}, {}}}};
    EXPECT_EQ(header_alignment(d, 0), Align::Center);
    EXPECT_EQ(header_alignment(d, 1), Align::Right);
    EXPECT_EQ(body_alignment(d, 0, 0), Align::Right);  // the cell's own h wins over alignementsCellules
    // The cell has no h of its own, so alignementsCellules' left overrides the column's right.
    EXPECT_EQ(body_alignment(d, 0, 1), Align::Left);
    // Row 0 of alignementsCellules has no third entry, so the column's centre applies.
    EXPECT_EQ(body_alignment(d, 0, 2), Align::Center);
    // Row 1 has no alignementsCellules entry and column 0 no alignment, so the result is left.
    EXPECT_EQ(body_alignment(d, 1, 0), Align::Left);
    EXPECT_EQ(body_alignment(d, 1, 2), Align::Center);  // missing cell: the column's
    EXPECT_EQ(column_alignment(d, 1), Align::Right);
    // Column 7 lies outside alignements, so left applies.
    EXPECT_EQ(column_alignment(d, 7), Align::Left);
}

TEST(DocumentLayout, VerticalExtraMargins) {
    struct Case {
        std::optional<Vertical> v;
        std::optional<Densite> pad;
        double top, bottom;
    };
    // m is 2.5 with no pad or normal, 1.5 with compact and 4 with confort. top and bottom put 2m
    // on the opposite side, e.g. 2 × 2.5 = 5; middle or unset cells get m on both sides only with
    // confort.
    for (const auto& c : std::vector<Case>{{Vertical::top, std::nullopt, 0, 5},
                                           {Vertical::top, Densite::confort, 0, 8},
                                           {Vertical::bottom, Densite::compact, 3, 0},
                                           {Vertical::bottom, Densite::normal, 5, 0},
                                           {Vertical::middle, Densite::confort, 4, 4},
                                           {std::nullopt, Densite::confort, 4, 4},
                                           {Vertical::middle, Densite::compact, 0, 0},
                                           {std::nullopt, std::nullopt, 0, 0}}) {
        // CellSettings is built as {h, v, pad}; h stays empty because the margin does not read it.
        const ExtraMargin m = vertical_extra_margin({std::nullopt, c.v, c.pad});
        EXPECT_DOUBLE_EQ(m.top, c.top);
        EXPECT_DOUBLE_EQ(m.bottom, c.bottom);
    }
}

}  // namespace
}  // namespace bativa::core
