// Sign-in throttling: the waiting schedule of the throttle itself, then the sign-in,
// joining and salt routes over loopback sockets from several client addresses, with
// the server's clock moved by the test.
#include "wifi/sign_in_throttle.hpp"

#include <gtest/gtest.h>

#include "wifi/wifi_test_support.hpp"

namespace bativa::wifi {
namespace {

using testing::hash_of;
using testing::http;

constexpr std::uint64_t kT = testing::kStartMs;

TEST(SignInThrottle, WaitDoublesFromTheFifthFailureUpToFifteenMinutes) {
    struct Case {
        int failures;
        std::uint64_t wait_ms;
    };
    const Case cases[] = {{1, 0},       {4, 0},        {5, 1000},     {6, 2000},      {7, 4000},
                          {10, 32000},  {14, 512000},  {15, 900000},  {40, 900000}};
    for (const Case& c : cases) {
        SignInThrottle throttle;
        for (int i = 0; i < c.failures; ++i) throttle.record_sign_in_failure("awa", "10.0.0.7", kT);
        EXPECT_EQ(throttle.sign_in_wait_ms("awa", "10.0.0.7", kT), c.wait_ms) << c.failures;
        if (c.wait_ms == 0) continue;
        EXPECT_EQ(throttle.sign_in_wait_ms("awa", "10.0.0.7", kT + c.wait_ms - 1), 1u) << c.failures;
        EXPECT_EQ(throttle.sign_in_wait_ms("awa", "10.0.0.7", kT + c.wait_ms), 0u) << c.failures;
        // A clock set back never lengthens the wait.
        EXPECT_EQ(throttle.sign_in_wait_ms("awa", "10.0.0.7", kT - 3600000), c.wait_ms) << c.failures;
    }
}

TEST(SignInThrottle, CountsBelongToOneNameAndAddressAndFadeAfterAnHour) {
    SignInThrottle throttle;
    for (int i = 0; i < 5; ++i) throttle.record_sign_in_failure("awa", "10.0.0.7", kT);
    EXPECT_EQ(throttle.sign_in_wait_ms("awa", "10.0.0.8", kT), 0u);
    EXPECT_EQ(throttle.sign_in_wait_ms("patron", "10.0.0.7", kT), 0u);

    throttle.record_sign_in_success("awa", "10.0.0.7");
    EXPECT_EQ(throttle.sign_in_wait_ms("awa", "10.0.0.7", kT), 0u);
    for (int i = 0; i < 4; ++i) throttle.record_sign_in_failure("awa", "10.0.0.7", kT);
    EXPECT_EQ(throttle.sign_in_wait_ms("awa", "10.0.0.7", kT), 0u);  // counted again from zero

    // An hour without a failure: the next one is the first again.
    throttle.record_sign_in_failure("awa", "10.0.0.7", kT + kFailureMemoryMs);
    EXPECT_EQ(throttle.sign_in_wait_ms("awa", "10.0.0.7", kT + kFailureMemoryMs), 0u);
}

TEST(SignInThrottle, AccountCeilingOverEveryAddress) {
    SignInThrottle throttle;
    // 100 failures in the hour, never more than 4 from one address.
    for (int address = 0; address < 25; ++address) {
        for (int i = 0; i < 4; ++i) {
            throttle.record_sign_in_failure("awa", "10.0.1." + std::to_string(address), kT + address * 1000);
        }
    }
    EXPECT_EQ(throttle.sign_in_wait_ms("awa", "10.0.2.1", kT + 24000), kAccountWindowMs - 24000);
    EXPECT_EQ(throttle.sign_in_wait_ms("patron", "10.0.2.1", kT + 24000), 0u);
    throttle.record_sign_in_success("awa", "10.0.1.0");  // a success elsewhere keeps the ceiling
    EXPECT_GT(throttle.sign_in_wait_ms("awa", "10.0.2.1", kT + 24000), 0u);
    // The first four failures leave the hour: room for more.
    EXPECT_EQ(throttle.sign_in_wait_ms("awa", "10.0.2.1", kT + kAccountWindowMs), 0u);
}

TEST(SignInThrottle, FailedLookupsPerAddressAndMinute) {
    SignInThrottle throttle;
    for (int i = 0; i < 30; ++i) throttle.record_failed_lookup("10.0.0.7", kT + i);
    EXPECT_EQ(throttle.lookup_wait_ms("10.0.0.7", kT + 29), kLookupWindowMs - 29);
    EXPECT_EQ(throttle.lookup_wait_ms("10.0.0.8", kT + 29), 0u);
    EXPECT_EQ(throttle.lookup_wait_ms("10.0.0.7", kT + kLookupWindowMs), 0u);  // the first has left the minute
}

TEST(SignInThrottle, Message) {
    struct Case {
        std::uint64_t wait_ms;
        std::string text;
    };
    const Case cases[] = {
        {1, "Réessayez dans 1 seconde."},      {1000, "Réessayez dans 1 seconde."},
        {1001, "Réessayez dans 2 secondes."},  {60000, "Réessayez dans 60 secondes."},
        {60001, "Réessayez dans 2 minutes."},  {900000, "Réessayez dans 15 minutes."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(too_many_attempts_message(c.wait_ms), "Trop de tentatives de connexion. " + c.text) << c.wait_ms;
    }
}

// ---- Over sockets ----

class SignInLimits : public testing::ServerFixture {
protected:
    testing::HttpAnswer login(const std::string& identifiant, char pin, const char* from = "127.0.0.1") {
        const Json body = {{"identifiant", identifiant}, {"pin_hash_hex", hash_of(pin)},
                           {"mot_de_passe_hash_hex", hash_of('2')}};
        return http(port, "POST", "/api/wifi/login", body.dump(), {}, from);
    }
    testing::HttpAnswer join(const std::string& code, const char* from = "127.0.0.1") {
        return http(port, "POST", "/api/wifi/rejoindre", Json{{"code", code}}.dump(), {}, from);
    }
    static std::string wait_message(const std::string& wait) {
        return "Trop de tentatives de connexion. Réessayez dans " + wait + ".";
    }
};

TEST_F(SignInLimits, SixWrongPinsThenTheRightOneWaits) {
    const std::string earlier_session = sign_in("patron");
    for (int i = 0; i < 5; ++i) {
        const auto wrong = login("awa", '9');
        ASSERT_EQ(wrong.status, 401) << i;
        EXPECT_EQ(wrong.json()["erreur"], "Code PIN incorrect.");
    }
    const auto sixth = login("awa", '9');
    EXPECT_EQ(sixth.head.substr(0, sixth.head.find("\r\n")), "HTTP/1.1 429 Too Many Requests");
    EXPECT_EQ(sixth.json(), (Json{{"ok", false}, {"erreur", wait_message("1 seconde")}}));
    // Blocked: the right PIN is not even compared.
    EXPECT_EQ(login("awa", '1').json()["erreur"], wait_message("1 seconde"));
    // A session opened before is not affected.
    EXPECT_EQ(http(port, "GET", "/api/wifi/snapshot", "", earlier_session).status, 200);

    env.advance(1000);
    EXPECT_EQ(login("awa", '1').status, 200);
    // The success cleared the count: five more tries before a wait, and the wait starts again at 1 s.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(login("awa", '9').status, 401) << i;
    EXPECT_EQ(login("awa", '9').json()["erreur"], wait_message("1 seconde"));
    // A wrong password counts as well.
    env.advance(1000);
    EXPECT_EQ(login("awa", '1').status, 200);
    const Json wrong_password = {{"identifiant", "awa"}, {"pin_hash_hex", hash_of('1')},
                                 {"mot_de_passe_hash_hex", hash_of('9')}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(http(port, "POST", "/api/wifi/login", wrong_password.dump()).json()["erreur"], "Mot de passe incorrect.");
    }
    EXPECT_EQ(login("awa", '1').status, 429);
}

TEST_F(SignInLimits, ABlockedAddressLeavesOtherAddressesAndAccounts) {
    for (int i = 0; i < 8; ++i) {
        env.advance(kLongestWaitMs);  // past any wait, so that every try is compared and counted
        ASSERT_EQ(login("awa", '9').status, 401) << i;
    }
    EXPECT_EQ(login("awa", '1').json()["erreur"], wait_message("8 secondes"));  // 2^(8 − 5) s
    EXPECT_EQ(login("awa", '1', "127.0.0.2").status, 200);
    EXPECT_EQ(login("patron", '1').status, 200);
}

TEST_F(SignInLimits, AccountCeilingHoldsAcrossAddresses) {
    for (int address = 1; address <= 25; ++address) {
        const std::string from = "127.0.1." + std::to_string(address);
        for (int i = 0; i < 4; ++i) ASSERT_EQ(login("awa", '9', from.c_str()).status, 401) << from;
    }
    EXPECT_EQ(login("awa", '1', "127.0.2.1").json()["erreur"], wait_message("60 minutes"));
    EXPECT_EQ(login("gestion", '1', "127.0.2.1").status, 200);
    env.advance(kAccountWindowMs);
    EXPECT_EQ(login("awa", '1', "127.0.2.1").status, 200);
}

TEST_F(SignInLimits, ThirtyFailedLookupsAMinutePerAddress) {
    for (int i = 0; i < 30; ++i) ASSERT_EQ(join("000" + std::to_string(100 + i)).status, 404) << i;
    const auto refused = join("123456");  // even a valid code
    EXPECT_EQ(refused.status, 429);
    EXPECT_EQ(refused.json()["erreur"], wait_message("60 secondes"));
    EXPECT_EQ(http(port, "GET", "/api/wifi/salt?identifiant=awa").status, 429);
    EXPECT_EQ(login("awa", '1').status, 429);
    EXPECT_EQ(join("123456", "127.0.0.2").status, 200);

    // Unknown names on the salt and sign-in routes count the same way.
    for (int i = 0; i < 15; ++i) {
        const std::string name = "inconnu" + std::to_string(i);
        ASSERT_EQ(http(port, "GET", "/api/wifi/salt?identifiant=" + name, "", "", "127.0.0.3").status, 404);
        ASSERT_EQ(login(name, '1', "127.0.0.3").status, 401);
    }
    EXPECT_EQ(http(port, "GET", "/api/wifi/salt?identifiant=awa", "", "", "127.0.0.3").status, 429);

    env.advance(60000);
    EXPECT_EQ(join("123456").status, 200);
    EXPECT_EQ(login("awa", '1', "127.0.0.3").status, 200);
}

}  // namespace
}  // namespace bativa::wifi
