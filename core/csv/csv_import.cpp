/*
 * Turns a chosen file's bytes into new records of a module. csv_text_of decodes the bytes,
 * csv_lines splits the text into lines outside quotes, csv_separator picks the separator from the
 * header, and csv_cells splits each line into cells. Each header cell is matched to a field. Each
 * data line in the requested range then becomes a JSON object: matched cells are converted by
 * field type, missing automatic values are filled, and computed fields are recomputed. csv_lines
 * and csv_cells must agree on what is quoted, or a quoted line break would cut a record in two.
 */
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "csv/csv_file.hpp"
#include "fields/date_rules.hpp"
#include "util/utf8.hpp"
#include "util/value.hpp"

namespace bativa::core {
namespace {

// csv_lines removes these three bytes so that the first header cell can match its field's label or
// key.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool is_number_field(FieldType type) {
    return type == FieldType::Entier || type == FieldType::Decimal || type == FieldType::Montant;
}

// The field a header cell names, by key or by label, compared lower-cased; nullptr when none.
const FieldDefinition* field_for_header(const ModuleDefinition& module, const std::string& header) {
    const std::string wanted = to_lower(header);
    for (const FieldDefinition& field : module.champs)
        if (to_lower(field.cle) == wanted || to_lower(field.libelle) == wanted) return &field;
    return nullptr;
}

// Used on both sides of the comparison, so "ENTREE", "  entrée " and "Entrée" all compare equal.
std::string folded(std::string_view text) { return remove_accents(to_lower(trim_js(text))); }

// A choice cell as stored: the option it names, with case and accents folded; else as it is.
std::string choice_cell(const FieldDefinition& field, const std::string& cell) {
    // A cell that folds onto no option is returned as typed (already trimmed by csv_cells), so a
    // misspelt choice is kept rather than dropped.
    const std::string wanted = folded(cell);
    for (const std::string& option : field.options)
        if (folded(option) == wanted) return option;
    return cell;
}

// The value a matched cell gives its field.
Json cell_value(const FieldDefinition& field, const std::string& cell) {
    // Every number cell gives a number: an empty or unreadable cell becomes 0, never an absent
    // value.
    if (is_number_field(field.type)) return json_number(csv_number(cell));
    if (field.type == FieldType::Select || field.type == FieldType::Statut) return choice_cell(field, cell);
    return cell;
}

std::string no_matching_column(const ModuleDefinition& module) {
    return "Aucune colonne de ce fichier CSV ne correspond aux champs de « " + module.nom +
           " » : aucune ligne importée.";
}

}  // namespace

std::vector<std::string_view> csv_lines(std::string_view text) {
    if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
    std::vector<std::string_view> lines;
    // Lines are split at LF, so a CR LF line keeps its CR until it is removed here; only
    // blank-looking lines are dropped, and kept lines are not trimmed.
    const auto keep = [&](std::string_view line) {
        if (line.ends_with('\r')) line.remove_suffix(1);
        if (!trim_js(line).empty()) lines.push_back(line);
    };
    bool quoted = false;  // a doubled quote inside quotes toggles twice, so this follows csv_cells
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Any quote toggles, so an unclosed quote keeps every later LF inside one final line.
        if (text[i] == '"') quoted = !quoted;
        if (text[i] != '\n' || quoted) continue;
        keep(text.substr(start, i - start));
        start = i + 1;
    }
    // The text after the last LF; when the text ends with LF this piece is empty and keep drops
    // it.
    keep(text.substr(start));
    return lines;
}

char csv_separator(std::string_view header_line) {
    // A semicolon anywhere in the header, even inside a quoted label, selects ";".
    return header_line.find(';') != std::string_view::npos ? ';' : ',';
}

std::vector<std::string> csv_cells(std::string_view line, char separator) {
    std::vector<std::string> cells;
    std::string cell;
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        // Inside quotes, "" gives one quote and skips both characters; a single quote closes the
        // quoted part, and the cell continues after it.
        if (quoted && c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
            cell += '"';
            ++i;
        } else if (quoted && c == '"') {
            quoted = false;
        } else if (quoted) {
            cell += c;
        } else if (c == '"') {
            quoted = true;
        } else if (c == separator) {
            // Trimming also removes spaces that were inside quotes, so "  gardé  " is stored as
            // gardé.
            cells.push_back(trim_js(cell));
            cell.clear();
        } else {
            cell += c;
        }
    }
    // The last cell is always pushed, so a trailing separator yields a final empty cell.
    cells.push_back(trim_js(cell));
    return cells;
}

double csv_number(std::string_view cell) {
    std::string cleaned;
    for (const Utf8Char c : Utf8Chars(cell))
        if (!is_js_white_space(c.code_point)) cleaned.append(cell.substr(c.offset, c.size));
    // Only the first comma changes: "1.250,50" becomes "1.250.50", which is not a number, so the
    // result is 0.
    if (const auto comma = cleaned.find(','); comma != std::string::npos) cleaned[comma] = '.';
    const auto number = js_number(Json(cleaned));
    // Rejects results like "Infinity", which would otherwise parse.
    return number && std::isfinite(*number) ? *number : 0;
}

CsvImport import_csv(const ModuleDefinition& module, std::string_view bytes, const Clock& clock,
                     CsvLineRange range) {
    CsvImport result;
    const std::optional<CsvText> text = csv_text_of(bytes);
    if (!text) {
        result.error = kCsvUnreadable;
        return result;
    }
    result.read_as = text->read_as;
    const std::vector<std::string_view> lines = csv_lines(text->text);
    // Blank lines are already gone, so a header followed only by blank lines fails here.
    if (lines.size() < 2) {
        result.error = kCsvNoData;
        return result;
    }
    const char separator = csv_separator(lines[0]);
    // One entry per header cell, in column order, with nullptr for a column that matches no field.
    std::vector<const FieldDefinition*> columns;
    for (const std::string& header : csv_cells(lines[0], separator)) {
        columns.push_back(field_for_header(module, header));
        if (columns.back()) ++result.matched_columns;
    }
    if (result.matched_columns == 0) {
        result.error = no_matching_column(module);
        return result;
    }
    // Counts every data line whatever the range, so callers reading in parts know the total.
    result.data_lines = lines.size() - 1;
    // first indexes lines, with the header at 0. Example with 7 data lines and range {6, 3}: first
    // = 7 and end = 7 + min(3, 8 − 7) = 8, so only the last line is read. Range {99, 3} clamps
    // first to 8 and makes end 8, which reads nothing. The min also keeps the default SIZE_MAX
    // count from overflowing.
    const std::size_t first = std::min(range.first, result.data_lines) + 1;
    const std::size_t end = first + std::min(range.count, lines.size() - first);
    for (std::size_t rank = first; rank < end; ++rank) {
        const std::vector<std::string> cells = csv_cells(lines[rank], separator);
        Json values = Json::object();
        values["est_exemple"] = false;
        // A short line leaves its missing fields absent; extra cells are ignored. Two columns
        // naming one field leave the later cell's value.
        for (std::size_t i = 0; i < columns.size() && i < cells.size(); ++i) {
            const FieldDefinition* field = columns[i];
            if (!field) continue;
            values[field->cle] = cell_value(*field, cells[i]);
        }
        Clock line_clock = clock;
        // The offset depends on the line's rank in the file, not on the range, so a line read in a
        // later part gets the same code as in a single reading.
        line_clock.epoch_ms += static_cast<std::int64_t>(rank - 1);
        for (const FieldDefinition& field : module.champs) {
            if (field.auto_rule == AutoRule::None) continue;
            const auto found = values.find(field.cle);
            if (found != values.end() && !is_empty_value(*found)) continue;
            // Dates take the clock's calendar day unshifted; only codes use the per-line clock.
            values[field.cle] = field.auto_rule == AutoRule::Code
                                    ? automatic_code(field.auto_prefix, line_clock)
                                    : today_text(clock.year, clock.month, clock.day);
        }
        // Formulas read only number fields, which never take automatic values, so
        // computing after the automatic values gives what computing in field order gives.
        recompute(module, values);
        result.records.push_back(std::move(values));
    }
    return result;
}

}  // namespace bativa::core
