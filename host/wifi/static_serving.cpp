/*
 * Answers GET paths from the embedded assets. serve_static sends "/", the joining path, every path
 * under it, and every path whose last segment has no dot to application_page. That page is
 * index.html made valid UTF-8 with the marker tag added. Any other path loses its leading slashes
 * and is refused when it holds "..". Otherwise it is looked up as an asset name and sent with that
 * asset's media type. An empty lookup function counts as no asset at all.
 */
#include "wifi/static_serving.hpp"

#include "util/utf8.hpp"

namespace bativa::wifi {
namespace {

constexpr std::string_view kJoinPath = "/rejoindre-equipe";

std::optional<host::EmbeddedAsset> find_asset(const host::AssetLookup& assets, std::string_view path) {
    if (!assets) return std::nullopt;
    return assets(path);
}

std::string_view bytes_view(const host::EmbeddedAsset& asset) {
    return {reinterpret_cast<const char*>(asset.bytes.data()), asset.bytes.size()};
}

// "/rejoindre-equipe/x" matches because the next character must be '/'; "/rejoindre-equipeX.js"
// does not.
bool is_page_path(std::string_view path) {
    if (path == "/" || path == kJoinPath) return true;
    return path.size() > kJoinPath.size() && path.substr(0, kJoinPath.size()) == kJoinPath &&
           path[kJoinPath.size()] == '/';
}

Response application_page(const host::AssetLookup& assets) {
    const auto index = find_asset(assets, "index.html");
    if (!index) return text_response(404, "index.html introuvable");
    Response response;
    response.media_type = "text/html; charset=utf-8";
    // Invalid bytes are replaced before marking; for example "\xFF" becomes U+FFFD.
    response.add(with_marker_tag(core::valid_utf8(bytes_view(*index))));
    return response;
}

}  // namespace

std::string with_marker_tag(std::string_view page) {
    constexpr std::string_view kHeadEnd = "</head>";
    // With no "</head>" at all, the tag goes in front of the whole page.
    if (page.find(kHeadEnd) == std::string_view::npos) return std::string(kMarkerTag) + std::string(page);
    std::string marked;
    marked.reserve(page.size() + kMarkerTag.size());
    std::size_t from = 0;
    // Each exact, case-sensitive "</head>" gets the tag before it. from moves past the match so
    // that the search goes on after it.
    for (std::size_t at = page.find(kHeadEnd); at != std::string_view::npos; at = page.find(kHeadEnd, from)) {
        marked += page.substr(from, at - from);
        marked += kMarkerTag;
        marked += kHeadEnd;
        from = at + kHeadEnd.size();
    }
    marked += page.substr(from);
    return marked;
}

Response serve_static(std::string_view path, const host::AssetLookup& assets) {
    if (is_page_path(path)) return application_page(assets);
    const std::size_t last_slash = path.rfind('/');
    // With no slash the whole path is the last segment. "/api/wifi/info/" gives an empty last
    // segment, so it gets the page.
    const std::string_view last_segment = last_slash == std::string_view::npos ? path : path.substr(last_slash + 1);
    if (last_segment.find('.') == std::string_view::npos) return application_page(assets);

    std::string_view file = path;
    while (!file.empty() && file.front() == '/') file.remove_prefix(1);
    // Any "..", even inside a name such as "a..b.js", gives 404.
    if (file.find("..") != std::string_view::npos) return text_response(404, "Not Found");
    const auto asset = find_asset(assets, file);
    if (!asset) return text_response(404, "Not Found");
    Response response;
    response.media_type = std::string(asset->media_type);
    response.body.push_back(bytes_view(*asset));
    return response;
}

}  // namespace bativa::wifi
