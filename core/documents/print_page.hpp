#pragma once
// A document definition as an HTML page for the platform's print dialog.
#include <string>
#include <string_view>

#include "documents/document_definition.hpp"
#include "util/json.hpp"

namespace bativa::core {

// The print page: a UTF-8 HTML document in French with its A4 style sheet, the stripe,
// the header, the title, the table, the signature block when signable and the footer
// "{format} · Page 1 / 1". Every text from the definition is escaped; images are used
// only when they are `data:image/…` URLs.
std::string render_print_page(const DocumentDefinition& definition);

// The same from the definition as the page sends it.
std::string render_print_page(const Json& definition);

// Text with &, <, > and " as character entities (invalid UTF-8 bytes as U+FFFD).
std::string escape_html(std::string_view text);

}  // namespace bativa::core
