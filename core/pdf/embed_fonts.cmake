# Writes OUTPUT, a C++ source holding the bytes of the four Roboto faces found in FONT_DIR.
# Run as: cmake -DFONT_DIR=<folder> -DOUTPUT=<file.cpp> -P embed_fonts.cmake
set(faces Regular Medium Italic MediumItalic)
set(arrays "")
set(cases "")
foreach(face ${faces})
  set(file "${FONT_DIR}/Roboto-${face}.ttf")
  if(NOT EXISTS "${file}")
    message(FATAL_ERROR "Missing ${file}: install the Debian package fonts-roboto-unhinted")
  endif()
  file(READ "${file}" hex HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(REGEX REPLACE "((0x..,){24})" "\\1\n" bytes "${bytes}")
  string(APPEND arrays "const std::uint8_t k${face}[] = {\n${bytes}};\n\n")
  string(APPEND cases "    case FontFace::${face}: return {k${face}, sizeof k${face}};\n")
endforeach()
file(WRITE "${OUTPUT}.tmp"
"// Generated at build time from the Roboto TrueType files. Do not edit.
#include \"pdf/roboto_fonts.hpp\"

namespace bativa::core::pdf {
namespace {

${arrays}}  // namespace

std::span<const std::uint8_t> roboto_font_file(FontFace face) {
    switch (face) {
${cases}    }
    return {};
}

}  // namespace bativa::core::pdf
")
file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")
