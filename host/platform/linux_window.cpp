// The window on Linux: GTK 3 and WebKitGTK 4.1.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <iostream>
#include <string>

#include "bridge_protocol.hpp"
#include "page_integration.hpp"
#include "platform/window.hpp"
#include "start_trace.hpp"
#include "window_navigation.hpp"
#include "window_size.hpp"

namespace bativa::host::platform {
namespace {

// Printed on stderr when GTK cannot start or the web view cannot be built, and run_main_window
// then returns 1.
constexpr const char* kStartupError = "Erreur au démarrage de l'application KOLVAR";
constexpr const char* kTitle = "KOLVAR Bativa";
constexpr const char* kApplicationId = "com.kolvar.bativa";

// What a window manager adds around the inner size: a title bar and thin borders (GTK
// draws no more; client-side decorations stay inside the work area too).
constexpr WindowSize kFrameAllowance{16, 48};

// The work area of the primary monitor (else the first one), 0 × 0 when unknown.
WindowSize work_area() {
    // Needs GTK already initialised; a missing display or monitor gives 0 × 0, which is what
    // fitted_window_size then receives.
    GdkDisplay* display = gdk_display_get_default();
    if (display == nullptr) return {};
    GdkMonitor* monitor = gdk_display_get_primary_monitor(display);
    // Without a primary monitor, monitor 0 is used whenever at least one exists.
    if (monitor == nullptr && gdk_display_get_n_monitors(display) > 0) monitor = gdk_display_get_monitor(display, 0);
    if (monitor == nullptr) return {};
    GdkRectangle area{};
    gdk_monitor_get_workarea(monitor, &area);
    return {area.width, area.height};
}

void finish_not_found(WebKitURISchemeRequest* request) {
    // The error is freed right after the request has been finished with it.
    GError* error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "Fichier introuvable");
    webkit_uri_scheme_request_finish_error(request, error);
    g_error_free(error);
}

// Serves one file of the embedded page, with the content security policy.
void serve_embedded_file(WebKitURISchemeRequest* request, gpointer data) {
    // data is the WindowOptions registered with the scheme in new_web_context, so the options must
    // outlive the web context.
    const auto* options = static_cast<const WindowOptions*>(data);
    const std::string path = window_asset_path(webkit_uri_scheme_request_get_uri(request));
    trace_start("schéma : " + path);
    // An empty path skips the lookup and ends as not found, the same as an unknown asset.
    const std::optional<EmbeddedAsset> asset = path.empty() ? std::nullopt : options->assets(path);
    if (!asset) {
        finish_not_found(request);
        return;
    }
    // The bytes live in the executable: the stream reads them without a copy.
    GInputStream* stream = g_memory_input_stream_new_from_data(
        asset->bytes.data(), static_cast<gssize>(asset->bytes.size()), nullptr);
    // The response gets the stream and its exact length; our references to both are dropped at the
    // end, after the request is finished.
    WebKitURISchemeResponse* response =
        webkit_uri_scheme_response_new(stream, static_cast<gint64>(asset->bytes.size()));
    webkit_uri_scheme_response_set_status(response, 200, "OK");
    // Copied into std::string because the C calls need a null-terminated text, which a string view
    // does not promise.
    const std::string media_type(asset->media_type);
    // The type is set both on the response and as an explicit Content-Type header, because the
    // header list set below is given whole.
    webkit_uri_scheme_response_set_content_type(response, media_type.c_str());
    SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    soup_message_headers_append(headers, "Content-Type", media_type.c_str());
    soup_message_headers_append(headers, "Content-Security-Policy",
                                std::string(kContentSecurityPolicy).c_str());
    // nosniff keeps the declared type instead of letting the view guess one from the bytes.
    soup_message_headers_append(headers, "X-Content-Type-Options", "nosniff");
    // The response takes the header list over, so it is not freed here.
    webkit_uri_scheme_response_set_http_headers(response, headers);
    webkit_uri_scheme_request_finish_with_response(request, response);
    g_object_unref(response);
    g_object_unref(stream);
}

// Only the embedded page's own origin is ever loaded; new windows are never opened.
gboolean decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                       gpointer) {
    // Returning FALSE leaves decisions on received resources to WebKit's default handling.
    if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return FALSE;
    // Requests for a new window, such as window.open or a link with a target, are refused
    // outright.
    if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
        webkit_policy_decision_ignore(decision);
        return TRUE;
    }
    // Any other decision is a navigation: its URI must pass is_allowed_window_navigation, and a
    // request without a URI is refused.
    WebKitNavigationAction* action =
        webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    if (uri != nullptr && is_allowed_window_navigation(uri)) {
        webkit_policy_decision_use(decision);
    } else {
        webkit_policy_decision_ignore(decision);
    }
    return TRUE;
}

// One host command from the page: a JSON text in, a JSON text back.
gboolean answer_bridge_message(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply,
                               gpointer data) {
    // data is the WindowOptions given when the signal was connected; commands is dereferenced, so
    // it must be set.
    const auto* options = static_cast<const WindowOptions*>(data);
    std::string request;
    // A message that is not a string is answered as an empty request, so the page still gets a
    // reply.
    if (jsc_value_is_string(message)) {
        char* text = jsc_value_to_string(message);
        request = text != nullptr ? text : "";
        g_free(text);
    }
    const std::string answer = answer_bridge_request(*options->commands, request);
    JSCValue* value = jsc_value_new_string(jsc_value_get_context(message), answer.c_str());
    // The answer is returned at once as a string in the message's own JavaScript context, and TRUE
    // marks the message as handled.
    webkit_script_message_reply_return_value(reply, value);
    g_object_unref(value);
    return TRUE;
}

void add_top_frame_script(WebKitUserContentManager* manager, const std::string& source) {
    const std::string own_pages = std::string(kWindowOrigin) + "/*";
    // The list ends with nullptr, as a GLib string array must.
    const gchar* const allow_list[] = {own_pages.c_str(), nullptr};
    WebKitUserScript* script =
        webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                               WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, allow_list, nullptr);
    webkit_user_content_manager_add_script(manager, script);
    // The manager keeps its own reference, so ours is dropped at once.
    webkit_user_script_unref(script);
}

WebKitWebContext* new_web_context(const WindowOptions& options) {
    // Site data and cache go into two folders under the profile folder, so the page's storage
    // lasts between runs.
    const std::string data_folder = (options.profile_folder / "webview").string();
    const std::string cache_folder = (options.profile_folder / "webview-cache").string();
    WebKitWebsiteDataManager* data_manager = webkit_website_data_manager_new(
        "base-data-directory", data_folder.c_str(), "base-cache-directory", cache_folder.c_str(), nullptr);
    WebKitWebContext* context = webkit_web_context_new_with_website_data_manager(data_manager);
    g_object_unref(data_manager);
    // The handler gets a pointer to options, so they must outlive the context; the const_cast only
    // fits the gpointer parameter.
    const std::string scheme(kWindowScheme);
    webkit_web_context_register_uri_scheme(context, scheme.c_str(), serve_embedded_file,
                                           const_cast<WindowOptions*>(&options), nullptr);
    WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
    // Marked secure and CORS-enabled, the scheme is handled like https for the page served on it.
    webkit_security_manager_register_uri_scheme_as_secure(security, scheme.c_str());
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme.c_str());
    return context;
}

void trace_load(WebKitWebView*, WebKitLoadEvent event, gpointer) {
    // Indexed by the event value, which follows WebKitLoadEvent's order: started, redirected,
    // committed, finished.
    static constexpr const char* kNames[] = {"started", "redirected", "committed", "finished"};
    trace_start(std::string("chargement : ") + kNames[event]);
}

WebKitUserContentManager* new_content_manager(const WindowOptions& options) {
    WebKitUserContentManager* manager = webkit_user_content_manager_new();
    const std::string channel(kWindowBridgeChannel);
    // The detail is the channel name, so only messages posted on that channel reach
    // answer_bridge_message.
    g_signal_connect(manager, ("script-message-with-reply-received::" + channel).c_str(),
                     G_CALLBACK(answer_bridge_message), const_cast<WindowOptions*>(&options));
    // On failure the manager is dropped and nullptr leads run_main_window to the start-up error.
    if (!webkit_user_content_manager_register_script_message_handler_with_reply(manager, channel.c_str(),
                                                                                nullptr)) {
        g_object_unref(manager);
        return nullptr;
    }
    add_top_frame_script(manager, window_bridge_script());
    // The test script is added after the bridge script, in the same top-frame, document-start way.
    if (options.test_script) add_top_frame_script(manager, *options.test_script);
    return manager;
}

}  // namespace

int run_main_window(int& argc, char**& argv, const WindowOptions& options) {
    // Names are set before GTK starts and before any window exists.
    g_set_prgname(kApplicationId);
    g_set_application_name(kTitle);
    // gtk_init_check returns false instead of ending the process when no display opens; it also
    // removes the GTK options it reads from argc and argv.
    if (!gtk_init_check(&argc, &argv)) {
        std::cerr << kStartupError << std::endl;
        return 1;
    }
    trace_start("gtk prêt");

    WebKitWebContext* context = new_web_context(options);
    trace_start("contexte web prêt");
    WebKitUserContentManager* content = new_content_manager(options);
    // No view is built without a content manager; either failure gives the same start-up error,
    // and the objects made so far are released.
    GtkWidget* view = content == nullptr
                          ? nullptr
                          : GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context,
                                                    "user-content-manager", content, nullptr));
    if (view == nullptr) {
        std::cerr << kStartupError << std::endl;
        if (content != nullptr) g_object_unref(content);
        g_object_unref(context);
        return 1;
    }
    WebKitSettings* settings = webkit_web_view_get_settings(WEBKIT_WEB_VIEW(view));
    // Scripts may not open windows on their own and the inspector stays off; console messages
    // reach stdout only when a test script is set, so tests can read page logs.
    webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
    webkit_settings_set_enable_developer_extras(settings, FALSE);
    webkit_settings_set_enable_write_console_messages_to_stdout(settings, options.test_script.has_value());
    // decide_policy needs no user data; load-changed only feeds the start trace.
    g_signal_connect(view, "decide-policy", G_CALLBACK(decide_policy), nullptr);
    g_signal_connect(view, "load-changed", G_CALLBACK(trace_load), nullptr);
    trace_start("vue web prête");

    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_widget_set_name(window, "main");
    gtk_window_set_role(GTK_WINDOW(window), "main");
    gtk_window_set_title(GTK_WINDOW(window), kTitle);
    // 1200 × 800, or less on a screen that cannot show it whole (a 1366 × 768 laptop).
    const WindowSize size = fitted_window_size(work_area(), kFrameAllowance);
    gtk_window_set_default_size(GTK_WINDOW(window), size.width, size.height);
    // The minimum is asked of the view, so the window cannot shrink below it plus its frame.
    gtk_widget_set_size_request(view, kMinimumWindowSize.width, kMinimumWindowSize.height);
    gtk_window_set_resizable(GTK_WINDOW(window), TRUE);
    gtk_window_set_decorated(GTK_WINDOW(window), TRUE);
    gtk_container_add(GTK_CONTAINER(window), view);
    // Closing the window ends gtk_main, after which run_main_window releases its objects and
    // returns 0.
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);

    // The load is requested before the window is shown, so the page starts loading while the
    // window appears.
    webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), std::string(kWindowStartPage).c_str());
    trace_start("chargement demandé");
    gtk_widget_show_all(window);
    gtk_window_present(GTK_WINDOW(window));
    trace_start("fenêtre affichée");
    gtk_main();

    // These are the references from new_content_manager and new_web_context; the view held its own
    // and went away with the window.
    g_object_unref(content);
    g_object_unref(context);
    return 0;
}

}  // namespace bativa::host::platform
