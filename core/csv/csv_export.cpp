/*
 * Writes module records as semicolon-separated CSV: a header of field labels, then one line per
 * record in field order, with lines joined by CRLF. Cells are quoted only when they contain a
 * semicolon, quote or line break, and numbers are written without exponents. csv_file_bytes
 * prefixes a UTF-8 byte order mark, and csv_file_name builds the name from the module id and the
 * clock's date.
 */
#include <cstdint>
#include <string>

#include "csv/csv_file.hpp"
#include "fields/date_rules.hpp"
#include "util/value.hpp"

namespace bativa::core {
namespace {

// JavaScript's number text with any exponent written out: "1e+21" → "1000…0",
// "1.5e-7" → "0.00000015"; texts without exponent come back unchanged.
std::string plain_decimal(double number) {
    const std::string text = js_number_text(number);
    const auto e = text.find('e');
    if (e == std::string::npos) return text;
    const bool negative = text[0] == '-';
    const std::string mantissa = text.substr(negative ? 1 : 0, e - (negative ? 1 : 0));
    const int exponent = std::stoi(text.substr(e + 1));
    const auto point = mantissa.find('.');
    std::string digits = mantissa;
    int whole_digits = static_cast<int>(mantissa.size());
    if (point != std::string::npos) {
        digits.erase(point, 1);
        whole_digits = static_cast<int>(point);
    }
    // The exponent moves the decimal point. "1.5e-7" has digits "15" and whole_digits 1 − 7 = −6,
    // giving "0." plus six zeros plus "15". "1e+21" gets whole_digits 1 + 21 = 22, so "1" is
    // followed by 21 zeros.
    whole_digits += exponent;
    std::string out = negative ? "-" : "";
    // The value is below 1, so zeros fill the gap after "0." before the significant digits.
    if (whole_digits <= 0) return out + "0." + std::string(static_cast<std::size_t>(-whole_digits), '0') + digits;
    // The point lies past the last digit, so the digits are padded with trailing zeros.
    if (whole_digits >= static_cast<int>(digits.size()))
        return out + digits + std::string(static_cast<std::size_t>(whole_digits) - digits.size(), '0');
    // The point falls inside the digits and is put back there.
    return out + digits.substr(0, static_cast<std::size_t>(whole_digits)) + "." +
           digits.substr(static_cast<std::size_t>(whole_digits));
}

// Commas are not in the set, because the separator is a semicolon.
bool needs_quotes(const std::string& text) {
    return text.find_first_of(";\"\r\n") != std::string::npos;
}

void append_cells(std::string& out, const std::vector<std::string>& cells) {
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i > 0) out += ';';
        out += cells[i];
    }
}

}  // namespace

std::string csv_cell(const Json& value) {
    // Non-numbers, including null, strings and booleans, are written by value_text.
    const std::string text = value.is_number() ? plain_decimal(value.get<double>()) : value_text(value);
    if (!needs_quotes(text)) return text;
    std::string quoted = "\"";
    for (char c : text) {
        // Each inner quote is doubled inside the surrounding quotes.
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

std::string csv_text(const ModuleDefinition& module, const Json& records) {
    std::string out;
    std::vector<std::string> cells;
    for (const FieldDefinition& field : module.champs) cells.push_back(csv_cell(Json(field.libelle)));
    append_cells(out, cells);
    // A records value that is not an array yields only the header line.
    if (!records.is_array()) return out;
    for (const Json& record : records) {
        cells.clear();
        for (const FieldDefinition& field : module.champs) {
            const auto found = record.find(field.cle);  // end() for anything but an object
            // A missing key yields an empty cell, so columns stay aligned with the header.
            cells.push_back(found != record.end() ? csv_cell(*found) : std::string());
        }
        // CRLF goes before each record, so the text never ends with a line break.
        out += "\r\n";
        append_cells(out, cells);
    }
    return out;
}

std::string csv_file_bytes(const ModuleDefinition& module, const Json& records) {
    return "\xEF\xBB\xBF" + csv_text(module, records);
}

std::string csv_file_name(const ModuleDefinition& module, const Clock& clock) {
    std::string date = today_text(clock.year, clock.month, clock.day);
    // Slashes in today_text's date become dashes, which gives, for example, "28-11-2026".
    for (char& c : date) if (c == '/') c = '-';
    return module.id + "-" + date + ".csv";
}

}  // namespace bativa::core
