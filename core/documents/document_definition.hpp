#pragma once
// The document definition: what an A4 document (record sheet, list statement, blank
// entry sheet) shows, drawn as a PDF file or as a print page.
#include <optional>
#include <string>
#include <vector>

#include "documents/organisation_identity.hpp"
#include "pdf/pdf_types.hpp"
#include "util/json.hpp"

namespace bativa::core {

// Table density: cell paddings.
enum class Densite { compact, normal, confort };

// Vertical placement asked for a cell.
enum class Vertical { top, middle, bottom };

// The alignment settings a header or body cell may carry of its own ({`h`, `v`, `pad`}).
struct CellSettings {
    std::optional<pdf::Align> h;
    std::optional<Vertical> v;
    std::optional<Densite> pad;
};

// A table cell: its text, and the settings given with the cell itself.
struct Cell {
    std::string text;
    CellSettings settings;
};

struct DocumentDefinition {
    std::string titre;
    std::string reference;  // shown only when not blank
    std::string dateDocument;
    OrganisationIdentity structure;
    std::vector<std::string> entetes;
    std::vector<std::vector<Cell>> lignes;
    std::vector<Cell> ligneTotaux;  // empty: no totals row
    std::vector<std::optional<pdf::Align>> alignements;
    std::vector<CellSettings> alignementsEntetes;
    std::vector<std::vector<CellSettings>> alignementsCellules;
    std::vector<std::string> largeursColonnes;
    Densite densiteTableau = Densite::normal;
    bool signable = false;
    pdf::PageOrientation orientation = pdf::PageOrientation::Portrait;
};

// Reads a definition sent by the page, leniently: missing or ill-typed members take
// their defaults, texts may be numbers, a cell may be a text or an object holding
// `text` (or `texte`) with `h`, `v` and `pad`; unknown alignment, density or
// orientation words count as absent; `structure` is laid over its defaults.
DocumentDefinition document_definition_from_json(const Json& definition);

// The alignment word ("left", "center", "right"); nothing for any other value.
std::optional<pdf::Align> align_from_json(const Json& value);

}  // namespace bativa::core
