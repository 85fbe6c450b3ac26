#pragma once
// The window's fixed origin and what may be loaded in it.
#include <string>
#include <string_view>

namespace bativa::host {

// The custom URI scheme that serves the embedded page, and the window's start page.
inline constexpr std::string_view kWindowScheme = "bativa";
inline constexpr std::string_view kWindowOrigin = "bativa://app";
inline constexpr std::string_view kWindowStartPage = "bativa://app/index.html";

// True for addresses of the embedded page's own origin (and the blank, srcdoc and
// blob: documents it makes itself); every other origin is never loaded in the window.
bool is_allowed_window_navigation(std::string_view uri);

// The embedded file an address of the own origin names ("bativa://app/" → "index.html");
// empty for any other address or a path that asset_path refuses.
std::string window_asset_path(std::string_view uri);

}  // namespace bativa::host
