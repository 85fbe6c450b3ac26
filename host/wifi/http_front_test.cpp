// The HTTP front on real sockets (127.0.0.1): framing limits and time-outs, the exact
// response head, the route table and static serving as a client sees them.
#include <gtest/gtest.h>

#include "wifi/wifi_test_support.hpp"

namespace bativa::wifi {
namespace {

using testing::hash_of;
using testing::http;
using testing::round_trip;
using testing::split_answer;

// The Content-Length is taken as text so that a test can announce a value that is not a number, or
// one that differs from the body actually sent.
class HttpFront : public testing::ServerFixture {
protected:
    // A POST of `body` to the sign-in route with a Content-Length header of `length`.
    std::string login_request(const std::string& length, const std::string& body) {
        return "POST /api/wifi/login HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: " + length + "\r\n\r\n" + body;
    }
    // A sign-in body for "awa" with a wrong PIN, padded with spaces to `size` bytes.
    static std::string padded_login(std::size_t size) {
        std::string body = Json{{"identifiant", "awa"}, {"pin_hash_hex", hash_of('9')}}.dump();
        // The padding must lengthen the JSON: trailing spaces leave it valid, so the same
        // wrong-PIN sign-in can be sent at any size. For example, 200 gives the JSON followed by
        // spaces up to 200 bytes.
        EXPECT_LT(body.size(), size);
        body.resize(size, ' ');
        return body;
    }
};

// Any target, whether a page, an API route or an unknown file, gets the same 204 head with no
// body.
TEST_F(HttpFront, OptionsAnswersTheFiveHeadLinesOnly) {
    for (const char* target : {"/", "/api/wifi/login", "/nimporte/quoi.js"}) {
        EXPECT_EQ(round_trip(port, std::string("OPTIONS ") + target + " HTTP/1.1\r\n\r\n"),
                  "HTTP/1.1 204 No Content\r\nContent-Type: text/plain\r\nContent-Length: 0\r\n"
                  "Cache-Control: no-store\r\nConnection: close\r\n\r\n")
            << target;
    }
}

// The whole answer is compared byte for byte, which fixes the header order. Content-Length is the
// body's byte count, in which "ç" counts as two UTF-8 bytes.
TEST_F(HttpFront, JsonAnswerHead) {
    const std::string raw = round_trip(port, "GET /api/wifi/info HTTP/1.1\r\n\r\n");
    const std::string body = R"({"app_nom":"KOLVAR Bativa","app_version":"1.0.1","mode_principal":true,"revision":2,)"
                             R"("structure_nom":"Maçonnerie Diallo"})";
    EXPECT_EQ(raw, "HTTP/1.1 200 OK\r\nContent-Type: application/json; charset=utf-8\r\nContent-Length: " +
                       std::to_string(body.size()) + "\r\nCache-Control: no-store\r\nConnection: close\r\n\r\n" + body);
}

// Only the status line is compared, plus the body when one is given. Methods are case-sensitive
// ("get" gets 405). A ".." segment, raw or percent-encoded, gets 404 instead of reaching app.js.
TEST_F(HttpFront, StatusLinesAndMethods) {
    struct Case {
        std::string method, target;
        std::string status_line;
        std::string body;  // "" when not checked
    };
    const Case cases[] = {
        {"POST", "/api/wifi/snapshot", "HTTP/1.1 405 Method Not Allowed", "Method Not Allowed"},
        {"DELETE", "/api/wifi/mutate", "HTTP/1.1 405 Method Not Allowed", "Method Not Allowed"},
        {"get", "/", "HTTP/1.1 405 Method Not Allowed", "Method Not Allowed"},
        {"POST", "/index.html", "HTTP/1.1 405 Method Not Allowed", "Method Not Allowed"},
        {"GET", "/absent.png", "HTTP/1.1 404 Not Found", "Not Found"},
        {"GET", "/icones/../app.js", "HTTP/1.1 404 Not Found", "Not Found"},
        {"GET", "/%2E%2E/app.js", "HTTP/1.1 404 Not Found", "Not Found"},
        {"GET", "/api/wifi/snapshot", "HTTP/1.1 401 Unauthorized", ""},
        {"POST", "/api/wifi/rejoindre", "HTTP/1.1 404 Not Found", ""},
        {"GET", "/api/wifi/salt?identifiant=parti", "HTTP/1.1 403 Forbidden", ""},
        {"POST", "/api/wifi/login", "HTTP/1.1 401 Unauthorized", ""},
        {"GET", "/app.js", "HTTP/1.1 200 OK", "console.log('app');"},
    };
    for (const Case& c : cases) {
        const auto answer = split_answer(round_trip(port, c.method + " " + c.target + " HTTP/1.1\r\n\r\n"));
        EXPECT_EQ(answer.head.substr(0, answer.head.find("\r\n")), c.status_line) << c.method << " " << c.target;
        if (!c.body.empty()) {
            EXPECT_EQ(answer.body, c.body) << c.method << " " << c.target;
        }
    }
    // The .wasm file must carry its own media type.
    const auto wasm = split_answer(round_trip(port, "GET /core/bativa_core.wasm HTTP/1.1\r\n\r\n"));
    EXPECT_NE(wasm.head.find("\r\nContent-Type: application/wasm\r\n"), std::string::npos);
}

// Targets that are neither files nor API routes answered as such fall back to the application page
// with its marker tag. These include a route with a trailing slash, a route asked for by GET that
// only takes POST, and a sub-path of the joining page.
TEST_F(HttpFront, ApplicationPageAndMarkerTag) {
    const std::string page =
        "<html><head><title>KOLVAR</title><meta name=\"kolvar-wifi-host\" content=\"1\" /></head><body></body></html>";
    for (const char* target : {"/", "/rejoindre-equipe?invite=123456", "/rejoindre-equipe/app.js", "/api/wifi/login",
                               "/api/wifi/info/", "/chantiers"}) {
        const auto answer = split_answer(round_trip(port, std::string("GET ") + target + " HTTP/1.1\r\n\r\n"));
        EXPECT_EQ(answer.status, 200) << target;
        EXPECT_EQ(answer.body, page) << target;
        EXPECT_NE(answer.head.find("Content-Type: text/html; charset=utf-8"), std::string::npos) << target;
    }
}

TEST_F(HttpFront, HeadHasTheGetLengthAndNoBody) {
    const std::string get = round_trip(port, "GET / HTTP/1.1\r\n\r\n");
    const std::string head = round_trip(port, "HEAD / HTTP/1.1\r\n\r\n");
    const auto answer = split_answer(get);
    // The HEAD answer must equal the GET answer cut just before its body, so every head line is
    // identical, Content-Length included.
    EXPECT_EQ(head, get.substr(0, get.size() - answer.body.size()));
    EXPECT_NE(head.find("Content-Length: " + std::to_string(answer.body.size()) + "\r\n"), std::string::npos);
    const std::string head_info = round_trip(port, "HEAD /api/wifi/info HTTP/1.1\r\n\r\n");
    EXPECT_EQ(split_answer(head_info).status, 200);  // static serving: the page's head
    EXPECT_NE(head_info.find("text/html"), std::string::npos);
    EXPECT_EQ(split_answer(head_info).body, "");
}

// The path is decoded before routing, so each %2F becomes "/" and the target reaches
// /api/wifi/info.
TEST_F(HttpFront, EncodedSlashesReachTheRoute) {
    const auto answer = http(port, "GET", "/api%2Fwifi%2Finfo");
    EXPECT_EQ(answer.status, 200);
    EXPECT_EQ(answer.json()["mode_principal"], true);
}

// 70000 bytes without a blank line pass kHeaderBlockLimit (65535), so the head is never parsed and
// nothing is answered.
TEST_F(HttpFront, OversizedHeaderBlockGetsNoAnswer) {
    std::string request = "GET / HTTP/1.1\r\nX-Long: ";
    request += std::string(70000, 'a');
    EXPECT_EQ(round_trip(port, request, false), "");
}

// A request line with one word, an empty request line and a stream that ends before the blank line
// each leave no request to answer.
TEST_F(HttpFront, BadRequestLineGetsNoAnswer) {
    EXPECT_EQ(round_trip(port, "GET\r\nHost: 127.0.0.1\r\n\r\n"), "");
    EXPECT_EQ(round_trip(port, "\r\n\r\n"), "");
    EXPECT_EQ(round_trip(port, "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n"), "");  // closed before the blank line
}

TEST_F(HttpFront, SilentClientIsDroppedAfterTheTimeout) {
    // Nothing but a request line, then silence: closed unanswered after 5 seconds.
    EXPECT_EQ(round_trip(port, "GET / HTTP/1.1\r\n", false), "");
}

// parse_content_length turns "soixante" into 0, so no body is read and the answer is the
// unknown-identifier error. The announced "200" lets the same body reach the PIN check.
TEST_F(HttpFront, ContentLengthOfLettersMeansNoBody) {
    const std::string body = padded_login(200);
    EXPECT_EQ(split_answer(round_trip(port, login_request("200", body))).json()["erreur"], "Code PIN incorrect.");
    EXPECT_EQ(split_answer(round_trip(port, login_request("soixante", body))).json()["erreur"],
              "Identifiant introuvable sur l'appareil maître.");
}

// The body fills exactly kBodyLimit (4194304 bytes). The announced 10000000 is cut to that limit,
// so "}}}}garbage" is never read and the JSON stays valid.
TEST_F(HttpFront, MutationBodyIsCutAtFourMebibytes) {
    // A mutation over 64 KiB is let through only with a session, hence the sign-in first.
    const std::string token = sign_in("gestion");
    // Exactly 4 MiB of valid JSON, then bytes that would spoil it if they were read.
    std::string body = Json{{"type", "upsert"}, {"table", "chantiers_maconnerie"}, {"op_uuid", "big"},
                            {"record", {{"id", "r-big"}}}}
                           .dump();
    body.resize(4194304, ' ');
    const std::string request = "POST /api/wifi/mutate HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bearer " + token +
                                "\r\nContent-Length: 10000000\r\n\r\n" + body + "}}}}garbage";
    const auto answer = split_answer(round_trip(port, request));
    EXPECT_EQ(answer.status, 200);
    EXPECT_EQ(answer.json()["record"]["id"], "r-big");
}

TEST_F(HttpFront, BodiesOverSixtyFourKibibytesNeedASignedInMutation) {
    // 1 MiB of a wrong PIN: refused before the body is parsed, so no failure is counted.
    for (int i = 0; i < 6; ++i) {
        // Each of the six tries is refused with 413. A normal sign-in still succeeds afterwards,
        // showing the oversized tries did not count as wrong PINs.
        const auto answer = split_answer(round_trip(port, login_request("1048576", padded_login(1048576))));
        EXPECT_EQ(answer.head.substr(0, answer.head.find("\r\n")), "HTTP/1.1 413 Payload Too Large");
        EXPECT_EQ(answer.json(), (Json{{"ok", false}, {"erreur", "Requête trop volumineuse."}}));
    }
    EXPECT_FALSE(sign_in("awa").empty());
    // Exactly 65536 bytes (kBodyLimitBeforeSignIn) is allowed and reaches the PIN check. One byte
    // more is refused with 413 even though no body is sent, and so is a GET announcing 100000.
    EXPECT_EQ(split_answer(round_trip(port, login_request("65536", padded_login(65536)))).status, 401);
    EXPECT_EQ(split_answer(round_trip(port, "POST /api/wifi/rejoindre HTTP/1.1\r\nContent-Length: 65537\r\n\r\n"))
                  .status,
              413);
    EXPECT_EQ(split_answer(round_trip(port, "GET / HTTP/1.1\r\nContent-Length: 100000\r\n\r\n")).status, 413);
}

TEST_F(HttpFront, MutationWithoutSessionIsRefusedBeforeItsBody) {
    // 4 MiB announced, none sent, the connection kept open: the answer does not wait for
    // the body (whose reading would last the 5-second time-out).
    const int fd = testing::connect_loopback(port);
    ASSERT_GE(fd, 0);
    testing::send_all(fd, "POST /api/wifi/mutate HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bearer inconnu\r\n"
                          "Content-Length: 4194304\r\n\r\n");
    const auto answer = split_answer(testing::read_all(fd, 4000));
    testing::close_socket(fd);
    EXPECT_EQ(answer.status, 401);
    EXPECT_EQ(answer.json()["erreur"], "Session inconnue ou expirée.");
}

TEST_F(HttpFront, TrickledHeaderIsClosedAfterTenSeconds) {
    // One byte a second, each within the 5-second read time-out: only the 10 seconds
    // given to the whole request end it, long before the 30 bytes are all sent.
    const std::string request = "GET / HTTP/1.1\r\nX-Lent: " + std::string(30, 'a');
    const int fd = testing::connect_loopback(port);
    ASSERT_GE(fd, 0);
    const auto start = std::chrono::steady_clock::now();
    std::size_t sent = 0;
    std::string received = "<open>";
    // One byte goes out per turn, then the socket is polled. The loop stops at the first answer or
    // closing, or when a send fails. If the whole request goes out with no reaction, received
    // stays "<open>" and the check fails.
    while (sent < request.size()) {
        if (!testing::send_all(fd, request.substr(sent, 1))) {
            received = "";  // already reset by the server
            break;
        }
        ++sent;
        if (testing::poll_socket(fd, 1000) > 0) {
            received = testing::read_all(fd, 1000);
            break;
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    testing::close_socket(fd);
    EXPECT_EQ(received, "");  // closed without an answer
    EXPECT_LT(sent, request.size());
    // The elapsed time shows the server waited close to the whole-request limit, not just the
    // 5-second read time-out.
    EXPECT_GE(seconds, 9.5);
}

TEST_F(HttpFront, ShortBodyIsHandledAfterTheTimeout) {
    // 1000 bytes announced, 600 sent, then the client waits: the answer comes after the
    // read time-out, computed from the 600 bytes.
    const auto answer = split_answer(round_trip(port, login_request("1000", padded_login(600)), false));
    // The wrong-PIN error shows the 600 bytes were read as a full sign-in: read_body keeps a body
    // cut short.
    EXPECT_EQ(answer.status, 401);
    EXPECT_EQ(answer.json()["erreur"], "Code PIN incorrect.");
}

// Only "Bearer " and "bearer " open a token. "BEARER" gives no token, so the error is "missing".
// "Bearer" alone is too short to hold one, so it also counts as missing. A trailing "x" gives a
// token that matches no session.
TEST_F(HttpFront, BearerSchemeInCapitalsGivesNoToken) {
    const std::string token = sign_in("awa");
    ASSERT_EQ(token.size(), 64u);
    struct Case {
        std::string header;
        int status;
        std::string error;
    };
    const Case cases[] = {
        {"Authorization: Bearer " + token, 200, ""},
        {"authorization: bearer " + token, 200, ""},
        {"Authorization: BEARER " + token, 401, "Jeton de session manquant."},
        {"Authorization: Bearer", 401, "Jeton de session manquant."},
        {"Authorization: Bearer " + token + "x", 401, "Session inconnue ou expirée."},
    };
    for (const Case& c : cases) {
        const auto answer =
            split_answer(round_trip(port, "GET /api/wifi/snapshot HTTP/1.1\r\n" + c.header + "\r\n\r\n"));
        EXPECT_EQ(answer.status, c.status) << c.header;
        if (c.status != 200) {
            EXPECT_EQ(answer.json()["erreur"], c.error) << c.header;
        }
    }
}

// The 300000 bytes beyond the announced 200 are never read as body, yet the client still receives
// the whole answer.
TEST_F(HttpFront, ClientThatSendsMoreThanAnnouncedStillReadsTheAnswer) {
    const std::string body = padded_login(200);
    const auto answer = split_answer(round_trip(port, login_request("200", body + std::string(300000, 'x')), false));
    EXPECT_EQ(answer.status, 401);
    EXPECT_EQ(answer.json()["erreur"], "Code PIN incorrect.");
}

}  // namespace
}  // namespace bativa::wifi
