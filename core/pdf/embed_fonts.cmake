# Writes OUTPUT, a C++ source holding the bytes of the four Roboto faces found in FONT_DIR
# and of the fallback font FALLBACK_FONT.
# Run as: cmake -DFONT_DIR=<folder> -DFALLBACK_FONT=<file.ttf> -DOUTPUT=<file.cpp> -P embed_fonts.cmake
function(byte_array name file package)
  if(NOT EXISTS "${file}")
    message(FATAL_ERROR "Missing ${file}: install the Debian package ${package}")
  endif()
  file(READ "${file}" hex HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(REGEX REPLACE "((0x..,){24})" "\\1\n" bytes "${bytes}")
  set(array "const std::uint8_t ${name}[] = {\n${bytes}};\n\n" PARENT_SCOPE)
endfunction()

set(faces Regular Medium Italic MediumItalic)
set(arrays "")
set(cases "")
foreach(face ${faces})
  byte_array(k${face} "${FONT_DIR}/Roboto-${face}.ttf" fonts-roboto-unhinted)
  string(APPEND arrays "${array}")
  string(APPEND cases "    case FontFace::${face}: return {k${face}, sizeof k${face}};\n")
endforeach()
byte_array(kFallback "${FALLBACK_FONT}" fonts-dejavu-core)
string(APPEND arrays "${array}")
file(WRITE "${OUTPUT}.tmp"
"// Generated at build time from the Roboto and fallback TrueType files. Do not edit.
#include \"pdf/roboto_fonts.hpp\"

namespace bativa::core::pdf {
namespace {

${arrays}}  // namespace

std::span<const std::uint8_t> roboto_font_file(FontFace face) {
    switch (face) {
${cases}    }
    return {};
}

std::span<const std::uint8_t> fallback_font_file() { return {kFallback, sizeof kFallback}; }

}  // namespace bativa::core::pdf
")
file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")
