// The real environment's pieces: probe targets and the announceable-address rule, the
// probe on loopback targets only, LOCALAPPDATA and the random source.
#include "wifi/wifi_environment.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>

#include "test_folder.hpp"

namespace bativa::wifi {
namespace {

TEST(WifiEnvironment, ProbeTargets) {
    const auto targets = default_probe_targets();
    // The default list has seven entries, in the order the probe tries them.
    ASSERT_EQ(targets.size(), 7u);
    EXPECT_EQ(targets.front().host, "192.168.1.1");
    EXPECT_EQ(targets.back().host, "8.8.8.8");

    // Of the nine entries, three are kept: the first, the second after its leading space is
    // trimmed, and the last. The others are dropped for a name host, three parts, port 0, port
    // 70000, a missing port and a part of 256.
    const auto parsed = parse_probe_targets("127.0.0.1:9, 127.0.0.2:80,nom:80,1.2.3:80,127.0.0.1:0,127.0.0.1:70000,"
                                            "127.0.0.1,256.0.0.1:80,127.0.0.3:65535");
    ASSERT_EQ(parsed.size(), 3u);
    EXPECT_EQ(parsed[0].host, "127.0.0.1");
    EXPECT_EQ(parsed[0].port, 9);
    EXPECT_EQ(parsed[1].host, "127.0.0.2");
    EXPECT_EQ(parsed[2].port, 65535);
    EXPECT_TRUE(parse_probe_targets("").empty());
}

TEST(WifiEnvironment, AnnounceableAddress) {
    struct Case {
        const char* address;
        bool announceable;
    };
    const Case cases[] = {
        {"192.168.1.23", true}, {"10.0.0.5", true},       {"172.16.4.1", true},  {"169.253.1.1", true},
        {"0.0.0.0", false},     {"127.0.0.1", false},     {"127.1.2.3", false},  {"169.254.10.20", false},
        {"", false},            {"::1", false},           {"1.2.3", false},      {"1.2.3.256", false},
    };
    for (const Case& c : cases) EXPECT_EQ(is_announceable_address(c.address), c.announceable) << c.address;
}

TEST(WifiEnvironment, ProbeFallsBackToLoopback) {
    // Loopback targets only: the route is found but its address is never announced.
    EXPECT_EQ(probe_lan_address(parse_probe_targets("127.0.0.1:9,127.0.0.2:80")), "127.0.0.1");
    EXPECT_EQ(probe_lan_address({}), "127.0.0.1");
    // The variable is set before the environment is made, because system_wifi_environment reads
    // the targets only when it builds the environment.
    host::set_variable("BATIVA_WIFI_PROBE_TARGETS", "127.0.0.1:9");
    EXPECT_EQ(system_wifi_environment()->probe_address(), "127.0.0.1");
}

TEST(WifiEnvironment, LocalAppData) {
    struct Case {
        const char* value;  // nullptr: unset
        bool present;
    };
#ifdef _WIN32
    // Windows variables are UTF-16: no byte sequence there can be invalid.
    const Case cases[] = {{"C:\\Users\\awa\\AppData\\Local", true}, {nullptr, false}, {"", false},
                          {"relatif\\dossier", false}, {"\\sans-lecteur", false}};
#else
    // Only an absolute path counts as present; an empty value, a relative path and invalid UTF-8
    // are all refused.
    const Case cases[] = {{"/home/awa/AppData", true}, {nullptr, false}, {"", false}, {"relatif/dossier", false},
                          {"/bad\xFF", false}};
#endif
    for (const Case& c : cases) {
        host::set_variable("LOCALAPPDATA", c.value);
        const auto folder = system_wifi_environment()->local_app_data();
        EXPECT_EQ(folder.has_value(), c.present) << (c.value ? c.value : "(unset)");
        if (folder) {
            // A folder that is present is returned exactly as the variable gives it.
            EXPECT_EQ(folder->string(), c.value);
        }
    }
}

TEST(WifiEnvironment, RandomBytesDiffer) {
    std::array<std::uint8_t, 32> first{};
    std::array<std::uint8_t, 32> second{};
    const auto environment = system_wifi_environment();
    ASSERT_TRUE(environment->random_bytes(first));
    ASSERT_TRUE(environment->random_bytes(second));
    // Two 32-byte draws from the secure source are expected to differ.
    EXPECT_NE(first, second);
    // The clock must read later than 1.7 × 10^12 ms since 1970.
    EXPECT_GT(environment->now_ms(), 1700000000000u);
}

}  // namespace
}  // namespace bativa::wifi
