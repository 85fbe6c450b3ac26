/*
 * Tests that a PBKDF2 state can be written to JSON, dumped to text and parsed back between chunks
 * without changing the derived key. It also tests that the reader refuses objects it did not
 * write. The first test checks a chunked derivation against the one-shot result. The second starts
 * from a valid state after ten iterations and breaks one field at a time.
 */
#include "crypto/pbkdf2_state_json.hpp"

#include <gtest/gtest.h>

namespace bativa::core {
namespace {

TEST(Pbkdf2StateJson, AStateCarriedAsJsonBetweenChunksGivesTheSameKey) {
    const std::string expected = pbkdf2_hmac_sha256("123456", "sel-16-octets!!!", 3000, 40);
    Json carried = pbkdf2_state_json(pbkdf2_start("123456", "sel-16-octets!!!", 3000, 40));
    // 40 bytes take two 32-byte blocks, so 6000 iterations in chunks of 700 take nine runs. Each
    // round works only on the state rebuilt from the previous round's text.
    for (;;) {
        // Through text, as it crosses the command layer.
        std::optional<Pbkdf2State> state = pbkdf2_state_from_json(Json::parse(carried.dump()));
        ASSERT_TRUE(state);
        const bool done = pbkdf2_run(*state, 700);
        carried = pbkdf2_state_json(*state);
        if (done) {
            EXPECT_EQ(pbkdf2_finish(*state), expected);
            break;
        }
    }
}

TEST(Pbkdf2StateJson, RefusesWhatItDidNotWrite) {
    Pbkdf2State started = pbkdf2_start("pin", "salt", 100, 32);
    pbkdf2_run(started, 10);
    const Json good = pbkdf2_state_json(started);
    // The unchanged object must load, so each refusal below comes from the single field that was
    // altered.
    ASSERT_TRUE(pbkdf2_state_from_json(good));
    struct Case {
        const char* name;
        const char* key;
        Json value;
    };
    // Each case breaks one rule of the reader: hex length, hex digits, field type, range, or
    // agreement between counts. Examples are done equal to the iteration count, a derived key
    // longer than length, and a block index that does not match the work done.
    const Case cases[] = {
        {"short inner state", "inner", "00"},
        {"bad hex", "u", std::string(64, 'z')},
        {"text count", "iterations", "100"},
        {"negative count", "done", -1},
        {"zero iterations", "iterations", 0},
        {"done reaches the iterations", "done", 100},
        {"key longer than asked", "derived", std::string(66, '0')},
        {"block out of step", "block", 3},
        {"length past the maximum", "length", kPbkdf2MaxLength + 1},
    };
    for (const auto& c : cases) {
        Json changed = good;
        changed[c.key] = c.value;
        EXPECT_FALSE(pbkdf2_state_from_json(changed)) << c.name;
    }
    // A missing field is refused, and so is a JSON value that is not an object.
    Json missing = good;
    missing.erase("sel");
    EXPECT_FALSE(pbkdf2_state_from_json(missing));
    EXPECT_FALSE(pbkdf2_state_from_json(Json::array()));
}

}  // namespace
}  // namespace bativa::core
