/*
 * Looks up an embedded page file by binary search over the generated, path-sorted table, and wraps
 * the matching row as views into the table's own data.
 */
#include "embedded_assets.hpp"

#include <algorithm>
#include <cstdint>

namespace bativa::host {

std::optional<EmbeddedAsset> find_embedded_asset(std::string_view path) {
    const auto table = embedded_asset_table();
    const auto found = std::lower_bound(table.begin(), table.end(), path,
                                        [](const EmbeddedAssetEntry& entry, std::string_view wanted) {
                                            return std::string_view(entry.path) < wanted;
                                        });
    // lower_bound stops at the first path not below the wanted one, so looking for "app" can land
    // on "app.js", and that row must be rejected here.
    if (found == table.end() || std::string_view(found->path) != path) return std::nullopt;
    return EmbeddedAsset{
        .path = found->path,
        .media_type = found->media_type,
        .bytes =
            std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(found->data), found->size),
    };
}

AssetLookup embedded_assets() {
    return find_embedded_asset;
}

}  // namespace bativa::host
