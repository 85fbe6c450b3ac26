#include "store/journal_chain.hpp"

#include <gtest/gtest.h>
#include <openssl/sha.h>

#include <algorithm>
#include <string>

#include "store/iso_time.hpp"

namespace bativa::core {
namespace {

// SHA-256 by OpenSSL, written as lower-case hexadecimal.
std::string openssl_sha256_hex(const std::string& text) {
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest);
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (const unsigned char b : digest) {
        hex += kDigits[b >> 4];
        hex += kDigits[b & 15];
    }
    return hex;
}

const std::string kZeros(64, '0');

TEST(JournalHash, IsTheSha256OfTheFieldsJoinedByBars) {
    const std::string text =
        "0000000000000000000000000000000000000000000000000000000000000000|2026-11-05T09:14:03.512Z|"
        "proprietaire|INITIALISATION|appareil_maitre|Entreprise Koné & Fils — Maçonnerie";
    EXPECT_EQ(journal_hash_text(kZeros, "2026-11-05T09:14:03.512Z", "proprietaire", "INITIALISATION",
                                "appareil_maitre", "Entreprise Koné & Fils — Maçonnerie"),
              text);
    EXPECT_EQ(journal_hash(kZeros, "2026-11-05T09:14:03.512Z", "proprietaire", "INITIALISATION",
                           "appareil_maitre", "Entreprise Koné & Fils — Maçonnerie"),
              openssl_sha256_hex(text));
    // Empty parts keep their bars.
    EXPECT_EQ(journal_hash_text("", "", "", "", "", ""), "|||||");
}

TEST(JournalEntry, FirstEntryChainsToZerosAndCarriesEveryField) {
    const Json entry = journal_entry(nullptr, {"chef", "INITIALISATION", "appareil_maitre", "KOLVAR BTP"},
                                     parse_iso_utc_ms("2026-11-05T09:14:03.512Z").value(), "id-1");
    const Json expected = Json::parse(R"({"id": "id-1", "horodatage": "2026-11-05T09:14:03.512Z",
        "utilisateur": "chef", "action": "INITIALISATION", "cible": "appareil_maitre",
        "details": "KOLVAR BTP",
        "hash_precedent": "0000000000000000000000000000000000000000000000000000000000000000",
        "hash_courant": ""})");
    Json with_hash = expected;
    with_hash["hash_courant"] = openssl_sha256_hex(
        kZeros + "|2026-11-05T09:14:03.512Z|chef|INITIALISATION|appareil_maitre|KOLVAR BTP");
    EXPECT_EQ(entry, with_hash);
}

// A journal of `count` entries appended one a second from 2026-11-05T09:00:00.000Z.
Json build_journal(int count) {
    Json entries = Json::array();
    const std::int64_t start = parse_iso_utc_ms("2026-11-05T09:00:00.000Z").value();
    for (int i = 0; i < count; ++i) {
        const Json last = entries.empty() ? Json() : entries.back();
        entries.push_back(journal_entry(
            last, {"chef", "CREATION", "devis_encaissements:r" + std::to_string(i), "version=1"},
            start + 1000 * i, "id-" + std::to_string(i)));
    }
    return entries;
}

TEST(JournalVerify, IntactChainsInAnyStoredOrder) {
    EXPECT_EQ(journal_verification_message(verify_journal(Json::array())),
              "Chaîne SHA-256 intacte (0 entrées).");
    EXPECT_TRUE(verify_journal(Json("pas une liste")).intact);

    Json entries = build_journal(6);
    EXPECT_EQ(entries[3]["hash_precedent"], entries[2]["hash_courant"]);
    std::reverse(entries.begin(), entries.end());  // chain order comes from horodatage, not storage order
    const JournalVerification verification = verify_journal(entries);
    EXPECT_TRUE(verification.intact);
    EXPECT_EQ(verification.count, 6u);
    EXPECT_EQ(journal_verification_message(verification), "Chaîne SHA-256 intacte (6 entrées).");
}

TEST(JournalVerify, ReportsTheFirstBadPosition) {
    struct Case {
        const char* name;
        void (*tamper)(Json& entries);
        std::size_t broken_at;
    };
    const Case cases[] = {
        {"details changed", [](Json& e) { e[2]["details"] = "version=9"; }, 2},
        {"first entry's user changed", [](Json& e) { e[0]["utilisateur"] = "intrus"; }, 0},
        {"last entry's hash replaced", [](Json& e) { e[5]["hash_courant"] = std::string(64, 'a'); }, 5},
        {"entry removed", [](Json& e) { e.erase(e.begin() + 3); }, 3},
        {"first entry removed", [](Json& e) { e.erase(e.begin()); }, 0},
        {"entry recomputed after a change but the next still names the old hash",
         [](Json& e) {
             e[1]["details"] = "version=7";
             e[1]["hash_courant"] = journal_hash(e[1]["hash_precedent"].get<std::string>(),
                                                 e[1]["horodatage"].get<std::string>(), "chef", "CREATION",
                                                 e[1]["cible"].get<std::string>(), "version=7");
         },
         2},
        {"horodatage moved after its successor",
         [](Json& e) { e[1]["horodatage"] = "2026-11-05T09:00:02.500Z"; }, 1},
        {"hash field missing", [](Json& e) { e[4].erase("hash_precedent"); }, 4},
        {"entry that is not an object", [](Json& e) { e[4] = "texte"; },
         0},  // it sorts first ("" horodatage)
    };
    for (const auto& c : cases) {
        Json entries = build_journal(6);
        c.tamper(entries);
        const JournalVerification verification = verify_journal(entries);
        EXPECT_FALSE(verification.intact) << c.name;
        EXPECT_EQ(verification.broken_at, c.broken_at) << c.name;
        EXPECT_EQ(verification.count, entries.size()) << c.name;
    }
    Json entries = build_journal(4);
    entries[2]["details"] = "x";
    EXPECT_EQ(journal_verification_message(verify_journal(entries)), "Anomalie détectée à l'index 2.");
}

TEST(JournalEntry, AppendsInTheSameMillisecondStayInChainOrder) {
    // Random ids can sort a new entry before its predecessor when both share a time;
    // each new entry is therefore stamped after the last one.
    const std::int64_t now = parse_iso_utc_ms("2026-11-05T09:14:03.512Z").value();
    Json entries = Json::array();
    for (const char* id : {"ffffffff", "88888888", "00000000"}) {
        const Json last = entries.empty() ? Json() : entries.back();
        entries.push_back(
            journal_entry(last, {"chef", "CREATION", "t:" + std::string(id), "version=1"}, now, id));
    }
    EXPECT_EQ(entries[0]["horodatage"], "2026-11-05T09:14:03.512Z");
    EXPECT_EQ(entries[1]["horodatage"], "2026-11-05T09:14:03.513Z");
    EXPECT_EQ(entries[2]["horodatage"], "2026-11-05T09:14:03.514Z");
    EXPECT_TRUE(verify_journal(entries).intact);

    // A clock that went back is treated the same way.
    const Json after_back = journal_entry(entries.back(), {"chef", "A", "c", "d"}, now - 60000, "11111111");
    EXPECT_EQ(after_back["horodatage"], "2026-11-05T09:14:03.515Z");
    // A later clock is taken as it is.
    const Json later = journal_entry(entries.back(), {"chef", "A", "c", "d"}, now + 5000, "11111111");
    EXPECT_EQ(later["horodatage"], "2026-11-05T09:14:08.512Z");

    // Two entries sharing a time with the later id first break the chain: what the rule avoids.
    Json shared = build_journal(2);
    shared[0]["id"] = "ffffffff";
    shared[1]["id"] = "00000000";
    shared[1]["horodatage"] = shared[0]["horodatage"];
    shared[1]["hash_courant"] = journal_hash(shared[1]["hash_precedent"].get<std::string>(),
                                             shared[1]["horodatage"].get<std::string>(), "chef", "CREATION",
                                             shared[1]["cible"].get<std::string>(), "version=1");
    EXPECT_FALSE(verify_journal(shared).intact);
}

TEST(JournalEntry, AnUnreadableLastTimeFallsBackOnTheClock) {
    Json last = build_journal(1)[0];
    last["horodatage"] = "hier";
    const Json entry = journal_entry(last, {"chef", "A", "c", "d"}, 0, "x");
    EXPECT_EQ(entry["horodatage"], "1970-01-01T00:00:00.000Z");
    EXPECT_EQ(entry["hash_precedent"], last["hash_courant"]);
}

}  // namespace
}  // namespace bativa::core
