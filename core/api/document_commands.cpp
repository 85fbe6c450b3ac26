#include "api/command_groups.hpp"
#include "documents/document_builders.hpp"
#include "documents/document_pdf.hpp"
#include "documents/orientation_preference.hpp"
#include "fields/date_rules.hpp"
#include "documents/print_page.hpp"
#include "documents/record_file_name.hpp"
#include "qr/qr_image.hpp"
#include "util/base64.hpp"

namespace bativa::core {
namespace {

// The QR code of a text as a `data:image/svg+xml` address; `cote` is the side in pixels.
CommandAnswer qr_address(const Json& arguments) {
    const double side = number_argument(arguments, "cote", kQrDefaultSide);
    const int clamped = side < 1 ? kQrDefaultSide : side > 4096 ? 4096 : static_cast<int>(side);
    return CommandAnswer::success(qr_image(text_argument(arguments, "texte"), clamped));
}

// The PDF of a document definition, as Base64 for the file-saving host command.
CommandAnswer pdf_base64(const Json& arguments) {
    const Json& definition = json_argument(arguments, "definition");
    if (!definition.is_object()) return CommandAnswer::failure("Définition de document manquante.");
    const std::vector<std::uint8_t> bytes = render_document_pdf(definition);
    return CommandAnswer::success(
        base64_encode(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())));
}

// The print page of a document definition, as HTML text.
CommandAnswer print_page(const Json& arguments) {
    const Json& definition = json_argument(arguments, "definition");
    if (!definition.is_object()) return CommandAnswer::failure("Définition de document manquante.");
    return CommandAnswer::success(render_print_page(definition));
}

// The identity and today's date from `structure` and `horloge`.
DocumentContext context_argument(const Json& arguments) {
    const Clock clock = clock_argument(arguments);
    const Json& structure = json_argument(arguments, "structure");
    return {structure.is_object() ? structure : Json::object(), today_text(clock.year, clock.month, clock.day)};
}

pdf::PageOrientation orientation_argument(const Json& arguments) {
    return orientation_from_word(text_argument(arguments, "orientation"));
}

// The record sheet of `fiche` titled `titre`.
CommandAnswer record_sheet_definition(const Json& arguments) {
    const Json& record = json_argument(arguments, "fiche");
    if (!record.is_object()) return CommandAnswer::failure("Fiche manquante.");
    return CommandAnswer::success(record_sheet(module_by_id(text_argument(arguments, "module")), record,
                                               text_argument(arguments, "titre"), orientation_argument(arguments),
                                               context_argument(arguments)));
}

// The list statement of `fiches`, with the module's table layout (`disposition`) and the
// sums of its fields over the records (`sommes`, worked out by the page's list).
CommandAnswer list_statement_definition(const Json& arguments) {
    const Json& records = json_argument(arguments, "fiches");
    if (!records.is_array()) return CommandAnswer::failure("Liste de fiches manquante.");
    StatementRequest request{text_argument(arguments, "titre"), orientation_argument(arguments),
                             table_layout_from_json(json_argument(arguments, "disposition")),
                             json_argument(arguments, "sommes")};
    return CommandAnswer::success(
        list_statement(module_by_id(text_argument(arguments, "module")), records, request, context_argument(arguments)));
}

CommandAnswer blank_sheet_definition(const Json& arguments) {
    return CommandAnswer::success(blank_entry_sheet(module_by_id(text_argument(arguments, "module")),
                                                    orientation_argument(arguments), context_argument(arguments)));
}

// The record's reference: its first list column, else the start of its id.
CommandAnswer reference(const Json& arguments) {
    return CommandAnswer::success(
        record_reference(module_by_id(text_argument(arguments, "module")), json_argument(arguments, "fiche")));
}

// The PDF file name of the record's sheet: its code and its display key.
CommandAnswer record_file(const Json& arguments) {
    return CommandAnswer::success(
        record_file_name(module_by_id(text_argument(arguments, "module")), json_argument(arguments, "fiche")));
}

// The orientation preference from its stored text (`texte`, absent when never stored).
CommandAnswer orientations(const Json& arguments) {
    return CommandAnswer::success(orientation_preference_json(
        orientation_preference_from_text(text_argument(arguments, "texte"))));
}

}  // namespace

void add_document_commands(std::vector<CommandEntry>& entries) {
    entries.insert(entries.end(), {
        {"image_qr", qr_address},
        {"document_pdf_base64", pdf_base64},
        {"page_impression", print_page},
        {"document_fiche", record_sheet_definition},
        {"document_etat", list_statement_definition},
        {"document_vierge", blank_sheet_definition},
        {"reference_fiche", reference},
        {"nom_fichier_fiche", record_file},
        {"lire_orientations", orientations},
    });
}

}  // namespace bativa::core
