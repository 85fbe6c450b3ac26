#pragma once
// The page's files as embedded in the executable at build time.
#include <cstddef>
#include <span>
#include <string_view>

#include "embedded_asset.hpp"

namespace bativa::host {

// One row of the generated table (sorted by path).
struct EmbeddedAssetEntry {
    const char* path;
    const char* media_type;
    const char* data;
    std::size_t size;
};

// The generated table; empty when the build had no page to embed.
std::span<const EmbeddedAssetEntry> embedded_asset_table();

// Finds an embedded file by its path ("index.html", "icones/x.svg"; no leading "/").
std::optional<EmbeddedAsset> find_embedded_asset(std::string_view path);

// find_embedded_asset as the AssetLookup the servers take.
AssetLookup embedded_assets();

}  // namespace bativa::host
