#pragma once
// One file of the page, embedded in the executable at build time.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>

namespace bativa::host {

struct EmbeddedAsset {
    std::string_view path;        // "index.html", "app.js", "icones/dossier.svg" (no leading "/")
    std::string_view media_type;  // "text/html; charset=utf-8", "application/wasm", …
    std::span<const std::uint8_t> bytes;
};

// Finds an embedded asset by its path; nothing when there is none.
using AssetLookup = std::function<std::optional<EmbeddedAsset>(std::string_view path)>;

}  // namespace bativa::host
