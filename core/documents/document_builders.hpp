#pragma once
// The three documents every register prints, built from its module definition: the
// record sheet of one record, the list statement of several records and the blank entry
// sheet to fill in by hand on site. Each comes out as a document definition (the JSON
// object the page previews, prints and draws as a PDF).
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/module_definition.hpp"
#include "fields/table_layout.hpp"
#include "pdf/pdf_types.hpp"
#include "util/json.hpp"

namespace bativa::core {

// What every document carries besides its table: the organisation identity (`structure`,
// as the page holds it; its `devise` names the currency of amounts) and today's date
// (JJ/MM/AAAA).
struct DocumentContext {
    Json structure;
    std::string today;
};

// The record's reference on documents: its value of the module's first list column,
// trimmed, else the first 8 characters of its `id`.
std::string record_reference(const ModuleDefinition& module, const Json& record);

// One pair per field in definition order (label, value): amounts in money format, other
// values as their trimmed text, "—" when that is empty. Portrait: "Rubrique" and
// "Information enregistrée" at 34 % and 66 %; landscape: two pairs of columns at
// 19/31/19/31 %, the first half of the fields on the left, the rest on the right.
Json record_sheet(const ModuleDefinition& module, const Json& record, std::string_view title,
                  pdf::PageOrientation orientation, const DocumentContext& context);

// The list statement's columns: the module's list columns, in landscape followed by the
// other fields in definition order (`textarea` fields left out), cut to 6 (portrait) or 9
// (landscape). Each item is a key; its field may be missing from the module.
std::vector<std::string> statement_columns(const ModuleDefinition& module, pdf::PageOrientation orientation);

struct StatementRequest {
    std::string title;
    pdf::PageOrientation orientation = pdf::PageOrientation::Landscape;
    TableLayoutPreference layout;  // the module's table layout preference
    Json sums;           // per field key, the sum of its values over `records` (numbers)
};

// The list statement of `records` (in the order given): headers and cells by column,
// alignments from the table layout (header row "__header__", body rows by record `id`),
// the totals row "TOTAL ({n})" when there are several records and a column the module's
// indicators add up (only those columns get their sum),
// a reference only for a single record, the layout's density; signable.
Json list_statement(const ModuleDefinition& module, const Json& records, const StatementRequest& request,
                    const DocumentContext& context);

// The sheet to fill in by hand: "Repère", the module's non-computed fields cut to 5
// (portrait) or 8 (landscape), "Reporté" and "Réf. app"; 12 (portrait) or 10
// (landscape) numbered rows with "[ ]" under "Reporté"; not signable.
Json blank_entry_sheet(const ModuleDefinition& module, pdf::PageOrientation orientation,
                       const DocumentContext& context);

}  // namespace bativa::core
