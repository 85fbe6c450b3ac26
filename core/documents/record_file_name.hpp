#pragma once
// The name of the PDF file of one record's sheet: a name the mason can find in his
// Documents folder and send as it is.
#include <string>

#include "catalogue/module_definition.hpp"
#include "util/json.hpp"

namespace bativa::core {

// "{code} - {display key}.pdf": the record's automatic code (else its reference on
// documents), then its display key when that says something more (at most 60
// characters), accents written without their marks and the rest through the safe name
// rule (runs of dots made one): "CAI-2026-0417 - Elevation parpaings.pdf",
// "EQU-2026-0042 - Jean-Paul N_Goma.pdf", "CHA-2026-0417.pdf".
std::string record_file_name(const ModuleDefinition& module, const Json& record);

}  // namespace bativa::core
