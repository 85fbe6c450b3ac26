// Static serving: the application page and its marker tag, embedded files with their
// own media types, and the refusals.
#include "wifi/static_serving.hpp"

#include <gtest/gtest.h>

#include "wifi/wifi_test_support.hpp"

namespace bativa::wifi {
namespace {

using testing::TestAssets;

// The body is the full response bytes less the head.
std::string body_of(const Response& response) { return response_bytes(response).substr(response_head(response).size()); }

TEST(StaticServing, MarkerTag) {
    EXPECT_EQ(kMarkerTag.size(), 44u);
    EXPECT_EQ(with_marker_tag("<html><head></head></html>"),
              "<html><head><meta name=\"kolvar-wifi-host\" content=\"1\" /></head></html>");
    EXPECT_EQ(with_marker_tag("<p>sans tête</p>"), std::string(kMarkerTag) + "<p>sans tête</p>");
    EXPECT_EQ(with_marker_tag(""), std::string(kMarkerTag));
    EXPECT_EQ(with_marker_tag("a</head>b</head>"),
              "a" + std::string(kMarkerTag) + "</head>b" + std::string(kMarkerTag) + "</head>");
    // Only the lowercase "</head>" counts, so an uppercase tag gets the marker in front of the
    // whole text.
    EXPECT_EQ(with_marker_tag("</HEAD>"), std::string(kMarkerTag) + "</HEAD>");  // the tag is matched exactly
}

// The joining path and every path under it give the page, even one naming a file or climbing with
// "..". "//app.js" loses both slashes. "/index.html" by name is served raw, without the marker.
// "%2F" is not decoded here, so "/..%2Fapp.js" is refused for its "..".
TEST(StaticServing, PathsServed) {
    TestAssets assets;
    const std::string page = with_marker_tag(assets.files.at("index.html").second);
    struct Case {
        std::string path;
        int status;
        std::string media_type;
        std::string body;
    };
    const Case cases[] = {
        {"/", 200, "text/html; charset=utf-8", page},
        {"/rejoindre-equipe", 200, "text/html; charset=utf-8", page},
        {"/rejoindre-equipe/", 200, "text/html; charset=utf-8", page},
        {"/rejoindre-equipe/app.js", 200, "text/html; charset=utf-8", page},
        {"/rejoindre-equipe/../../secret.txt", 200, "text/html; charset=utf-8", page},
        {"/chantiers", 200, "text/html; charset=utf-8", page},
        {"/api/wifi/info/", 200, "text/html; charset=utf-8", page},
        {"/app.js", 200, "application/javascript; charset=utf-8", "console.log('app');"},
        {"//app.js", 200, "application/javascript; charset=utf-8", "console.log('app');"},
        {"/core/bativa_core.wasm", 200, "application/wasm", std::string("\0asm\x01\0\0\0", 8)},
        {"/icones/dossier.svg", 200, "image/svg+xml", assets.files.at("icones/dossier.svg").second},
        {"/index.html", 200, "text/html; charset=utf-8", assets.files.at("index.html").second},
        {"/absent.js", 404, "text/plain", "Not Found"},
        {"/icones/../app.js", 404, "text/plain", "Not Found"},
        {"/..%2Fapp.js", 404, "text/plain", "Not Found"},
        {"/a..b.js", 404, "text/plain", "Not Found"},
        {"/rejoindre-equipeX.js", 404, "text/plain", "Not Found"},
    };
    const auto lookup = assets.lookup();
    for (const Case& c : cases) {
        const Response response = serve_static(c.path, lookup);
        EXPECT_EQ(response.status, c.status) << c.path;
        EXPECT_EQ(response.media_type, c.media_type) << c.path;
        EXPECT_EQ(body_of(response), c.body) << c.path;
    }
}

TEST(StaticServing, PageWithoutHeadOrWithoutIndex) {
    TestAssets assets;
    // The page has no "</head>" and ends in an invalid byte, so the marker goes first and "\xFF"
    // is served as EF BF BD.
    assets.files["index.html"].second = "<body>x\xFF</body>";
    const Response marked = serve_static("/", assets.lookup());
    EXPECT_EQ(body_of(marked), std::string(kMarkerTag) + "<body>x\xEF\xBF\xBD</body>");

    assets.files.erase("index.html");
    const Response missing = serve_static("/", assets.lookup());
    EXPECT_EQ(missing.status, 404);
    EXPECT_EQ(missing.media_type, "text/plain");
    EXPECT_EQ(body_of(missing), "index.html introuvable");
    // A default-constructed lookup behaves like one that finds no asset.
    EXPECT_EQ(body_of(serve_static("/", host::AssetLookup())), "index.html introuvable");
}

}  // namespace
}  // namespace bativa::wifi
