/*
 * Tests the external-link command against a fake environment that records each target it is asked
 * to open and returns a chosen failure. The tests can therefore see both the allow-or-refuse
 * decision and whether anything was started.
 */
#include "external_link.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace bativa::host {
namespace {

struct Opener {
    std::vector<std::string> opened;
    std::optional<std::string> failure;

    HostEnvironment environment() {
        HostEnvironment environment;
        // The lambda captures this, so the returned environment must not outlive the Opener it
        // came from; each case builds a fresh Opener.
        environment.open_with_default_handler = [this](const std::string& target) {
            opened.push_back(target);
            return failure;
        };
        return environment;
    }
};

TEST(ExternalLink, OnlyTheExactClickToChatPrefixIsHandedOver) {
    struct Case {
        std::string url;
        bool allowed;
    };
    const Case cases[] = {
        {"https://wa.me/", true},
        {"https://wa.me/242065004782?text=Bonjour%20%C3%A9quipe", true},
        {"https://wa.me/?text=x", true},
        {"https://wa.me", false},  // 13 characters: the "/" is part of the prefix
        {"HTTPS://wa.me/242", false},
        {"https://WA.ME/242", false},
        {"http://wa.me/242", false},
        {" https://wa.me/242", false},
        {"https://wa.me.exemple.com/242", false},
        {"https://wa.me@exemple.com/", false},
        {"https://api.whatsapp.com/send?phone=242", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"", false},
    };
    // For each case, the predicate and the full command must agree. Allowed URLs reach the opener
    // unchanged and give a null result; refused ones reach nothing and get the fixed refusal text.
    for (const Case& c : cases) {
        Opener opener;
        const HostResult result = open_external_link(opener.environment(), c.url);
        EXPECT_EQ(is_allowed_external_link(c.url), c.allowed) << c.url;
        EXPECT_EQ(result.ok, c.allowed) << c.url;
        if (c.allowed) {
            EXPECT_EQ(opener.opened, std::vector<std::string>{c.url});
            EXPECT_TRUE(result.value.is_null());
        } else {
            EXPECT_TRUE(opener.opened.empty()) << c.url;
            EXPECT_EQ(result.error, kExternalLinkRefused);
        }
    }
}

TEST(ExternalLink, AHandlerThatCannotStartFailsTheCommand) {
    Opener opener;
    // The handler's message is appended unchanged after the command's own prefix.
    opener.failure = "No such file or directory (erreur 2)";
    const HostResult result = open_external_link(opener.environment(), "https://wa.me/242");
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error, "Ouverture externe impossible : No such file or directory (erreur 2)");
}

}  // namespace
}  // namespace bativa::host
