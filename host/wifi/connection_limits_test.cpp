// Connection caps per client address and overall: the counting itself, then idle
// connections against a running server from several loopback addresses.
#include "wifi/connection_limits.hpp"

#include <gtest/gtest.h>

#include <thread>

#include "wifi/wifi_test_support.hpp"

namespace bativa::wifi {
namespace {

TEST(ConnectionLimits, CapsPerAddressAndOverall) {
    ConnectionLimits limits(2, 3);
    auto a1 = limits.try_enter("10.0.0.1");
    auto a2 = limits.try_enter("10.0.0.1");
    ASSERT_TRUE(a1 && a2);
    EXPECT_FALSE(limits.try_enter("10.0.0.1"));  // third from one address
    auto b1 = limits.try_enter("10.0.0.2");
    ASSERT_TRUE(b1);
    EXPECT_FALSE(limits.try_enter("10.0.0.3"));  // fourth overall
    {
        ConnectionSlot moved = std::move(*a1);  // a moved slot is given back once
        a1.reset();
        EXPECT_FALSE(limits.try_enter("10.0.0.3"));
    }
    EXPECT_TRUE(limits.try_enter("10.0.0.3"));  // given back when the temporary goes
    auto again = limits.try_enter("10.0.0.1");
    EXPECT_TRUE(again);
    EXPECT_FALSE(limits.try_enter("10.0.0.4"));  // a2, b1 and again: full
}

// True when the server has closed `fd` (end of stream or reset), without any answer.
bool closed_unanswered(int fd) {
    if (testing::poll_socket(fd, 0) <= 0) return false;
    char byte = 0;
    return ::recv(fd, &byte, 1, 0) <= 0;  // readable: the read does not wait
}

class ConnectionCaps : public testing::ServerFixture {};

TEST_F(ConnectionCaps, IdleConnectionsPastThePerAddressCapAreClosedAtOnce) {
    std::vector<int> idle;
    for (int i = 0; i < 300; ++i) {
        const int fd = testing::connect_loopback(port);
        ASSERT_GE(fd, 0) << i;
        idle.push_back(fd);
    }
    // The server closes what it refuses at once; the others wait for their request.
    std::size_t closed = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (closed < idle.size() - kConnectionsPerAddress && std::chrono::steady_clock::now() < deadline) {
        closed = 0;
        for (const int fd : idle) {
            closed += testing::poll_socket(fd, 0) > 0;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    std::size_t refused = 0;
    for (const int fd : idle) refused += closed_unanswered(fd);
    EXPECT_EQ(refused, idle.size() - kConnectionsPerAddress);

    // Another client is still served, beside the idle ones.
    EXPECT_EQ(testing::http(port, "GET", "/api/wifi/info", "", "", "127.0.0.2").status, 200);

    // Once the idle connections go, this address is served again.
    for (const int fd : idle) testing::close_socket(fd);
    int status = 0;
    for (int attempt = 0; attempt < 100 && status != 200; ++attempt) {
        status = testing::http(port, "GET", "/api/wifi/info").status;
        if (status != 200) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_EQ(status, 200);
}

}  // namespace
}  // namespace bativa::wifi
