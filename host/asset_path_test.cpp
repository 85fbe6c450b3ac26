/*
 * Table tests for the host's address handling: the request path to embedded file name, which
 * window navigations are allowed and what file they name, and the media type chosen from a file's
 * extension. They also check that the embedded table holds every file of the page folder byte for
 * byte, sorted, with the page's modules and fonts.
 */
#include "asset_path.hpp"

#include <gtest/gtest.h>

#include "embedded_assets.hpp"
#include "media_type.hpp"
#include "window_navigation.hpp"

#include <fstream>
#include <iterator>

namespace bativa::host {
namespace {

TEST(AssetPath, NamesTheEmbeddedFileOrNothing) {
    struct Case {
        std::string url_path;
        std::string expected;
    };
    // Escapes decode to raw bytes ("%C3%A9" gives two bytes, not one character). A path is refused
    // for a "." or ".." segment anywhere, a truncated escape, a non-hexadecimal escape or an
    // escaped NUL.
    const Case cases[] = {
        {"/", "index.html"},
        {"", "index.html"},
        {"/index.html", "index.html"},
        {"/app.js?v=2#x", "app.js"},
        {"/icones/a%20b.svg", "icones/a b.svg"},
        {"/%C3%A9.png", "\xC3\xA9.png"},
        {"/../secret", ""},
        {"/icones/../../x", ""},
        {"/./app.js", ""},
        {"/a%2", ""},
        {"/a%zz", ""},
        {"/a%00b", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(asset_path(c.url_path), c.expected) << c.url_path;
}

TEST(WindowNavigation, OnlyTheOwnOriginIsLoaded) {
    struct Case {
        std::string uri;
        bool allowed;
        std::string asset;
    };
    // Only the host exactly "app" under the bativa scheme names a page file. about:blank,
    // about:srcdoc and blobs of that origin are allowed but name no file. Look-alike hosts, a
    // user-info form, other schemes and blobs of another origin are refused.
    const Case cases[] = {
        {"bativa://app/index.html", true, "index.html"},
        {"bativa://app/", true, "index.html"},
        {"bativa://app", true, "index.html"},
        {"bativa://app/icones/x.svg?y", true, "icones/x.svg"},
        {"about:blank", true, ""},
        {"about:srcdoc", true, ""},
        {"blob:bativa://app/1234-5678", true, ""},
        {"bativa://application/index.html", false, ""},
        {"bativa://app.exemple.com/", false, ""},
        {"bativa://app@exemple.com/", false, ""},
        {"https://wa.me/242", false, ""},
        {"http://127.0.0.1:47820/", false, ""},
        {"file:///etc/passwd", false, ""},
        {"data:text/html,<script>1</script>", false, ""},
        {"blob:https://exemple.com/1234", false, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(is_allowed_window_navigation(c.uri), c.allowed) << c.uri;
        EXPECT_EQ(window_asset_path(c.uri), c.asset) << c.uri;
    }
}

TEST(MediaType, FollowsTheExtension) {
    struct Case {
        std::string path;
        std::string type;
    };
    // The extension decides, whatever its case ("LOGO.PNG"), and a dot in a folder name is no
    // extension. An unknown or absent extension gives application/octet-stream.
    const Case cases[] = {
        {"index.html", "text/html; charset=utf-8"}, {"app.js", "text/javascript; charset=utf-8"},
        {"bativa_core.wasm", "application/wasm"},   {"icones/dossier.svg", "image/svg+xml"},
        {"icones/LOGO.PNG", "image/png"},           {"a.b/sans-extension", "application/octet-stream"},
        {"x.inconnu", "application/octet-stream"},   {"Roboto-MediumItalic.ttf", "font/ttf"},
    };
    for (const Case& c : cases) EXPECT_EQ(media_type_of(c.path), c.type) << c.path;
}

TEST(EmbeddedAssets, HoldEveryFileOfThePageByteForByte) {
    const std::string folder = BATIVA_EMBEDDED_PAGE;
    // With no page folder given to the build there is nothing to compare against, so the test is
    // skipped rather than failed.
    if (folder.empty()) GTEST_SKIP() << "built without a page";
    const auto table = embedded_asset_table();
    ASSERT_FALSE(table.empty());
    for (std::size_t i = 0; i < table.size(); ++i) {
        // Each path must sort strictly after the one before it, so the table is in ascending order
        // with no duplicate names.
        if (i > 0) {
            EXPECT_LT(std::string_view(table[i - 1].path), std::string_view(table[i].path));
        }
        std::ifstream in(folder + "/" + table[i].path, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const auto asset = find_embedded_asset(table[i].path);
        ASSERT_TRUE(asset.has_value()) << table[i].path;
        EXPECT_EQ(asset->media_type, media_type_of(table[i].path));
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(asset->bytes.data()), asset->bytes.size()), bytes)
            << table[i].path;
    }
    EXPECT_TRUE(find_embedded_asset("index.html").has_value());
    EXPECT_TRUE(find_embedded_asset("bativa_core.wasm").has_value());
    // The hash Worker's module and the PDF fonts the page fetches when it needs them.
    EXPECT_TRUE(find_embedded_asset("bativa_crypto.wasm").has_value());
    for (const char* file : {"Roboto-Regular.ttf", "Roboto-Medium.ttf", "Roboto-Italic.ttf",
                             "Roboto-MediumItalic.ttf", "DejaVuSans.ttf"}) {
        const auto font = find_embedded_asset(file);
        ASSERT_TRUE(font.has_value()) << file;
        EXPECT_EQ(font->media_type, "font/ttf");
    }
    EXPECT_FALSE(find_embedded_asset("absent.html").has_value());
    EXPECT_FALSE(find_embedded_asset("").has_value());
}

}  // namespace
}  // namespace bativa::host
