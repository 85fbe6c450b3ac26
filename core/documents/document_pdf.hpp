#pragma once
// A document definition drawn as an A4 PDF file: stripe, three-column header, double
// rule, title, table with its header row on every page, signature block and footers.
#include <cstdint>
#include <vector>

#include "documents/document_definition.hpp"
#include "util/json.hpp"

namespace bativa::core {

// The PDF file of the definition. Images that cannot be read (not PNG or JPEG, damaged)
// are left out as if absent; drawing itself cannot fail.
std::vector<std::uint8_t> render_document_pdf(const DocumentDefinition& definition);

// The same from the definition as the page sends it (read by document_definition_from_json).
std::vector<std::uint8_t> render_document_pdf(const Json& definition);

}  // namespace bativa::core
