/*
 * Derives the PDF page and table geometry of a document definition: fixed A4 layouts per
 * orientation, cell paddings per density, a table font size from the column count, and column
 * widths parsed from width strings. table_layout combines these into one TableLayout, taking the
 * column count from the headers or, without headers, from the longest body or totals row. The
 * alignment helpers resolve a cell's settings in order: the cell's own, then alignementsCellules
 * or alignementsEntetes, then the column's alignements, then left.
 */
#include "documents/document_layout.hpp"

#include <algorithm>
#include <cmath>

#include "util/value.hpp"

namespace bativa::core {

// Values follow PageLayout's field order; landscape swaps width and height, and usable_width is
// the page width less two 28-point margins, rounded to whole points (841.89 − 56 ≈ 786).
PageLayout page_layout(pdf::PageOrientation orientation) {
    if (orientation == pdf::PageOrientation::Landscape)
        return {pdf::kA4LongSide, pdf::kA4ShortSide, 786, 28, 42, 8.5, 10, 9, 8};
    return {pdf::kA4ShortSide, pdf::kA4LongSide, 539, 28, 42, 9, 12, 6, 5};
}

std::string format_name(pdf::PageOrientation orientation) {
    return orientation == pdf::PageOrientation::Landscape ? "A4 Paysage" : "A4 Portrait";
}

// Example: normal density in portrait starts at {5, 4.8} and drops to 4.5 horizontally; compact
// would drop to 3 but the max holds it at 3.5.
Padding pdf_padding(Densite density, pdf::PageOrientation orientation) {
    Padding p = density == Densite::compact   ? Padding{3.5, 3}
                : density == Densite::confort ? Padding{7.5, 7.2}
                                              : Padding{5, 4.8};
    if (orientation == pdf::PageOrientation::Portrait) p.horizontal = std::max(3.5, p.horizontal - 0.5);
    return p;
}

Padding print_padding(Densite density) {
    if (density == Densite::compact) return {9, 6};
    if (density == Densite::confort) return {16, 14};
    return {12, 10};
}

double pdf_table_font_size(int columns, pdf::PageOrientation orientation) {
    const int n = std::max(columns, 1);
    if (orientation == pdf::PageOrientation::Landscape) return n >= 8 ? 8 : 8.5;
    return n >= 6 ? 8.2 : 9;
}

std::vector<double> column_widths(const std::vector<std::string>& widths, int columns, double usable_width) {
    if (columns <= 0) return {};
    // The equal split is the fallback for every rejected input: 539 over 2 columns gives 269.5
    // each.
    const std::vector<double> equal(static_cast<std::size_t>(columns), usable_width / columns);
    if (static_cast<int>(widths.size()) != columns) return equal;
    std::vector<double> out(static_cast<std::size_t>(columns), -1);  // -1: a share of the rest
    double fixed = 0;
    int shares = 0;
    for (int i = 0; i < columns; ++i) {
        // Entries are trimmed before parsing. Anything that does not give a finite number of at
        // least 0, such as "*", "auto" or "-10%", becomes a share.
        std::string text = trim_js(widths[static_cast<std::size_t>(i)]);
        bool percent = false;
        if (!text.empty() && text.back() == '%') {
            percent = true;
            text.pop_back();
        }
        const auto number = text.empty() ? std::nullopt : js_number(Json(text));
        if (number && std::isfinite(*number) && *number >= 0) {
            out[static_cast<std::size_t>(i)] = percent ? usable_width * *number / 100 : *number;
            fixed += out[static_cast<std::size_t>(i)];
        } else {
            ++shares;
        }
    }
    // Example: {"20%", "*", "*"} over 539 fixes 107.8 and leaves 431.2, split into two shares of
    // 215.6; {"100%", "*"} leaves 0 for one share and falls back to equal widths.
    const double rest = usable_width - fixed;
    // Fixed widths may overflow usable_width by up to half a point before being rejected. Without
    // shares, a positive rest stays unassigned, so {"100", "200"} gives widths totalling 300, not
    // 539.
    if (rest < -0.5 || (shares > 0 && rest <= 0)) return equal;
    for (auto& w : out)
        if (w < 0) w = rest / shares;
    return out;
}

TableLayout table_layout(const DocumentDefinition& definition) {
    TableLayout table;
    table.columns = static_cast<int>(definition.entetes.size());
    // Without headers, a totals row longer than every body row also widens the table; 0 from all
    // three sources means no table.
    if (table.columns == 0) {
        for (const auto& row : definition.lignes)
            table.columns = std::max(table.columns, static_cast<int>(row.size()));
        table.columns = std::max(table.columns, static_cast<int>(definition.ligneTotaux.size()));
    }
    table.font_size = pdf_table_font_size(table.columns, definition.orientation);
    table.padding = pdf_padding(definition.densiteTableau, definition.orientation);
    table.widths = column_widths(definition.largeursColonnes, table.columns,
                                 page_layout(definition.orientation).usable_width);
    return table;
}

pdf::Align column_alignment(const DocumentDefinition& definition, int column) {
    if (column >= 0 && column < static_cast<int>(definition.alignements.size())) {
        if (const auto& a = definition.alignements[static_cast<std::size_t>(column)]) return *a;
    }
    return pdf::Align::Left;
}

CellSettings header_cell_settings(const DocumentDefinition& definition, int column) {
    if (column >= 0 && column < static_cast<int>(definition.alignementsEntetes.size()))
        return definition.alignementsEntetes[static_cast<std::size_t>(column)];
    return {};
}

CellSettings body_cell_settings(const DocumentDefinition& definition, int row, int column) {
    // Starts from the settings stored with the cell itself and fills only the fields it leaves
    // empty from alignementsCellules. An out-of-range row or column simply skips that source.
    CellSettings own;
    if (row >= 0 && row < static_cast<int>(definition.lignes.size())) {
        const auto& cells = definition.lignes[static_cast<std::size_t>(row)];
        if (column >= 0 && column < static_cast<int>(cells.size()))
            own = cells[static_cast<std::size_t>(column)].settings;
    }
    if (row >= 0 && row < static_cast<int>(definition.alignementsCellules.size())) {
        const auto& settings = definition.alignementsCellules[static_cast<std::size_t>(row)];
        if (column >= 0 && column < static_cast<int>(settings.size())) {
            const auto& given = settings[static_cast<std::size_t>(column)];
            if (!own.h) own.h = given.h;
            if (!own.v) own.v = given.v;
            if (!own.pad) own.pad = given.pad;
        }
    }
    return own;
}

pdf::Align header_alignment(const DocumentDefinition& definition, int column) {
    if (const auto h = header_cell_settings(definition, column).h) return *h;
    return column_alignment(definition, column);
}

pdf::Align body_alignment(const DocumentDefinition& definition, int row, int column) {
    if (const auto h = body_cell_settings(definition, row, column).h) return *h;
    return column_alignment(definition, column);
}

ExtraMargin vertical_extra_margin(const CellSettings& own) {
    // Example: top with no pad gives m = 2.5 and {0, 5}; middle with compact gives nothing.
    // make_row adds both values to the row's content height, and draw_row shifts the text down by
    // top.
    const double m = own.pad == Densite::confort ? 4 : own.pad == Densite::compact ? 1.5 : 2.5;
    if (own.v == Vertical::top) return {0, 2 * m};
    if (own.v == Vertical::bottom) return {2 * m, 0};
    if (own.pad == Densite::confort) return {m, m};
    return {};
}

}  // namespace bativa::core
