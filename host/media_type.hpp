#pragma once
// The media type a file of the page is served with, from its name's extension.
#include <string_view>

namespace bativa::host {

// "index.html" → "text/html; charset=utf-8", "x.wasm" → "application/wasm", …;
// "application/octet-stream" for an unknown extension. Case-insensitive.
std::string_view media_type_of(std::string_view path);

}  // namespace bativa::host
