/*
 * Builds the two host bridge scripts by filling {name} placeholders in script templates, and
 * places a script tag in served HTML. Both scripts share one template that defines a frozen invoke
 * on window only if it is absent. Only its {send} step differs: a message posted on a WebKit
 * handler channel, or a token-bearing POST to the loopback bridge. Each wrapper returns early when
 * its channel or token is missing.
 */
#include "page_integration.hpp"

#include <cctype>

namespace bativa::host {
namespace {

// `text` with every "{name}" replaced by `value`.
std::string fill(std::string text, std::string_view name, std::string_view value) {
    const std::string key = "{" + std::string(name) + "}";
    // The search resumes after the inserted value, so a value that contains the key is never
    // filled again. For example, filling {a} with "{a}" in "{a}{a}" ends after two replacements.
    for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + value.size())) {
        text.replace(at, key.size(), value);
    }
    return text;
}

// Defines the entry point once; {send} turns `request` (JSON text) into `answer`.
constexpr std::string_view kEntryPoint = R"(if (!Object.prototype.hasOwnProperty.call(window, '{entry}')) {
  const invoke = async (command, args) => {
    const request = JSON.stringify({ command: String(command), args: args === undefined ? {} : args });
{send}
    if (answer && answer.ok === true) return answer.result;
    throw new Error(answer && typeof answer.error === 'string' ? answer.error : 'Réponse de l\'hôte illisible');
  };
  Object.defineProperty(window, '{entry}', {
    value: Object.freeze({ invoke }), enumerable: false, configurable: false, writable: false,
  });
}
)";

constexpr std::string_view kWindowScript = R"((() => {
'use strict';
const handlers = window.webkit && window.webkit.messageHandlers;
const channel = handlers && handlers['{channel}'];
if (!channel) return;
{entry_point}})();
)";

constexpr std::string_view kWindowSend =
    R"(    const answer = JSON.parse(await channel.postMessage(request));)";

// A token found in the fragment is stored for the session; otherwise a token stored earlier is
// used, so a reload after the fragment is removed still finds one.
constexpr std::string_view kWebScript = R"((() => {
'use strict';
const key = '{key}';
const match = /(?:^#|&)jeton=([0-9a-f]{64})(?:&|$)/.exec(location.hash);
let token = match ? match[1] : null;
try {
  if (token) sessionStorage.setItem(key, token); else token = sessionStorage.getItem(key);
} catch (error) { /* no session store: the token lives as long as the page */ }
if (match) history.replaceState(history.state, '', location.pathname + location.search);
if (!token) return;
{entry_point}})();
)";

constexpr std::string_view kWebSend = R"(    const response = await fetch('{path}', {
      method: 'POST', cache: 'no-store', credentials: 'omit',
      headers: { 'Content-Type': 'application/json', '{header}': token }, body: request,
    });
    if (!response.ok) throw new Error('Pont hôte indisponible : HTTP ' + response.status);
    const answer = await response.json();)";

std::string entry_point(std::string_view send) {
    // The inner fill names both {entry} occurrences; the outer one then replaces {send} with the
    // channel-specific code.
    return fill(fill(std::string(kEntryPoint), "entry", kInvokeEntryPoint), "send", send);
}

}  // namespace

std::string window_bridge_script() {
    const std::string script = fill(std::string(kWindowScript), "channel", kWindowBridgeChannel);
    return fill(script, "entry_point", entry_point(kWindowSend));
}

std::string web_bridge_script() {
    const std::string send =
        fill(fill(std::string(kWebSend), "path", kWebBridgePath), "header", kWebBridgeTokenHeader);
    return fill(fill(std::string(kWebScript), "key", kWebBridgeTokenKey), "entry_point", entry_point(send));
}

std::string insert_head_script(std::string_view html, std::string_view script) {
    std::string tag = "<script>";
    tag += script;
    tag += "</script>";
    // Tests each '<' for a case-insensitive "head" followed by '>', whitespace or the end of the
    // text. In "<header></header><head>", the first '<' fails on the 'e' after "head", the second
    // fails on its name, and the third matches.
    for (std::size_t at = html.find('<'); at != std::string_view::npos; at = html.find('<', at + 1)) {
        // Fewer than five characters left cannot hold "<head", and no later '<' can either.
        if (html.size() - at < 5) break;
        std::string name;
        for (std::size_t i = at + 1; i < at + 5; ++i) {
            name += static_cast<char>(std::tolower(static_cast<unsigned char>(html[i])));
        }
        if (name != "head") continue;
        const std::size_t after_name = at + 5;
        if (after_name < html.size() && html[after_name] != '>' &&
            !std::isspace(static_cast<unsigned char>(html[after_name]))) {
            continue;  // <header>, <headline>…
        }
        const std::size_t close = html.find('>', after_name);
        // A head tag with no closing '>' ends the scan, so the script goes at the start.
        if (close == std::string_view::npos) break;
        return std::string(html.substr(0, close + 1)) + tag + std::string(html.substr(close + 1));
    }
    return tag + std::string(html);
}

}  // namespace bativa::host
