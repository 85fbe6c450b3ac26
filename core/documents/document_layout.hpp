#pragma once
// The A4 page layouts and the table geometry of a document definition in a PDF.
#include <string>
#include <vector>

#include "documents/document_definition.hpp"
#include "pdf/pdf_types.hpp"

namespace bativa::core {

struct PageLayout {
    double width;            // 595.28 portrait, 841.89 landscape
    double height;           // 841.89 portrait, 595.28 landscape
    double usable_width;     // 539 portrait, 786 landscape
    double margin;           // 28: left, top and right
    double bottom_margin;    // 42
    double base_font_size;   // 9 portrait, 8.5 landscape
    double print_margin_mm;  // 12 portrait, 10 landscape
    int max_list_columns;    // 6 portrait, 9 landscape
    int max_blank_fields;    // 5 portrait, 8 landscape
};

PageLayout page_layout(pdf::PageOrientation orientation);

// "A4 Portrait" or "A4 Paysage".
std::string format_name(pdf::PageOrientation orientation);

// Cell padding in points of a density in a PDF (horizontal lowered by 0.5 in portrait,
// not below 3.5).
struct Padding {
    double horizontal;
    double vertical;
};
Padding pdf_padding(Densite density, pdf::PageOrientation orientation);

// Cell padding in pixels of a density on screen and in print.
Padding print_padding(Densite density);

// Table font size of a PDF for n columns (n below 1 counts as 1): landscape 8 when
// n ≥ 8 else 8.5; portrait 8.2 when n ≥ 6 else 9.
double pdf_table_font_size(int columns, pdf::PageOrientation orientation);

// Column widths in points sharing `usable_width`: from `widths` when it has one entry per
// column ("34%" a percentage of the usable width, a plain number points, "*" or any other
// word a share of what is left), else equal shares. Widths whose fixed part overflows the
// usable width, or leaves nothing for the "*" columns, give equal shares too.
std::vector<double> column_widths(const std::vector<std::string>& widths, int columns, double usable_width);

// Everything the PDF table needs to know about its geometry.
struct TableLayout {
    int columns = 0;  // 0: no table
    double font_size = 9;
    Padding padding{5, 4.8};
    std::vector<double> widths;
};

// Columns: one per header, or (without headers) as many as the longest row.
TableLayout table_layout(const DocumentDefinition& definition);

// Horizontal alignment of a header cell: its own `h`, else the column's, else left.
pdf::Align header_alignment(const DocumentDefinition& definition, int column);
// Horizontal alignment of a body cell: its own `h` (given with the cell, else in
// `alignementsCellules`), else the column's, else left.
pdf::Align body_alignment(const DocumentDefinition& definition, int row, int column);
// Horizontal alignment of a totals cell: the column's, else left.
pdf::Align column_alignment(const DocumentDefinition& definition, int column);

// The settings a body cell carries of its own: those given with the cell, completed by
// `alignementsCellules`.
CellSettings body_cell_settings(const DocumentDefinition& definition, int row, int column);
CellSettings header_cell_settings(const DocumentDefinition& definition, int column);

// Extra space above and below a cell's text in a PDF, from its own settings: `top` gives
// 2m below, `bottom` 2m above, `middle` or nothing with its own padding `confort` m above
// and below, other cells nothing; m is 4 with its own padding `confort`, 1.5 with
// `compact`, 2.5 otherwise.
struct ExtraMargin {
    double top = 0;
    double bottom = 0;
};
ExtraMargin vertical_extra_margin(const CellSettings& own);

}  // namespace bativa::core
