#pragma once
// Serving the application's files from the assets embedded in the host: the
// application page (with the marker tag by which the page knows it was served over
// the LAN) for "/", the joining path and every path that names no file; embedded
// files by their path, with their own media types.
#include <string>
#include <string_view>

#include "embedded_asset.hpp"
#include "wifi/http_response.hpp"

namespace bativa::wifi {

inline constexpr std::string_view kMarkerTag = "<meta name=\"kolvar-wifi-host\" content=\"1\" />";

// The page text with the marker tag right before every "</head>", or in front of the
// whole text when it has none.
std::string with_marker_tag(std::string_view page);

// The GET answer for a decoded path: the application page, an embedded file, or 404.
Response serve_static(std::string_view path, const host::AssetLookup& assets);

}  // namespace bativa::wifi
