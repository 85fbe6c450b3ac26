/*
 * Builds JSON definitions of printable documents for a module: a sheet for one record, a list
 * statement of many records, and a blank entry sheet to fill in by hand. Each definition starts
 * from document_base (title, date, structure, orientation), and the builders add headers, rows,
 * column widths or alignments. Values pass through cell_text, which writes amount fields in money
 * format with the currency read from the structure's "devise" member. statement_columns chooses
 * the list columns from module.colonnes and the page layout's column limit, and list_statement
 * resolves each cell's alignment from the request's layout.
 */
#include "documents/document_builders.hpp"

#include <algorithm>

#include "catalogue/catalogue.hpp"
#include "documents/document_layout.hpp"
#include "documents/orientation_preference.hpp"
#include "fields/amount_field.hpp"
#include "fields/money_format.hpp"
#include "util/utf8.hpp"
#include "util/value.hpp"

namespace bativa::core {
namespace {

// Written in a record sheet wherever a value is empty after trimming.
constexpr const char* kEmptyValue = "—";

bool is_landscape(pdf::PageOrientation orientation) { return orientation == pdf::PageOrientation::Landscape; }

const Json& member(const Json& object, const std::string& key) {
    // Absent keys and non-object inputs both return this one static null, so callers can read any
    // member without checks and keep a valid reference.
    static const Json kNull;
    if (!object.is_object()) return kNull;
    const auto found = object.find(key);
    return found == object.end() ? kNull : *found;
}

std::string currency_of(const DocumentContext& context) {
    return currency_word(value_text(member(context.structure, "devise")));
}

// The members every document shares.
Json document_base(std::string_view title, pdf::PageOrientation orientation, const DocumentContext& context) {
    return Json{{"titre", title},
                {"dateDocument", context.today},
                {"structure", context.structure.is_object() ? context.structure : Json::object()},
                {"orientation", orientation_word(orientation)}};
}

// A value as a document cell: amounts in money format, anything else as its text.
std::string cell_text(const FieldDefinition* field, const Json& value, const std::string& currency) {
    // With no field definition, as for a list key that names no field, the value is written as
    // plain text.
    if (field && is_amount_field(*field)) return money_format(value, currency);
    return value_text(value);
}

}  // namespace

std::string record_reference(const ModuleDefinition& module, const Json& record) {
    if (!module.colonnes.empty()) {
        std::string value = trim_js(value_text(member(record, module.colonnes.front())));
        if (!value.empty()) return value;
    }
    // Falls back to the first 8 code points of the id when the module lists no column or the first
    // listed column's value is blank.
    return first_code_points(value_text(member(record, "id")), 8);
}

Json record_sheet(const ModuleDefinition& module, const Json& record, std::string_view title,
                  pdf::PageOrientation orientation, const DocumentContext& context) {
    const std::string currency = currency_of(context);
    std::vector<std::pair<std::string, std::string>> pairs;
    for (const FieldDefinition& field : module.champs) {
        std::string text = trim_js(cell_text(&field, member(record, field.cle), currency));
        pairs.emplace_back(field.libelle, text.empty() ? kEmptyValue : std::move(text));
    }
    Json definition = document_base(title, orientation, context);
    Json rows = Json::array();
    if (is_landscape(orientation)) {
        // Landscape places two label/value pairs side by side, with half rounded up. For example,
        // 7 fields give half = 4: rows 0–3 hold fields 0–3 on the left and fields 4–6 on the
        // right, and the last row's right side stays empty.
        const std::size_t half = (pairs.size() + 1) / 2;
        for (std::size_t i = 0; i < half; ++i) {
            Json row = {pairs[i].first, pairs[i].second, "", ""};
            if (i + half < pairs.size()) {
                row[2] = pairs[i + half].first;
                row[3] = pairs[i + half].second;
            }
            rows.push_back(std::move(row));
        }
        definition["entetes"] = {"Rubrique", "Information", "Rubrique", "Information"};
        // Each pair of columns takes 50% of the width, as the portrait layout's two columns take
        // 100%.
        definition["largeursColonnes"] = {"19%", "31%", "19%", "31%"};
        definition["alignements"] = {"left", "left", "left", "left"};
    } else {
        for (auto& [label, text] : pairs) rows.push_back({label, text});
        definition["entetes"] = {"Rubrique", "Information enregistrée"};
        definition["largeursColonnes"] = {"34%", "66%"};
        definition["alignements"] = {"left", "left"};
    }
    definition["lignes"] = std::move(rows);
    definition["reference"] = record_reference(module, record);
    definition["signable"] = true;
    return definition;
}

std::vector<std::string> statement_columns(const ModuleDefinition& module, pdf::PageOrientation orientation) {
    const std::size_t limit = static_cast<std::size_t>(page_layout(orientation).max_list_columns);
    // The module's listed columns always come first, in their own order.
    std::vector<std::string> columns = module.colonnes;
    if (is_landscape(orientation)) {
        for (const FieldDefinition& field : module.champs) {
            // The check comes before the push, so landscape stops adding at exactly the layout's
            // limit.
            if (columns.size() >= limit) break;
            if (field.type == FieldType::Textarea) continue;
            if (std::find(columns.begin(), columns.end(), field.cle) != columns.end()) continue;
            columns.push_back(field.cle);
        }
    }
    // Also trims the listed columns themselves, in portrait too, when they exceed the limit.
    if (columns.size() > limit) columns.resize(limit);
    return columns;
}

Json list_statement(const ModuleDefinition& module, const Json& records, const StatementRequest& request,
                    const DocumentContext& context) {
    const std::string currency = currency_of(context);
    const std::vector<std::string> keys = statement_columns(module, request.orientation);
    std::vector<const FieldDefinition*> fields;
    std::vector<std::string> defaults;
    std::vector<Json> body_aligns;  // a body cell's alignment when the cell itself has no override
    Json headers = Json::array();
    Json column_aligns = Json::array();
    Json header_aligns = Json::array();
    for (const std::string& key : keys) {
        const FieldDefinition* field = find_field(module, key);
        fields.push_back(field);
        defaults.emplace_back(default_alignment(field, key));
        headers.push_back(field ? field->libelle : key);
        // The header row's resolved horizontal alignment also serves as the column's alignment.
        const CellAlignment header = effective_alignment(request.layout, kHeaderRow, key, defaults.back());
        column_aligns.push_back(header.h);
        header_aligns.push_back(cell_alignment_json(header));
        // Resolved once per column with no row id; it stands for every body cell when the layout
        // has no per-cell overrides.
        body_aligns.push_back(cell_alignment_json(effective_alignment(request.layout, {}, key, defaults.back())));
    }

    Json rows = Json::array();
    Json cell_aligns = Json::array();
    // Anything other than an array is treated as no records, giving an empty table.
    const Json& list = records.is_array() ? records : Json::array();
    for (const Json& record : list) {
        const std::string row_id = value_text(member(record, "id"));
        Json row = Json::array();
        Json aligns = Json::array();
        for (std::size_t c = 0; c < keys.size(); ++c) {
            row.push_back(cell_text(fields[c], member(record, keys[c]), currency));
            // Only when per-cell overrides exist is each cell resolved with its record's id and
            // column key.
            aligns.push_back(request.layout.cells.empty()
                                 ? body_aligns[c]
                                 : cell_alignment_json(effective_alignment(request.layout, row_id, keys[c], defaults[c])));
        }
        rows.push_back(std::move(row));
        cell_aligns.push_back(std::move(aligns));
    }

    Json definition = document_base(request.title, request.orientation, context);
    definition["entetes"] = std::move(headers);
    definition["lignes"] = std::move(rows);
    definition["alignements"] = std::move(column_aligns);
    definition["alignementsEntetes"] = std::move(header_aligns);
    definition["alignementsCellules"] = std::move(cell_aligns);
    definition["densiteTableau"] = request.layout.density;
    definition["signable"] = true;

    // Only the amounts the module's indicators add up have a total: a sum of unit prices
    // means nothing.
    std::vector<bool> summed;
    // A column is totalled only when it is an amount field and the module counts it in its sums.
    for (std::size_t c = 0; c < keys.size(); ++c)
        summed.push_back(fields[c] && is_amount_field(*fields[c]) && is_summed_field(module, keys[c]));
    const bool has_total = std::find(summed.begin(), summed.end(), true) != summed.end();
    // A total row needs at least one summed column and more than one record. The first cell always
    // holds the label, e.g. "TOTAL (3)", even if that column is summed. The sums are taken from
    // request.sums, not added up here.
    if (has_total && list.size() > 1) {
        Json totals = Json::array();
        for (std::size_t c = 0; c < keys.size(); ++c) {
            if (c == 0) totals.push_back("TOTAL (" + std::to_string(list.size()) + ")");
            else if (summed[c])
                totals.push_back(money_format(member(request.sums, keys[c]), currency));
            else
                totals.push_back("");
        }
        definition["ligneTotaux"] = std::move(totals);
    }
    // A single-record list also carries that record's reference.
    if (list.size() == 1) definition["reference"] = record_reference(module, list.front());
    return definition;
}

Json blank_entry_sheet(const ModuleDefinition& module, pdf::PageOrientation orientation,
                       const DocumentContext& context) {
    const PageLayout layout = page_layout(orientation);
    Json headers = Json::array({"Repère"});
    std::size_t fields = 0;
    for (const FieldDefinition& field : module.champs) {
        // Computed fields are left out, since they are not typed in by hand.
        if (field.type == FieldType::Calcule) continue;
        // At most the layout's max_blank_fields field columns, plus the number column and the two
        // closing columns.
        if (fields == static_cast<std::size_t>(layout.max_blank_fields)) break;
        headers.push_back(field.libelle);
        ++fields;
    }
    headers.push_back("Reporté");
    headers.push_back("Réf. app");
    Json rows = Json::array();
    // Portrait pages get 12 numbered rows and landscape pages 10; each row ends with an empty "[
    // ]" box and a blank cell for the app's reference.
    const int count = is_landscape(orientation) ? 10 : 12;
    for (int i = 1; i <= count; ++i) {
        Json row = Json::array({std::to_string(i)});
        for (std::size_t f = 0; f < fields; ++f) row.push_back("");
        row.push_back("[ ]");
        row.push_back("");
        rows.push_back(std::move(row));
    }
    Json definition = document_base("Fiche de saisie vierge — " + module.nom, orientation, context);
    definition["entetes"] = std::move(headers);
    definition["lignes"] = std::move(rows);
    // Unlike the record sheet and the list statement, this blank form is not marked signable.
    definition["signable"] = false;
    return definition;
}

}  // namespace bativa::core
