// The commands of a register's CSV file and of a record's WhatsApp recap.
#include <algorithm>

#include "api/command_groups.hpp"
#include "csv/csv_file.hpp"
#include "documents/record_recap.hpp"
#include "documents/whatsapp_recipient.hpp"
#include "fields/countries.hpp"
#include "util/base64.hpp"

namespace bativa::core {
namespace {

const ModuleDefinition& module_argument(const Json& arguments) {
    return module_by_id(text_argument(arguments, "module"));
}

// The CSV file of the records handed over (`fiches`, in their order), ready for the
// file-saving host command: {nomFichier, typeMedia, contenuBase64, lignes}.
CommandAnswer export_csv(const Json& arguments) {
    const ModuleDefinition& module = module_argument(arguments);
    const Json& records = json_argument(arguments, "fiches");
    return CommandAnswer::success(Json{
        {"nomFichier", csv_file_name(module, clock_argument(arguments))},
        {"typeMedia", kCsvMediaType},
        {"contenuBase64", base64_encode(csv_file_bytes(module, records))},
        {"lignes", records.is_array() ? records.size() : 0},
    });
}

// The records that a CSV file (`contenuBase64`, its bytes) gives the module, from its data
// line `debut` (0 first), at most `nombre` of them (all when absent):
// {fiches, lignes (the file's data lines), colonnes, encodage ("utf-8", or "windows-1252"
// for a file that is not UTF-8)}; the French reason when it gives none.
CommandAnswer read_csv(const Json& arguments) {
    const auto bytes = base64_decode_lenient(text_argument(arguments, "contenuBase64"));
    if (!bytes) return CommandAnswer::failure(std::string(kCsvUnreadable));
    CsvLineRange range;
    const double first = number_argument(arguments, "debut", 0);
    const double count = number_argument(arguments, "nombre", -1);
    constexpr double kMost = 1e15;  // far above any file's line count, still exact as an integer
    if (first > 0) range.first = static_cast<std::size_t>(std::min(first, kMost));
    if (count >= 0) range.count = static_cast<std::size_t>(std::min(count, kMost));
    const CsvImport read = import_csv(module_argument(arguments), *bytes, clock_argument(arguments), range);
    if (!read.error.empty()) return CommandAnswer::failure(read.error);
    return CommandAnswer::success(
        Json{{"fiches", read.records},
             {"lignes", read.data_lines},
             {"colonnes", read.matched_columns},
             {"encodage", read.read_as == CsvEncoding::Windows1252 ? "windows-1252" : "utf-8"}});
}

CommandAnswer recap(const Json& arguments) {
    return CommandAnswer::success(record_recap(module_argument(arguments), json_argument(arguments, "fiche"),
                                               organisation_identity_from_json(json_argument(arguments, "structure"))));
}

// The calling code of the organisation's country (`paysCode`, "CG" → "+242").
std::string_view calling_code_argument(const Json& arguments) {
    return country_by_code(text_argument(arguments, "paysCode")).indicatif;
}

// {numero, paysCode} → the digits of the number in international form, "" for nobody.
CommandAnswer recipient(const Json& arguments) {
    return CommandAnswer::success(
        whatsapp_recipient(text_argument(arguments, "numero"), calling_code_argument(arguments)));
}

// {module, fiche, paysCode} → the digits of the record's own telephone number in
// international form, "" when it has none.
CommandAnswer record_recipient(const Json& arguments) {
    const std::string number = record_telephone(module_argument(arguments), json_argument(arguments, "fiche"));
    return CommandAnswer::success(whatsapp_recipient(number, calling_code_argument(arguments)));
}

}  // namespace

void add_sharing_commands(std::vector<CommandEntry>& entries) {
    entries.insert(entries.end(), {
        {"exporter_csv", export_csv},
        {"lire_csv", read_csv},
        {"recapitulatif_fiche", recap},
        {"destinataire_whatsapp", recipient},
        {"destinataire_fiche", record_recipient},
    });
}

}  // namespace bativa::core
