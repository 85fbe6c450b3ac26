#pragma once
// A register as a CSV file and back: the file the application writes (UTF-8 with a byte
// order mark, ";" between cells, CR LF between lines) and the reading of any CSV file
// into new records of a module.
#include <cstdint>
#include <optional>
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

// The bytes of Windows-1252 text (what a French Excel writes in "CSV (séparateur :
// point-virgule)") as UTF-8. Every byte is a character there: 0xE9 is "é", 0x80 "€",
// 0x92 "’"; the five bytes 0x81, 0x8D, 0x8F, 0x90 and 0x9D stay their C1 control.
std::string windows_1252_to_utf8(std::string_view bytes);

enum class CsvEncoding { Utf8, Windows1252 };

struct CsvText {
    std::string text;  // UTF-8
    CsvEncoding read_as = CsvEncoding::Utf8;
};

// The text of a chosen file's bytes: the bytes themselves when they are UTF-8 (or start
// with its byte order mark, invalid sequences then becoming U+FFFD), else the bytes read
// as Windows-1252. Nothing for bytes holding NUL: not a text file.
std::optional<CsvText> csv_text_of(std::string_view bytes);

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
    CsvEncoding read_as = CsvEncoding::Utf8;
};

// The data lines to read: from `first` (0 is the line after the header), at most `count`.
struct CsvLineRange {
    std::size_t first = 0;
    std::size_t count = SIZE_MAX;
};

// Reads a file's `bytes` (csv_text_of) as records of `module`. The header cells match,
// lower-cased, the first field whose key or label lower-cased is equal; other columns are
// ignored. Each following line gives one record: `est_exemple` false, number fields
// cleaned as csv_number, a cell of a choice field that is one of its options with case
// and accents folded ("ENTREE", "orange money") written as that option, other matched cells
// as they are; computed fields recomputed; a field with
// an automatic value (code, today) that is missing or empty gets it, the code made at the
// clock's time plus the line's rank in milliseconds so that lines read together do not
// share a code. Errors: fewer than two lines (kCsvNoData), bytes that hold NUL
// (kCsvUnreadable), no column matching a field of the module. Only the
// lines of `range` are built, so that a long file can be read in parts with one clock.
CsvImport import_csv(const ModuleDefinition& module, std::string_view bytes, const Clock& clock,
                     CsvLineRange range = {});

}  // namespace bativa::core
