// bativa_bare_window PROFILE: the benchmark's yardstick, a bare GTK 3 + WebKitGTK window
// started the way the application's window is (a web context with its storage in
// PROFILE, a custom secure scheme serving one static page from memory, the window shown
// after the load is asked). The page's first script posts Date.now() to the host, which
// prints "premier-script <Unix ms>" on stdout and closes the window.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr const char* kPage =
    "<!doctype html><html lang=\"fr\"><head><meta charset=\"utf-8\">"
    "<script>window.webkit.messageHandlers.rapport.postMessage(String(Date.now()));</script>"
    "<title>Fenêtre nue</title></head><body><p>Fenêtre nue</p></body></html>";

void serve_page(WebKitURISchemeRequest* request, gpointer) {
    GInputStream* stream = g_memory_input_stream_new_from_data(kPage, static_cast<gssize>(std::strlen(kPage)), nullptr);
    webkit_uri_scheme_request_finish(request, stream, static_cast<gint64>(std::strlen(kPage)), "text/html");
    g_object_unref(stream);
}

void report_first_script(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer) {
    char* text = jsc_value_to_string(webkit_javascript_result_get_js_value(result));
    std::printf("premier-script %s\n", text);
    std::fflush(stdout);
    g_free(text);
    gtk_main_quit();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 || !gtk_init_check(&argc, &argv)) {
        std::fprintf(stderr, "usage : bativa_bare_window PROFIL (sous un écran X)\n");
        return 1;
    }
    const std::string profile = argv[1];
    WebKitWebsiteDataManager* data = webkit_website_data_manager_new(
        "base-data-directory", (profile + "/webview").c_str(), "base-cache-directory",
        (profile + "/webview-cache").c_str(), nullptr);
    WebKitWebContext* context = webkit_web_context_new_with_website_data_manager(data);
    g_object_unref(data);
    webkit_web_context_register_uri_scheme(context, "nue", serve_page, nullptr, nullptr);
    webkit_security_manager_register_uri_scheme_as_secure(webkit_web_context_get_security_manager(context), "nue");
    WebKitUserContentManager* content = webkit_user_content_manager_new();
    g_signal_connect(content, "script-message-received::rapport", G_CALLBACK(report_first_script), nullptr);
    webkit_user_content_manager_register_script_message_handler(content, "rapport");
    GtkWidget* view = GTK_WIDGET(
        g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "user-content-manager", content, nullptr));

    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_default_size(GTK_WINDOW(window), 1200, 800);
    gtk_container_add(GTK_CONTAINER(window), view);
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
    webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), "nue://page/index.html");
    gtk_widget_show_all(window);
    gtk_main();
    g_object_unref(content);
    g_object_unref(context);
    return 0;
}
