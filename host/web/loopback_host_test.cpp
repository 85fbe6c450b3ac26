// bativa-web's answers, from raw requests: the token is checked before the body is
// read and before anything runs; the page carries its security headers; methods,
// sizes and paths outside what the server offers are refused.
#include "web/loopback_host.hpp"

#include <gtest/gtest.h>

#include <deque>
#include <map>

#include "page_integration.hpp"

namespace bativa::host::web {
namespace {

using nlohmann::json;

// 64 characters, the length LoopbackOptions documents for tokens. The refusal cases below each
// differ from it by one character, length, case or header name.
const std::string kToken(64, 'a');

// Hands out one chunk per read, then the end of the stream; counts the chunks read.
class ChunkSource : public wifi::ByteSource {
public:
    // Each read returns at most one chunk. So a head pushed as its own chunk is used up by
    // read_request_head without touching the body chunks, and the read count after it counts body
    // reads only.
    explicit ChunkSource(std::deque<std::string> chunks) : m_chunks(std::move(chunks)) {}
    long read(char* buffer, std::size_t size) override {
        if (m_chunks.empty()) return 0;
        std::string& chunk = m_chunks.front();
        const std::size_t n = std::min(size, chunk.size());
        std::copy_n(chunk.data(), n, buffer);
        chunk.erase(0, n);
        if (chunk.empty()) m_chunks.pop_front();
        // Only reads that return data are counted; the end of the stream returns 0 without
        // counting.
        ++reads;
        return static_cast<long>(n);
    }
    int reads = 0;

private:
    std::deque<std::string> m_chunks;
};

struct Answer {
    int status = 0;
    // The text before the first blank line of the serialized answer; body holds what follows it.
    std::string head;
    std::string body;
};

class LoopbackAnswers : public ::testing::Test {
protected:
    void SetUp() override {
        commands.add("noter", {{"texte", ArgumentType::Text}}, [this](const json& arguments) {
            noted.push_back(arguments["texte"]);
            return HostResult::success("noté");
        });
    }

    // The answer to `head_block` (sent first, alone) followed by the `body` chunks;
    // `body_reads` tells how many of those the server read.
    Answer ask(const std::string& head_block, std::deque<std::string> body = {}, int* body_reads = nullptr) {
        // A fresh site for each call, so the bridge mutex and index_html start anew. The lookup
        // reads the fixture's files map, so tests can change it before asking.
        const LoopbackSite site({.commands = &commands, .assets = lookup(), .port = 0, .token = kToken});
        body.push_front(head_block);
        ChunkSource source(std::move(body));
        auto received = wifi::read_request_head(source);
        EXPECT_TRUE(received.has_value()) << head_block;
        if (!received) return {};
        // Taken after the head is read, so the difference below is how many body chunks
        // answer_loopback_request pulled.
        const int head_reads = source.reads;
        const wifi::Response response = answer_loopback_request(site, *received, source);
        if (body_reads != nullptr) *body_reads = source.reads - head_reads;
        const std::string bytes = wifi::response_bytes(response);
        const std::size_t blank = bytes.find("\r\n\r\n");
        // Assumes the serialized answer always has a blank line after its head.
        return {response.status, bytes.substr(0, blank), bytes.substr(blank + 4)};
    }

    AssetLookup lookup() const {
        return [this](std::string_view path) -> std::optional<EmbeddedAsset> {
            const auto found = files.find(std::string(path));
            if (found == files.end()) return std::nullopt;
            const std::string& bytes = found->second;
            // The media type follows the extension: ".js" gives application/javascript, and any
            // other name gives text/html.
            return EmbeddedAsset{found->first, path.ends_with(".js") ? "application/javascript" : "text/html",
                                 {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}};
        };
    }

    // Builds only the head, with the claimed length as a separate argument. That lets a test claim
    // more than it sends, such as kBridgeBodyLimit + 1 with a two-byte body.
    static std::string bridge_call(const std::string& token_line, std::size_t length) {
        return "POST /bridge HTTP/1.1\r\nHost: 127.0.0.1\r\n" + token_line +
               "Content-Type: application/json\r\nContent-Length: " + std::to_string(length) + "\r\n\r\n";
    }

    std::map<std::string, std::string> files = {
        {"index.html", "<html><head><title>KOLVAR</title></head><body></body></html>"},
        {"app.js", "console.log('app');"},
    };
    CommandTable commands;
    std::vector<std::string> noted;
};

TEST_F(LoopbackAnswers, CallsWithoutTheTokenAreRefusedBeforeTheBodyIsRead) {
    const std::string body = R"({"command":"noter","args":{"texte":"jamais"}})";
    // Cases: no header, an empty value, 64 wrong characters, 63 and 65 characters, upper case (so
    // the comparison is case-sensitive), and the right value under another header name.
    const std::pair<const char*, std::string> cases[] = {
        {"sans jeton", ""},
        {"jeton vide", "X-Bridge-Token: \r\n"},
        {"mauvais jeton", "X-Bridge-Token: " + std::string(64, 'b') + "\r\n"},
        {"jeton tronqué", "X-Bridge-Token: " + kToken.substr(1) + "\r\n"},
        {"jeton allongé", "X-Bridge-Token: " + kToken + "a\r\n"},
        {"jeton en majuscules", "X-Bridge-Token: " + std::string(64, 'A') + "\r\n"},
        {"jeton dans un autre en-tête", "X-Bridge-Jeton: " + kToken + "\r\n"},
    };
    for (const auto& [name, token_line] : cases) {
        int body_reads = -1;
        const Answer answer = ask(bridge_call(token_line, body.size()), {body}, &body_reads);
        EXPECT_EQ(answer.status, 401) << name;
        EXPECT_EQ(json::parse(answer.body), json::parse(R"({"ok":false,"error":"Jeton du pont absent ou invalide"})"))
            << name;
        // Zero body reads shows that the refusal came before read_body.
        EXPECT_EQ(body_reads, 0) << name;
    }
    EXPECT_TRUE(noted.empty());
}

TEST_F(LoopbackAnswers, TheTokenHolderRunsACommandWhateverTheBodyArrivesIn) {
    const std::string body = R"({"command":"noter","args":{"texte":"Reçu n°5"}})";
    // The header name in any letter case; the body in three pieces.
    const Answer answer = ask(bridge_call("x-bridge-token: " + kToken + "\r\n", body.size()),
                              {body.substr(0, 5), body.substr(5, 20), body.substr(25)});
    EXPECT_EQ(answer.status, 200);
    EXPECT_EQ(json::parse(answer.body), json::parse(R"({"ok":true,"result":"noté"})"));
    ASSERT_EQ(noted, std::vector<std::string>{"Reçu n°5"});
    EXPECT_NE(answer.head.find("Content-Type: application/json; charset=utf-8"), std::string::npos);
    EXPECT_EQ(answer.head.find("Access-Control"), std::string::npos) << "no CORS header";

    // An empty JSON object reaches the command layer, which reports ok false inside the bridge
    // answer.
    const Answer unknown = ask(bridge_call("X-Bridge-Token: " + kToken + "\r\n", 2), {"{}"});
    EXPECT_EQ(json::parse(unknown.body)["ok"], false);
}

TEST_F(LoopbackAnswers, WrongMethodsAndOversizedCallsRunNothing) {
    const Answer get = ask("GET /bridge HTTP/1.1\r\nX-Bridge-Token: " + kToken + "\r\n\r\n");
    EXPECT_EQ(get.status, 405);
    EXPECT_NE(get.head.find("\r\nAllow: POST"), std::string::npos);
    // Below the bridge's path the token comes first.
    EXPECT_EQ(ask("GET /bridge/x HTTP/1.1\r\n\r\n").status, 401);
    EXPECT_EQ(ask("GET /bridge/x HTTP/1.1\r\nX-Bridge-Token: " + kToken + "\r\n\r\n").status, 404);

    int body_reads = -1;
    const Answer big =
        ask(bridge_call("X-Bridge-Token: " + kToken + "\r\n", kBridgeBodyLimit + 1), {"{}"}, &body_reads);
    EXPECT_EQ(big.status, 413);
    EXPECT_EQ(body_reads, 0);
    EXPECT_TRUE(noted.empty());
}

TEST_F(LoopbackAnswers, ForeignHostNamesAreRefusedBeforeTheToken) {
    const std::pair<const char*, int> cases[] = {
        {"127.0.0.1:8080", 200}, {"localhost", 200}, {"[::1]:9", 200}, {"rebound.example:8080", 400}, {"", 400},
    };
    for (const auto& [host, status] : cases) {
        const Answer answer = ask("GET / HTTP/1.1\r\nHost: " + std::string(host) + "\r\n\r\n");
        EXPECT_EQ(answer.status, status) << host;
    }
    const std::string body = R"({"command":"noter","args":{"texte":"jamais"}})";
    // The right token does not help under a foreign Host: the call is refused and the command list
    // stays empty.
    const Answer call = ask("POST /bridge HTTP/1.1\r\nHost: rebound.example\r\nX-Bridge-Token: " + kToken +
                                "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n",
                            {body});
    EXPECT_EQ(call.status, 400);
    EXPECT_TRUE(noted.empty());
}

TEST_F(LoopbackAnswers, ThePageAndItsFiles) {
    const Answer page = ask("GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    EXPECT_EQ(page.status, 200);
    EXPECT_NE(page.body.find(web_bridge_script()), std::string::npos) << "the bridge's entry point";
    EXPECT_NE(page.head.find("Content-Security-Policy: " + std::string(kContentSecurityPolicy)), std::string::npos);
    EXPECT_NE(page.head.find("X-Content-Type-Options: nosniff"), std::string::npos);
    EXPECT_NE(page.head.find("Cache-Control: no-store"), std::string::npos);

    // No Host header here, which answer_loopback_request allows. The head still announces the GET
    // page's full length while the body stays empty.
    const Answer head = ask("HEAD /index.html HTTP/1.1\r\n\r\n");
    EXPECT_EQ(head.status, 200);
    EXPECT_TRUE(head.body.empty());
    EXPECT_NE(head.head.find("Content-Length: " + std::to_string(page.body.size())), std::string::npos);

    // The query string is dropped by asset_path, so "/app.js?v=2" serves app.js.
    const Answer script = ask("GET /app.js?v=2 HTTP/1.1\r\n\r\n");
    EXPECT_EQ(script.status, 200);
    EXPECT_EQ(script.body, files["app.js"]);
    EXPECT_NE(script.head.find("Content-Type: application/javascript"), std::string::npos);

    // Cover a missing file, a plain and a percent-encoded parent step, a near miss of the bridge
    // path, and a bad percent escape: all end in 404.
    for (const char* target : {"/absent.js", "/../app.js", "/a/%2e%2e/app.js", "/bridges", "/%zz"}) {
        EXPECT_EQ(ask(std::string("GET ") + target + " HTTP/1.1\r\n\r\n").status, 404) << target;
    }
    const Answer post = ask("POST / HTTP/1.1\r\nContent-Length: 0\r\n\r\n");
    EXPECT_EQ(post.status, 405);
    EXPECT_NE(post.head.find("\r\nAllow: GET, HEAD"), std::string::npos);
}

}  // namespace
}  // namespace bativa::host::web
