// The Host header check against DNS rebinding: which names are the server's own, then
// the answers of the server to a request naming it otherwise.
#include "wifi/host_header.hpp"

#include <gtest/gtest.h>

#include "wifi/wifi_test_support.hpp"

namespace bativa::wifi {
namespace {

using testing::round_trip;
using testing::split_answer;

TEST(HostHeader, OnlyAddressesAndLocalhost) {
    struct Case {
        const char* value;
        bool allowed;
    };
    const Case cases[] = {
        {"192.168.1.20:47820", true},  {"127.0.0.1", true},          {"localhost:47820", true},
        {"LocalHost", true},           {"[::1]:47820", true},        {"[::1]", true},
        {"[fe80::a:1]:80", true},      {"[::ffff:192.168.1.20]", true}, {" 10.0.0.5 ", true},
        {"evil.example", false},       {"evil.example:47820", false}, {"", false},
        {"localhost.evil.example", false}, {"127.0.0.1.nip.io", false}, {"192-168-1-20.example", false},
        {"127.0.0.1:", false},         {"127.0.0.1:abc", false},      {"127.0.0.1:123456", false},
        {"127.0.0.1:80:80", false},    {"256.0.0.1", false},          {"127.1", false},
        {"0x7f.0.0.1", false},         {"::1", false},                {"[::1", false},
        {"[evil.example]", false},     {"[::1]x", false},             {"[1::2::3]", false},
        {"localhost:", false},         {"xn--localhost", false},
    };
    for (const Case& c : cases) EXPECT_EQ(is_allowed_host(c.value), c.allowed) << '"' << c.value << '"';
}

// The tests below reach the server only through the fixture's `port`.
class HostCheck : public testing::ServerFixture {};

// A refused API route answers JSON with the refused-host message under "erreur", and a refused
// page answers that message as plain text; the media type picks which body is expected. The header
// name matches in any case ("host:"), the Host value is checked whatever its letter case, a second
// Host header overrides the first, and a request without Host is served.
TEST_F(HostCheck, ForeignNamesAreRefusedOnTheApiAndThePage) {
    struct Case {
        std::string request;  // request line and headers, without the blank line
        int status;
        std::string media_type;  // "" when not checked
    };
    const std::string refused_json = Json{{"ok", false}, {"erreur", std::string(kRefusedHostMessage)}}.dump();
    const Case cases[] = {
        {"GET /api/wifi/info HTTP/1.1\r\nHost: evil.example", 400, "application/json; charset=utf-8"},
        {"GET / HTTP/1.1\r\nHost: evil.example:47820", 400, "text/plain; charset=utf-8"},
        {"GET /rejoindre-equipe HTTP/1.1\r\nhost: EVIL.example", 400, "text/plain; charset=utf-8"},
        {"OPTIONS /api/wifi/login HTTP/1.1\r\nHost: evil.example", 400, ""},
        {"POST /api/wifi/login HTTP/1.1\r\nHost: 127.0.0.1\r\nHost: evil.example", 400, ""},  // the last one counts
        {"GET /api/wifi/info HTTP/1.1\r\nHost: 192.168.1.20:47820", 200, ""},
        {"GET /api/wifi/info HTTP/1.1\r\nHost: 127.0.0.1", 200, ""},
        {"GET /api/wifi/info HTTP/1.1\r\nHost: localhost:47820", 200, ""},
        {"GET /api/wifi/info HTTP/1.1\r\nHost: [::1]:47820", 200, ""},
        {"GET / HTTP/1.1\r\nHost: LOCALHOST", 200, ""},
        {"GET /api/wifi/info HTTP/1.1", 200, ""},  // no Host: served as before
    };
    for (const Case& c : cases) {
        const auto answer = split_answer(round_trip(port, c.request + "\r\n\r\n"));
        EXPECT_EQ(answer.status, c.status) << c.request;
        if (c.media_type.empty()) continue;
        EXPECT_NE(answer.head.find("\r\nContent-Type: " + c.media_type + "\r\n"), std::string::npos) << c.request;
        EXPECT_EQ(answer.body, c.media_type.starts_with("text/plain") ? std::string(kRefusedHostMessage) : refused_json)
            << c.request;
    }
    // HEAD to a foreign host still gets the 400 status, but no body.
    const auto head = split_answer(round_trip(port, "HEAD / HTTP/1.1\r\nHost: evil.example\r\n\r\n"));
    EXPECT_EQ(head.status, 400);
    EXPECT_EQ(head.body, "");
}

}  // namespace
}  // namespace bativa::wifi
