// Reading a request from bytes: the header block limit, the request line, path
// decoding, the bearer token, the body length and the body.
#include "wifi/http_request.hpp"

#include <gtest/gtest.h>

#include <string>

namespace bativa::wifi {
namespace {

// Bytes handed out in chunks of at most `step`, then the end of the stream (or a
// failure when `fail_at_end`).
class MemorySource : public ByteSource {
public:
    // Each read hands out at most `step` bytes, however much is asked; with `fail_at_end` a
    // drained source reports a failure (-1) instead of the end of the stream (0).
    MemorySource(std::string bytes, std::size_t step = 4096, bool fail_at_end = false)
        : m_bytes(std::move(bytes)), m_step(step), m_fail_at_end(fail_at_end) {}
    // Counts calls and keeps the largest size asked, so a test can check that the reader never
    // asks for more than 4096 bytes at once.
    long read(char* buffer, std::size_t size) override {
        ++reads;
        largest_ask = std::max(largest_ask, size);
        // Once every byte is handed out, each later call returns the same end or failure value and
        // hands out nothing.
        if (m_at == m_bytes.size()) return m_fail_at_end ? -1 : 0;
        // The chunk is the smallest of the ask, the step and what is left: with step 7 and 3 bytes
        // left, an ask of 4096 gets 3.
        const std::size_t n = std::min({size, m_step, m_bytes.size() - m_at});
        std::copy_n(m_bytes.data() + m_at, n, buffer);
        m_at += n;
        return static_cast<long>(n);
    }
    // How many bytes have been handed out; tests use it to show where the reader stopped.
    std::size_t consumed() const { return m_at; }
    int reads = 0;
    std::size_t largest_ask = 0;

private:
    std::string m_bytes;
    std::size_t m_step;
    bool m_fail_at_end;
    std::size_t m_at = 0;
};

// Each line gets a Host header and the blank line appended, so only the request line varies. '+'
// and %20 become spaces while malformed escapes such as %zz and a trailing %4 stay as written; the
// first '?' splits path from query and later ones stay in the query; a lone %C3 at the end becomes
// the three bytes of U+FFFD.
TEST(HttpRequest, RequestLineAndTarget) {
    struct Case {
        std::string line;
        bool answered;
        std::string method, path, query;
    };
    const Case cases[] = {
        {"GET / HTTP/1.1", true, "GET", "/", ""},
        {"POST /api/wifi/login HTTP/1.1", true, "POST", "/api/wifi/login", ""},
        {"get /x", true, "get", "/x", ""},  // method case kept; no version needed
        {"  GET   /a?b=c&d  HTTP/1.0", true, "GET", "/a", "b=c&d"},
        {"GET /a?b?c", true, "GET", "/a", "b?c"},
        {"GET /%61pi/wifi%2Finfo", true, "GET", "/api/wifi/info", ""},
        {"GET /a+b%20c%zz%4", true, "GET", "/a b c%zz%4", ""},
        {"GET /%C3%A9t%C3", true, "GET", "/\xC3\xA9t\xEF\xBF\xBD", ""},  // invalid byte → U+FFFD
        {"GET /x?%2F", true, "GET", "/x", "%2F"},                          // the query stays raw
        {"GET", false, "", "", ""},
        {"", false, "", "", ""},
    };
    for (const Case& c : cases) {
        const auto head = parse_request_head(c.line + "\r\nHost: 127.0.0.1\r\n\r\n");
        // ASSERT rather than EXPECT, so a wrongly refused line never reaches the dereferences
        // below.
        ASSERT_EQ(head.has_value(), c.answered) << c.line;
        if (!head) continue;
        EXPECT_EQ(head->method, c.method) << c.line;
        EXPECT_EQ(head->path, c.path) << c.line;
        EXPECT_EQ(head->query, c.query) << c.line;
    }
}

// Header names match in any case, but the scheme only as "Bearer" or "bearer"; a tab instead of
// spaces, a missing token or another scheme give no token. With several headers the last valid
// token wins.
TEST(HttpRequest, BearerToken) {
    struct Case {
        std::vector<std::string> headers;
        std::string token;
    };
    const Case cases[] = {
        {{"Authorization: Bearer abc"}, "abc"},
        {{"authorization: bearer abc"}, "abc"},
        {{"AUTHORIZATION:   Bearer   abc  "}, "abc"},
        {{"Authorization: BEARER abc"}, ""},
        {{"Authorization: Bearer"}, ""},
        {{"Authorization: Bearer "}, ""},
        {{"Authorization: Basic abc"}, ""},
        {{"Authorization: Bearer\tabc"}, ""},
        {{"Authorization: Bearer one", "Authorization: Bearer two"}, "two"},
        {{"Authorization: Bearer one", "Authorization: Basic x"}, "one"},  // a value that is no token changes nothing
        {{"X-Authorization: Bearer abc"}, ""},
        {{"Authorization Bearer abc"}, ""},
    };
    for (const Case& c : cases) {
        std::string block = "GET / HTTP/1.1\r\n";
        for (const std::string& header : c.headers) block += header + "\r\n";
        block += "\r\n";
        const auto head = parse_request_head(block);
        ASSERT_TRUE(head.has_value());
        EXPECT_EQ(head->bearer_token, c.token) << c.headers.front();
    }
}

// Only digits with an optional leading '+' count; anything else gives 0. Values above 4194304 are
// cut to it, so even 18446744073709551615, the largest 64-bit value, gives 4194304, while one more
// overflows and gives 0.
TEST(HttpRequest, ContentLength) {
    struct Case {
        std::string value;
        std::uint64_t length;
    };
    const Case cases[] = {
        {"12", 12},
        {"+12", 12},
        {"0", 0},
        {"", 0},
        {"+", 0},
        {"-5", 0},
        {"abc", 0},
        {"12abc", 0},
        {"1 2", 0},
        {"4194304", 4194304},
        {"4194305", 4194304},
        {"10000000", 4194304},
        {"18446744073709551615", 4194304},
        {"18446744073709551616", 0},  // overflow
        {"99999999999999999999999", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(parse_content_length(c.value), c.length) << c.value;
    // Two Content-Length headers differing only in case: the last one, 7, wins.
    const auto head = parse_request_head("POST / HTTP/1.1\r\nContent-Length: 5\r\ncontent-length: 7\r\n\r\n");
    ASSERT_TRUE(head.has_value());
    EXPECT_EQ(head->content_length, 7u);
}

// No Host header gives nothing and an empty one an empty string; values are trimmed, the last
// header wins and look-alike names are ignored.
TEST(HttpRequest, HostHeader) {
    struct Case {
        std::string headers;
        std::optional<std::string> host;
    };
    const Case cases[] = {
        {"", std::nullopt},
        {"Host: 192.168.1.20:47820\r\n", "192.168.1.20:47820"},
        {"HOST:   evil.example  \r\n", "evil.example"},
        {"Host:\r\n", ""},
        {"Host: 127.0.0.1\r\nHost: evil.example\r\n", "evil.example"},
        {"X-Forwarded-Host: evil.example\r\n", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto head = parse_request_head("GET / HTTP/1.1\r\n" + c.headers + "\r\n");
        ASSERT_TRUE(head.has_value());
        EXPECT_EQ(head->host, c.host) << c.headers;
    }
}

TEST(HttpRequest, HeadIsReadBeforeTheBody) {
    // Chunks of 20 bytes: the head is 18 + 20 + 2 = 40 bytes, so it arrives in exactly two reads
    // and the body stays in the source.
    MemorySource source("POST /x HTTP/1.1\r\nContent-Length: 11\r\n\r\nhello world", 20);
    auto pending = read_request_head(source);
    ASSERT_TRUE(pending.has_value());
    EXPECT_EQ(pending->head.content_length, 11u);
    EXPECT_EQ(source.consumed(), 40u);  // the head alone, in two chunks
    EXPECT_EQ(read_request_body(source, std::move(*pending)).body, "hello world");
}

// Chunks of 7 bytes. Bytes beyond the announced length stay unread; a stream that ends or fails
// early yields what arrived; a missing or unreadable Content-Length means an empty body.
TEST(HttpRequest, ReadsBodyUpToTheAnnouncedLength) {
    struct Case {
        std::string bytes;
        bool fail_at_end;
        std::string body;
    };
    const Case cases[] = {
        {"POST /x HTTP/1.1\r\nContent-Length: 5\r\n\r\nhello world", false, "hello"},
        {"POST /x HTTP/1.1\r\nContent-Length: 50\r\n\r\nshort", false, "short"},  // end of stream
        {"POST /x HTTP/1.1\r\nContent-Length: 50\r\n\r\nshort", true, "short"},   // failure / time-out
        {"POST /x HTTP/1.1\r\n\r\nno length", false, ""},
        {"POST /x HTTP/1.1\r\nContent-Length: abc\r\n\r\n{\"a\":1}", false, ""},
    };
    for (const Case& c : cases) {
        MemorySource source(c.bytes, 7, c.fail_at_end);
        const auto request = read_request(source);
        ASSERT_TRUE(request.has_value()) << c.bytes;
        EXPECT_EQ(request->body, c.body) << c.bytes;
    }
}

TEST(HttpRequest, BodyOverFourMebibytesIsCut) {
    // 10000000 bytes are announced and 5000000 offered; the body stops at the 4194304-byte limit.
    const std::string head = "POST /x HTTP/1.1\r\nContent-Length: 10000000\r\n\r\n";
    MemorySource source(head + std::string(5000000, 'x'));
    const auto request = read_request(source);
    ASSERT_TRUE(request.has_value());
    EXPECT_EQ(request->body.size(), 4194304u);
    EXPECT_EQ(source.consumed(), head.size() + 4194304u);  // nothing read beyond the cut
    // Even for a 4 MiB body the reader asks for at most 4096 bytes per read.
    EXPECT_LE(source.largest_ask, 4096u);
}

TEST(HttpRequest, HeaderBlockLimit) {
    // No blank line within the first 65535 bytes: no request.
    MemorySource endless(std::string("GET / HTTP/1.1\r\nX: ") + std::string(70000, 'a'));
    EXPECT_FALSE(read_request(endless).has_value());
    // The reader gives up near the limit instead of draining the whole stream.
    EXPECT_LT(endless.consumed(), 70000u);
    // The stream ends or fails before the blank line: no request.
    MemorySource cut("GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n");
    EXPECT_FALSE(read_request(cut).has_value());
    MemorySource failed("GET / HTTP/1.1\r\n", 4096, true);
    EXPECT_FALSE(read_request(failed).has_value());
    // A header block just under the limit, its blank line split over two chunks.
    const std::string filler(65000, 'b');
    // 18 + 3 + 65000 + 4 = 65025 bytes of head, 510 under the 65535 limit.
    MemorySource large("GET /ok HTTP/1.1\r\nX: " + filler + "\r\n\r\n", 4096);
    const auto request = read_request(large);
    ASSERT_TRUE(request.has_value());
    EXPECT_EQ(request->path, "/ok");
}

// The name must match a whole key in the same case; the first match wins, its value is everything
// after the first '=' with '+' and percent escapes decoded, and a key without '=' gives an empty
// value.
TEST(HttpRequest, QueryParameter) {
    struct Case {
        std::string query;
        std::string value;
    };
    const Case cases[] = {
        {"identifiant=awa", "awa"},
        {"x=1&identifiant=%C3%89lodie+K", "\xC3\x89lodie K"},
        {"identifiant=a=b", "a=b"},
        {"identifiants=x&identifiant=y", "y"},
        {"identifiant=first&identifiant=second", "first"},
        {"identifiant", ""},
        {"", ""},
        {"IDENTIFIANT=x", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(query_parameter(c.query, "identifiant"), c.value) << c.query;
}

}  // namespace
}  // namespace bativa::wifi
