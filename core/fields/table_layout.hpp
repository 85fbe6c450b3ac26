#pragma once
// The table layout preference of a list, kept per module: a density, per-column
// overrides and per-cell overrides keyed "{row id}::{column key}" (the header row's id is
// "__header__"); the default alignment of a column; and the alignment every cell takes
// from them. The list on screen and the list statement read cells through this one rule.
#include <map>
#include <string>
#include <string_view>

#include "catalogue/module_definition.hpp"
#include "util/json.hpp"

namespace bativa::core {

inline constexpr std::string_view kHeaderRow = "__header__";

// What a column or a cell overrides; an empty text is not overridden.
struct AlignmentOverride {
    std::string h;    // "left", "center" or "right"
    std::string v;    // "top", "middle" or "bottom"
    std::string pad;  // "compact", "normal" or "confort"
};

struct TableLayoutPreference {
    std::string density = "normal";
    std::map<std::string, AlignmentOverride> columns;  // by column key
    std::map<std::string, AlignmentOverride> cells;    // by "{row id}::{column key}"
};

// One module's layout as stored: an unrecognised density reads as "normal", members with
// other values are dropped and overrides left empty are dropped. Anything but an object
// gives the default layout.
TableLayoutPreference table_layout_from_json(const Json& stored);

// {densiteGlobale, colonnes, cellules} as stored.
Json table_layout_json(const TableLayoutPreference& layout);

// "left", "center" or "right": right for numeric columns (number types, computed
// amounts, amount-like keys), centre for dates, statuses, codes and references,
// left otherwise. The key alone decides for a column without a field (nullptr).
std::string_view default_alignment(const FieldDefinition* field, std::string_view key);

struct CellAlignment {
    std::string h;
    std::string v;
    std::string pad;
};

// The alignment of one cell: each member from the cell's override, else the column's,
// else the default (`default_h`, "middle", the layout's density).
CellAlignment effective_alignment(const TableLayoutPreference& layout, std::string_view row_id,
                                  std::string_view column, std::string_view default_h);

// {h, v, pad}.
Json cell_alignment_json(const CellAlignment& alignment);

}  // namespace bativa::core
