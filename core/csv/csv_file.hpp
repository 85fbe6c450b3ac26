#pragma once
// A register as a CSV file and back: the file the application writes (UTF-8 with a byte
// order mark, ";" between cells, CR LF between lines) and the reading of any CSV file
// into new records of a module.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/catalogue.hpp"
#include "util/json.hpp"

namespace bativa::core {

inline constexpr std::string_view kCsvMediaType = "text/csv;charset=utf-8";
inline constexpr std::string_view kCsvNoData = "Le fichier CSV ne contient aucune donnée à importer.";
inline constexpr std::string_view kCsvUnreadable =
    "Impossible de lire ce fichier CSV. Vérifiez l'encodage UTF-8 et les colonnes.";

// ------------------------------------------------------------------ export

// One cell as written: absent or null → "", a number in plain decimal form with a point
// and no grouping (135.5, 3800000), a text as it is; enclosed in double quotes (each
// inner quote doubled) when it holds ";", a double quote, CR or LF. Commas stay bare.
std::string csv_cell(const Json& value);

// The file's text without the byte order mark: the labels of every field of the module
// in definition order, then one line per record (a JSON array of records), CR LF
// between lines and none after the last. Envelope members are not written.
std::string csv_text(const ModuleDefinition& module, const Json& records);

// The file's bytes: U+FEFF (EF BB BF) followed by csv_text.
std::string csv_file_bytes(const ModuleDefinition& module, const Json& records);

// "{module id}-{JJ-MM-AAAA}.csv" for the clock's local date: module3-28-11-2026.csv.
std::string csv_file_name(const ModuleDefinition& module, const Clock& clock);

// ------------------------------------------------------------------ import

// The lines of a CSV text: a leading U+FEFF removed, split at LF or CR LF except inside
// double quotes (a quoted cell may hold line breaks and separators), lines empty after
// trimming dropped.
std::vector<std::string_view> csv_lines(std::string_view text);

// ";" when the header line contains one, else ",".
char csv_separator(std::string_view header_line);

// The cells of one line: double quotes open a quoted part wherever they stand, two
// double quotes inside it give one, the separator outside quotes ends a cell, and each
// cell is trimmed when it ends.
std::vector<std::string> csv_cells(std::string_view line, char separator);

// A number cell: every white space removed (NBSP and the narrow NBSP included), the
// first comma read as the decimal point; 0 when that is not a finite number.
// "25 000" → 25000, "12,5" → 12.5, "abc" → 0, "" → 0.
double csv_number(std::string_view cell);

// The records a CSV file gives a module, or why it gives none.
struct CsvImport {
    std::vector<Json> records;  // values to save as new records, in file order
    std::string error;          // French message; empty when records were read
    std::size_t matched_columns = 0;
    std::size_t data_lines = 0;  // lines after the header, whatever part was read
};

// The data lines to read: from `first` (0 is the line after the header), at most `count`.
struct CsvLineRange {
    std::size_t first = 0;
    std::size_t count = SIZE_MAX;
};

// Reads `text` (UTF-8) as records of `module`. The header cells match, lower-cased, the
// first field whose key or label lower-cased is equal; other columns are ignored. Each
// following line gives one record: `est_exemple` false, number fields cleaned as
// csv_number, other matched cells as they are; computed fields recomputed; a field with
// an automatic value (code, today) that is missing or empty gets it, the code made at the
// clock's time plus the line's rank in milliseconds so that lines read together do not
// share a code. Errors: fewer than two lines (kCsvNoData), text that is not UTF-8 or
// holds NUL bytes (kCsvUnreadable), no column matching a field of the module. Only the
// lines of `range` are built, so that a long file can be read in parts with one clock.
CsvImport import_csv(const ModuleDefinition& module, std::string_view text, const Clock& clock,
                     CsvLineRange range = {});

}  // namespace bativa::core
