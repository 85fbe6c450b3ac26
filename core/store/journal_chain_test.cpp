/*
 * Tests the hash-chained audit journal in four parts. First, the bar-joined text each entry hashes
 * and its SHA-256, checked against OpenSSL. Second, building entries that link to their
 * predecessor's hash_courant and are stamped strictly after it. Third, verification, which orders
 * entries by horodatage and reports the first position whose hash or link fails. Fourth, restoring
 * a backup journal, with a device's own entries chained again after it. build_journal and
 * device_entry produce their entries through journal_entry itself, so each case starts from a
 * chain made by the code under test and then alters it.
 */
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
    // Fills the 32-byte digest. Each byte becomes two characters below, so the result is always 64
    // characters long, the same length as kZeros.
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest);
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (const unsigned char b : digest) {
        // High four bits first, then the low four: a byte 0xa7 gives 'a' followed by '7'.
        hex += kDigits[b >> 4];
        hex += kDigits[b & 15];
    }
    return hex;
}

// Sixty-four '0' characters, which these tests expect as the hash_precedent of a chain's first
// entry.
const std::string kZeros(64, '0');

// The six parts go in a fixed order: previous hash, horodatage, user, action, target, details.
// Accented text must hash as its bytes unchanged, as OpenSSL sees them in the expected string.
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

// A null predecessor must give the zero hash as hash_precedent. The expected object is written
// with an empty hash_courant and filled with the SHA-256 of the joined text before comparing.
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
        // Each entry is given the previous one as `last`, so its hash_precedent is that entry's
        // hash_courant. The first is given a null Json.
        const Json last = entries.empty() ? Json() : entries.back();
        entries.push_back(journal_entry(
            last, {"chef", "CREATION", "devis_encaissements:r" + std::to_string(i), "version=1"},
            start + 1000 * i, "id-" + std::to_string(i)));
    }
    return entries;
}

TEST(JournalVerify, IntactChainsInAnyStoredOrder) {
    // An empty list verifies with count 0, and the message reports that count.
    EXPECT_EQ(journal_verification_message(verify_journal(Json::array())),
              "Chaîne SHA-256 intacte (0 entrées).");
    // A value that is not a list at all is reported intact, not broken.
    EXPECT_TRUE(verify_journal(Json("pas une liste")).intact);

    Json entries = build_journal(6);
    // The link is visible directly in the built chain: each hash_precedent equals the hash_courant
    // before it.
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
    // Each case alters a fresh six-entry chain (09:00:00 to 09:00:05). Removing entry 3 puts the
    // old entry 4 at position 3, but it still names the removed entry. Removing the first leaves
    // at position 0 an entry that does not start from the zero hash. Moving entry 1 to
    // 09:00:02.500 sorts it after entry 2, so position 1 holds entry 2, whose hash_precedent names
    // entry 1.
    const Case cases[] = {
        {"details changed", [](Json& e) { e[2]["details"] = "version=9"; }, 2},
        {"first entry's user changed", [](Json& e) { e[0]["utilisateur"] = "intrus"; }, 0},
        {"last entry's hash replaced", [](Json& e) { e[5]["hash_courant"] = std::string(64, 'a'); }, 5},
        {"entry removed", [](Json& e) { e.erase(e.begin() + 3); }, 3},
        {"first entry removed", [](Json& e) { e.erase(e.begin()); }, 0},
        {"entry recomputed after a change but the next still names the old hash",
         [](Json& e) {
             // Recomputing entry 1's own hash after the change keeps entry 1 consistent with
             // itself. Entry 2 still names the old hash, so the first failure is at 2.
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
        // count is the stored size after the change: 5 for the two removal cases, 6 for the rest.
        EXPECT_EQ(verification.count, entries.size()) << c.name;
    }
    Json entries = build_journal(4);
    entries[2]["details"] = "x";
    // A broken chain's message gives the index of the first bad position in horodatage order.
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
    // The first entry keeps the clock reading. Each later one gets its predecessor's time plus 1
    // ms, because the reading is not later than that time, giving .512, .513, .514.
    EXPECT_EQ(entries[0]["horodatage"], "2026-11-05T09:14:03.512Z");
    EXPECT_EQ(entries[1]["horodatage"], "2026-11-05T09:14:03.513Z");
    EXPECT_EQ(entries[2]["horodatage"], "2026-11-05T09:14:03.514Z");
    EXPECT_TRUE(verify_journal(entries).intact);

    // A clock that went back is treated the same way.
    const Json after_back = journal_entry(entries.back(), {"chef", "A", "c", "d"}, now - 60000, "11111111");
    // A reading one minute back is earlier than the last time (.514), so the entry is stamped
    // .515.
    EXPECT_EQ(after_back["horodatage"], "2026-11-05T09:14:03.515Z");
    // A later clock is taken as it is.
    const Json later = journal_entry(entries.back(), {"chef", "A", "c", "d"}, now + 5000, "11111111");
    // 09:14:03.512 plus 5000 ms is 09:14:08.512, past .514 + 1 ms, so it is used unchanged.
    EXPECT_EQ(later["horodatage"], "2026-11-05T09:14:08.512Z");

    // Two entries sharing a time with the later id first break the chain: what the rule avoids.
    Json shared = build_journal(2);
    shared[0]["id"] = "ffffffff";
    shared[1]["id"] = "00000000";
    shared[1]["horodatage"] = shared[0]["horodatage"];
    // Entry 1's hash is recomputed over its new time, so each entry stays consistent with itself.
    // The failure comes only from ordering: at equal horodatage, 00000000 sorts before ffffffff,
    // and the walk meets the second entry first.
    shared[1]["hash_courant"] = journal_hash(shared[1]["hash_precedent"].get<std::string>(),
                                             shared[1]["horodatage"].get<std::string>(), "chef", "CREATION",
                                             shared[1]["cible"].get<std::string>(), "version=1");
    EXPECT_FALSE(verify_journal(shared).intact);
}

TEST(JournalEntry, AnUnreadableLastTimeFallsBackOnTheClock) {
    Json last = build_journal(1)[0];
    last["horodatage"] = "hier";
    // When the predecessor's horodatage does not parse, the clock reading alone decides the time.
    // A reading of 0 gives the epoch rather than last + 1 ms, while the link still uses the
    // predecessor's hash_courant.
    const Json entry = journal_entry(last, {"chef", "A", "c", "d"}, 0, "x");
    EXPECT_EQ(entry["horodatage"], "1970-01-01T00:00:00.000Z");
    EXPECT_EQ(entry["hash_precedent"], last["hash_courant"]);
}


// An entry of another device's journal (its own chain), at `time`.
Json device_entry(const Json& last, const char* id, const char* time, const char* action) {
    // Chains to `last` like any entry. Target and details are the same for every device entry, so
    // they differ only by id, time and action.
    return journal_entry(last, {"ngoma", action, "chantiers_maconnerie:c9", "version=1"},
                         parse_iso_utc_ms(time).value(), id);
}

TEST(RestoredJournal, TheFilesChainThenTheDevicesOwnEntriesChainedAgain) {
    const Json file = build_journal(3);  // 09:00:00 to 09:00:02, ids id-0 to id-2
    // The device had the file's first two entries (an older copy of the same journal),
    // then two of its own: one written before the file's last entry, one after.
    Json device = Json::array({file[0], file[1]});
    // 09:00:01.500 is earlier than the file's last entry, stamped 09:00:02.000.
    device.push_back(device_entry(device.back(), "own-a", "2026-11-05T09:00:01.500Z", "MODIFICATION"));
    device.push_back(device_entry(device.back(), "own-b", "2026-11-05T10:30:00.000Z", "SUPPRESSION"));

    // The file's three entries are taken unchanged. The device's copies of file entries are
    // dropped, and its two own entries are chained again after the file's last hash.
    const RestoredJournal restored = restored_journal(file, device);
    ASSERT_TRUE(restored.replaced);
    EXPECT_EQ(restored.from_file, 3u);
    // Only own-a and own-b count as the device's entries; its two copies of file entries do not.
    EXPECT_EQ(restored.from_device, 2u);
    ASSERT_EQ(restored.entries.size(), 5u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(restored.entries[i], file[i]);  // the file's entries unchanged
    const Json& a = restored.entries[3];
    const Json& b = restored.entries[4];
    EXPECT_EQ(a["id"], "own-a");
    EXPECT_EQ(a["utilisateur"], "ngoma");
    EXPECT_EQ(a["action"], "MODIFICATION");
    // Written before the file's last entry: placed just after it, its own time kept in its details.
    EXPECT_EQ(a["horodatage"], "2026-11-05T09:00:02.001Z");
    // The original time is kept by appending it to details after ";horodatage_origine=".
    EXPECT_EQ(a["details"], "version=1;horodatage_origine=2026-11-05T09:00:01.500Z");
    EXPECT_EQ(a["hash_precedent"], file[2]["hash_courant"]);
    EXPECT_EQ(b["horodatage"], "2026-11-05T10:30:00.000Z");
    // own-b is already later than own-a's new time, so its time and details are kept; only its
    // links change.
    EXPECT_EQ(b["details"], "version=1");
    EXPECT_EQ(b["hash_precedent"], a["hash_courant"]);
    EXPECT_TRUE(verify_journal(restored.entries).intact);
    EXPECT_EQ(restored.message,
              " Journal d'audit repris de la sauvegarde : 3 entrée(s), suivies de 2 entrée(s) de cet appareil.");

    // A new laptop: its two entries follow the 43 of the file, none lost.
    const RestoredJournal fresh = restored_journal(build_journal(43), Json::array({b}));
    // The 43 file entries plus the one device entry passed in.
    EXPECT_EQ(fresh.entries.size(), 44u);
    EXPECT_TRUE(verify_journal(fresh.entries).intact);
}

TEST(RestoredJournal, AFileWhoseChainDoesNotVerifyReplacesNothing) {
    Json file = build_journal(5);
    file[3]["details"] = "version=9";
    const RestoredJournal restored = restored_journal(file, build_journal(2));
    // A file whose own chain breaks is not used. Nothing replaces the device's journal, entries
    // stays empty, and broken_at carries the first bad index for the message.
    EXPECT_FALSE(restored.replaced);
    EXPECT_EQ(restored.broken_at, 3u);
    EXPECT_TRUE(restored.entries.empty());
    EXPECT_EQ(restored.message, " Journal d'audit de la sauvegarde non repris (anomalie détectée à l'index 3) : "
                                "celui de cet appareil est conservé.");
    // An empty journal verifies: the device's entries are chained after nothing.
    const RestoredJournal empty = restored_journal(Json::array(), build_journal(2));
    EXPECT_TRUE(empty.replaced);
    // Chained after nothing, the device's two entries come out exactly as built, since they
    // already started from the zero hash with the same times and ids.
    EXPECT_EQ(empty.entries, build_journal(2));
}

}  // namespace
}  // namespace bativa::core
