#pragma once
// What the host adds to the page it serves: the content security policy and the
// host bridge's invoke entry point, `window.__KOLVAR_HOTE__.invoke(command, args)`,
// which resolves with the command's result or rejects with an Error whose message is
// the host's French text. The entry point is never part of the page bundle, so the
// same bundle served to collaborators' browsers finds no host.
#include <string>
#include <string_view>

namespace bativa::host {

inline constexpr std::string_view kInvokeEntryPoint = "__KOLVAR_HOTE__";

// The window's script message channel (window.webkit.messageHandlers.<name>).
inline constexpr std::string_view kWindowBridgeChannel = "kolvarHote";

// The loopback bridge: route, token header, and the session-store key of the token.
inline constexpr std::string_view kWebBridgePath = "/bridge";
inline constexpr std::string_view kWebBridgeTokenHeader = "X-Bridge-Token";
inline constexpr std::string_view kWebBridgeTokenKey = "kolvar-jeton-pont";

// Own origin, inline scripts and styles, eval and WebAssembly; data: and blob: for
// everything; connections to the own origin and plain HTTP on the loopback addresses.
inline constexpr std::string_view kContentSecurityPolicy =
    "default-src 'self' data: blob:; "
    "script-src 'self' 'unsafe-inline' 'unsafe-eval' 'wasm-unsafe-eval' data: blob:; "
    "style-src 'self' 'unsafe-inline' data: blob:; "
    "img-src 'self' data: blob:; "
    "font-src 'self' data: blob:; "
    "connect-src 'self' data: blob: http://127.0.0.1:* http://localhost:*";

// The entry point over the window's script message channel (posts JSON text, reads the
// reply text). Injected at document start in the top frame.
std::string window_bridge_script();

// The entry point over the loopback bridge (fetch). It takes the token from the
// address fragment "#jeton=<64 hex>" into the session store, removes the fragment from
// the address bar, and defines the entry point only when a token is known.
std::string web_bridge_script();

// `html` with `<script>` + `script` + `</script>` placed right after its <head> tag
// (case-insensitive, attributes allowed), or at its very start when it has none.
std::string insert_head_script(std::string_view html, std::string_view script);

}  // namespace bativa::host
