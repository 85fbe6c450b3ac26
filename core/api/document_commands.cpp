#include "api/command_groups.hpp"
#include "documents/document_pdf.hpp"
#include "documents/print_page.hpp"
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

}  // namespace

void add_document_commands(std::vector<CommandEntry>& entries) {
    entries.insert(entries.end(), {
        {"image_qr", qr_address},
        {"document_pdf_base64", pdf_base64},
        {"page_impression", print_page},
    });
}

}  // namespace bativa::core
