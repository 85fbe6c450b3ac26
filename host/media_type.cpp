/*
 * Maps a file path to the media type it is served with. It takes the extension of the last path
 * segment, lowercases it and scans a fixed table; anything unmatched is served as octet-stream.
 */
#include "media_type.hpp"

#include <string>

namespace bativa::host {
namespace {

struct MediaType {
    std::string_view extension;
    std::string_view type;
};

constexpr MediaType kMediaTypes[] = {
    {"html", "text/html; charset=utf-8"},
    {"htm", "text/html; charset=utf-8"},
    {"js", "text/javascript; charset=utf-8"},
    {"mjs", "text/javascript; charset=utf-8"},
    {"css", "text/css; charset=utf-8"},
    {"json", "application/json"},
    {"wasm", "application/wasm"},
    {"svg", "image/svg+xml"},
    {"png", "image/png"},
    {"jpg", "image/jpeg"},
    {"jpeg", "image/jpeg"},
    {"gif", "image/gif"},
    {"webp", "image/webp"},
    {"ico", "image/x-icon"},
    {"ttf", "font/ttf"},
    {"woff", "font/woff"},
    {"woff2", "font/woff2"},
    {"txt", "text/plain; charset=utf-8"},
    {"webmanifest", "application/manifest+json"},
};

}  // namespace

std::string_view media_type_of(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    // Only the last segment is searched for a dot, so "icones.v2/logo" has no extension.
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos) return "application/octet-stream";
    std::string extension;
    for (const char c : name.substr(dot + 1)) {
        // Only ASCII letters are lowered, so "APP.JS" finds "js". A name ending in a dot gives an
        // empty extension, which no row matches.
        extension += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    for (const MediaType& known : kMediaTypes) {
        if (known.extension == extension) return known.type;
    }
    return "application/octet-stream";
}

}  // namespace bativa::host
