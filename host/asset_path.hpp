#pragma once
// From the path part of a request address to the embedded file it names.
#include <string>
#include <string_view>

namespace bativa::host {

// "/" or "" → "index.html"; "/icones/a%20b.svg?x=1#y" → "icones/a b.svg". Empty for a
// path that does not decode (bad escape, NUL byte) or holds a "." or ".." segment.
std::string asset_path(std::string_view url_path);

}  // namespace bativa::host
