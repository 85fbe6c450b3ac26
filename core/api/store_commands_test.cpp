// The account commands that a caller drives over several calls: the credential hash
// in chunks, its state carried as JSON from one call to the next.
#include <gtest/gtest.h>

#include "api/core_commands.hpp"
#include "util/json.hpp"

namespace bativa::core {
namespace {

Json call(const std::string& command, const Json& arguments) {
    return Json::parse(call_core(command, arguments.dump()));
}

// Runs the chunked hash as the page's worker does; the number of steps goes to `steps`.
Json chunked_hash(const std::string& secret, const std::string& salt, double chunk, int& steps) {
    Json answer = call("hash_identifiant_debut", {{"secret", secret}, {"sel_hex", salt}});
    if (!answer["ok"].get<bool>()) return answer;
    Json state = answer["valeur"];
    for (steps = 1; steps < 1000000; ++steps) {
        answer = call("hash_identifiant_etape", {{"etat", state}, {"iterations", chunk}});
        if (!answer["ok"].get<bool>() || answer["valeur"]["termine"].get<bool>()) return answer;
        state = answer["valeur"]["etat"];
    }
    return answer;
}

TEST(AccountCommands, ChunkedCredentialHashGivesThePbkdf2Digest) {
    // Expected digests from Python's hashlib.pbkdf2_hmac('sha256', secret, salt, 600000).
    const struct {
        const char* secret;
        const char* salt;
        double chunk;
        int steps;
        const char* hash;
    } cases[] = {
        {"123456", "00112233445566778899aabbccddeeff", 4096, 147,
         "b6579bd51794353d1c7e3ddad2e44147ca2e049455c4813a62acc57c100565ec"},
        {"Mot de passe \xc3\xa9", "FFEEDDCCBBAA99887766554433221100", 250000, 3,
         "7fbfb226b82f2d8740bcc52c6a8ac0fab9c5b0b3de12b967b3424972bd0cf134"},
        // Chunks above the cap run 1 000 000 iterations: one step does it all.
        {"123456", "00112233445566778899aabbccddeeff", 1e12, 1,
         "b6579bd51794353d1c7e3ddad2e44147ca2e049455c4813a62acc57c100565ec"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.secret + std::string(" / ") + std::to_string(c.chunk));
        int steps = 0;
        const Json answer = chunked_hash(c.secret, c.salt, c.chunk, steps);
        EXPECT_EQ(answer["valeur"]["hash"], c.hash) << answer.dump();
        EXPECT_EQ(steps, c.steps);
    }
}

TEST(AccountCommands, ChunksBelowOneStillMakeProgress) {
    Json state = call("hash_identifiant_debut", {{"secret", "1"}, {"sel_hex", std::string(32, '0')}})["valeur"];
    const Json answer = call("hash_identifiant_etape", {{"etat", state}, {"iterations", 0}});
    ASSERT_FALSE(answer["valeur"]["termine"].get<bool>());
    EXPECT_EQ(answer["valeur"]["etat"]["done"], 1);
}

}  // namespace
}  // namespace bativa::core
