/*
 * Checks where insert_head_script puts the script. It also checks that both bridge scripts name
 * the entry point and contain no "</", which would close the inline script tag they are placed in.
 */
#include "page_integration.hpp"

#include <gtest/gtest.h>

namespace bativa::host {
namespace {

TEST(PageIntegration, TheScriptGoesRightAfterTheHeadTag) {
    struct Case {
        std::string html;
        std::string expected;
    };
    // Covers uppercase with attributes, a <header> with and without a real head after it, and
    // empty input. It also covers an unclosed <head, which falls back to the start.
    const Case cases[] = {
        {"<!doctype html><html><head><title>t</title></head></html>",
         "<!doctype html><html><head><script>S</script><title>t</title></head></html>"},
        {"<HTML><HEAD lang=\"fr\">x", "<HTML><HEAD lang=\"fr\"><script>S</script>x"},
        {"<body><header>h</header></body>", "<script>S</script><body><header>h</header></body>"},
        {"<header></header><head>", "<header></header><head><script>S</script>"},
        {"", "<script>S</script>"},
        {"<head", "<script>S</script><head"},
    };
    for (const Case& c : cases) EXPECT_EQ(insert_head_script(c.html, "S"), c.expected) << c.html;
}

TEST(PageIntegration, BothEntryPointsDefineTheSameNameAndNeverCloseTheirScriptTag) {
    for (const std::string& script : {window_bridge_script(), web_bridge_script()}) {
        EXPECT_NE(script.find(kInvokeEntryPoint), std::string::npos);
        EXPECT_EQ(script.find("</"), std::string::npos);
    }
}

}  // namespace
}  // namespace bativa::host
