/*
 * Decides which addresses the window may load, and maps an address of its own origin to the
 * embedded file it names.
 */
#include "window_navigation.hpp"

#include "asset_path.hpp"

namespace bativa::host {

bool is_allowed_window_navigation(std::string_view uri) {
    const std::string own = std::string(kWindowOrigin) + "/";
    if (uri == kWindowOrigin || uri.starts_with(own)) return true;
    if (uri == "about:blank" || uri == "about:srcdoc") return true;
    return uri.starts_with("blob:" + own);
}

std::string window_asset_path(std::string_view uri) {
    if (uri == kWindowOrigin) return "index.html";
    if (!uri.starts_with(std::string(kWindowOrigin) + "/")) return {};
    return asset_path(uri.substr(kWindowOrigin.size()));
}

}  // namespace bativa::host
