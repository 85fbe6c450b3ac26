/*
 * Checks the backup envelope and payload against exact text, parses them back, and drives
 * read_backup_envelope and plan_restore through malformed input. The envelope tests compare the
 * literal one-number-per-line layout and the iteration fallbacks. The payload tests check that key
 * order follows the catalogue and that tables which are not lists become empty lists. The restore
 * tests check which tables and fields a plan keeps.
 */
#include "backup/backup_file.hpp"

#include <gtest/gtest.h>

namespace bativa::core {
namespace {

// Bytes rising by one from `first` and wrapping past 255: counting(16, 240) runs 240..255.
Bytes counting(std::size_t size, std::uint8_t first = 0) {
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(first + i);
    return bytes;
}

TEST(BackupEnvelope, WritesTheIndentedEnvelopeAndReadsItBack) {
    // Data of 40 bytes starting at 200 wraps and ends at 239, which the expected ending checks.
    const Bytes salt = counting(16, 240), iv = counting(12), data = counting(40, 200);
    const std::string text = backup_envelope_text(salt, iv, data);
    // The layout a two-space JSON serialiser gives: one number per line.
    const std::string start =
        "{\n  \"version\": 1,\n  \"algorithme\": \"AES-256-GCM\",\n  \"kdf\": \"PBKDF2-SHA-256\",\n"
        "  \"iterations\": 600000,\n  \"sel\": [\n    240,\n    241,\n";
    const std::string end = "    238,\n    239\n  ]\n}";
    EXPECT_EQ(text.substr(0, start.size()), start);
    EXPECT_EQ(text.substr(text.size() - end.size()), end);
    // The full JSON parser confirms that the hand-written text is valid JSON.
    const Json parsed = Json::parse(text);
    EXPECT_EQ(parsed["sel"].size(), 16u);
    EXPECT_EQ(parsed["iv"].size(), 12u);
    const auto envelope = read_backup_envelope(text);
    ASSERT_TRUE(envelope);
    EXPECT_EQ(envelope->salt, salt);
    EXPECT_EQ(envelope->iv, iv);
    EXPECT_EQ(envelope->data, data);
    EXPECT_EQ(envelope->iterations, 600000u);
}

TEST(BackupEnvelope, ReadsTheIterationCountOrFallsBackTo600000) {
    // A two-byte salt, a 12-byte IV and exactly the 16 tag bytes of data, so only the iterations
    // key varies between cases.
    const std::string lists = R"("sel": [1, 2], "iv": [0,0,0,0,0,0,0,0,0,0,0,0], "donnees": [)" +
                              std::string("9,9,9,9,9,9,9,9,9,9,9,9,9,9,9,9]");
    // The empty case omits the key; 0, a text, a negative number, 1e3 read as a float and a number
    // above 2^32−1 all fall back, and only the integer 1000 is kept.
    const struct {
        const char* iterations;
        std::uint32_t expected;
    } cases[] = {
        {"", 600000}, {R"("iterations": 0,)", 600000}, {R"("iterations": 1000,)", 1000},
        {R"("iterations": "1000",)", 600000}, {R"("iterations": -5,)", 600000}, {R"("iterations": 1e3,)", 600000},
        {R"("iterations": 99999999999,)", 600000},
    };
    for (const auto& c : cases) {
        // Each iterations text ends with a comma, so prefixing it to the lists forms one object.
        const auto envelope = read_backup_envelope("{" + std::string(c.iterations) + lists + "}");
        ASSERT_TRUE(envelope) << c.iterations;
        EXPECT_EQ(envelope->iterations, c.expected) << c.iterations;
    }
}

TEST(BackupEnvelope, RefusesWhatIsNotABackup) {
    const std::string iv = "[0,0,0,0,0,0,0,0,0,0,0,0]";
    const std::string tag = "[1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1]";
    // Each text fails for one reason: not JSON, a root that is not an object, a missing list, a
    // wrong size, a non-byte element, a nested list, a text instead of a list, a repeated key
    // whose last value is not a list, or a text cut short.
    const std::string cases[] = {
        "", "pas du json", "[1, 2]", "\"texte\"", "{}",
        R"({"sel": [1], "iv": )" + iv + "}",                                   // no donnees
        R"({"sel": [1], "iv": [0,0,0], "donnees": )" + tag + "}",              // IV of 3 bytes
        R"({"sel": [1], "iv": )" + iv + R"(, "donnees": [1,2,3]})",            // shorter than the tag
        R"({"sel": [256], "iv": )" + iv + R"(, "donnees": )" + tag + "}",      // not a byte
        R"({"sel": [-1], "iv": )" + iv + R"(, "donnees": )" + tag + "}",
        R"({"sel": [1.5], "iv": )" + iv + R"(, "donnees": )" + tag + "}",
        R"({"sel": [[1]], "iv": )" + iv + R"(, "donnees": )" + tag + "}",
        R"({"sel": "AQ==", "iv": )" + iv + R"(, "donnees": )" + tag + "}",
        R"({"sel": [1], "iv": )" + iv + R"(, "donnees": )" + tag + R"(, "sel": 3})",  // last key wins
        R"({"sel": [1], "iv": )" + iv + R"(, "donnees": )" + tag,                      // cut short
    };
    for (const std::string& text : cases) EXPECT_FALSE(read_backup_envelope(text)) << text;
    // Unknown keys, a `sel` inside a nested object and an unexpected `version` are all ignored, so
    // this envelope is accepted.
    EXPECT_TRUE(read_backup_envelope(R"({"version": 9, "x": {"sel": 1}, "sel": [1], "iv": )" + iv +
                                     R"(, "donnees": )" + tag + "}"));
}

TEST(BackupPayload, HoldsTheIdentityEveryModuleTableInCatalogueOrderAndTheJournal) {
    // One table is not a list and one is outside the catalogue; the payload must drop both
    // contents.
    const Json tables = Json::parse(R"({"outillage_caisse": [{"id": "o1"}], "chantiers_maconnerie": [{"id": "c1"}],
        "devis_encaissements": "pas une liste", "inconnue": [{"id": "x"}]})");
    const Json journal = Json::parse(R"([{"id": "j1", "action": "INITIALISATION"}])");
    const Json payload =
        Json::parse(backup_payload_text(tables, Json{{"nomOrganisme", "Mabiala"}}, journal, 1793870043512));
    std::vector<std::string> keys;
    for (const auto& [key, value] : payload.items()) keys.push_back(key);
    // Catalogue order, not input order: outillage_caisse comes first in `tables` but last among
    // the module keys, and inconnue is absent.
    EXPECT_EQ(keys, (std::vector<std::string>{"application", "exporte_le", "structure", "chantiers_maconnerie",
                                              "devis_encaissements", "materiaux_chantier", "equipe_manoeuvres",
                                              "outillage_caisse", "journal"}));
    EXPECT_EQ(payload["application"], "com.kolvar.bativa");
    EXPECT_EQ(payload["exporte_le"], "2026-11-05T09:14:03.512Z");
    EXPECT_EQ(payload["chantiers_maconnerie"], Json::parse(R"([{"id": "c1"}])"));
    EXPECT_EQ(payload["devis_encaissements"], Json::array());
    EXPECT_EQ(payload["journal"], journal);
    // A null structure and a journal that is not a list still give a journal of [].
    EXPECT_EQ(Json::parse(backup_payload_text(tables, nullptr, "pas une liste", 0))["journal"], Json::array());
    EXPECT_EQ(backup_file_name(1793870043512), "btv-sauvegarde-1793870043512.kolvar.json");
}

TEST(BackupRestorePlan, RestoresTheTablesThePayloadHoldsAsLists) {
    // The `application` value is not checked by plan_restore.
    const auto plan = plan_restore(R"({"application": "autre", "structure": {"nomOrganisme": "M"},
        "chantiers_maconnerie": [{"id": "a"}, {"id": "b"}, {"id": "c"}], "devis_encaissements": [],
        "materiaux_chantier": [], "equipe_manoeuvres": [], "outillage_caisse": []})", "chef");
    ASSERT_TRUE(plan);
    EXPECT_EQ(plan->tables.size(), 5u);
    EXPECT_EQ(plan->tables[0].table, "chantiers_maconnerie");
    EXPECT_EQ(plan->rows, 3u);
    EXPECT_EQ(plan->message, "Sauvegarde restaurée : 5 module(s), 3 fiche(s).");
    EXPECT_EQ(plan->journal.action, "RESTAURATION_SAUVEGARDE");
    EXPECT_EQ(plan->journal.cible, "base_locale");
    EXPECT_EQ(plan->journal.details, "tables=5;lignes=3");
    EXPECT_EQ(plan->journal.utilisateur, "chef");
    ASSERT_TRUE(plan->structure);
    EXPECT_FALSE(plan->file_journal);  // an older file: no journal

    const auto with_journal = plan_restore(R"({"journal": [{"id": "j1"}], "outillage_caisse": []})", "chef");
    ASSERT_TRUE(with_journal && with_journal->file_journal);
    EXPECT_EQ(*with_journal->file_journal, Json::parse(R"([{"id": "j1"}])"));

    // Tables absent or not lists keep their content; a structure that is not a map is not used.
    const auto partial = plan_restore(R"({"structure": "x", "outillage_caisse": [{"id": "o"}],
        "devis_encaissements": {"id": "d"}})", "chef");
    // The object under devis_encaissements is skipped and the text `structure` is dropped, leaving
    // one table and one row.
    ASSERT_TRUE(partial);
    ASSERT_EQ(partial->tables.size(), 1u);
    EXPECT_EQ(partial->tables[0].table, "outillage_caisse");
    EXPECT_FALSE(partial->structure);
    EXPECT_EQ(partial->message, "Sauvegarde restaurée : 1 module(s), 1 fiche(s).");

    // Empty text, a list, truncated JSON and a bare text each fail to give a JSON object.
    for (const char* text : {"", "[1]", "{\"chantiers_maconnerie\": [", "\"x\""})
        EXPECT_FALSE(plan_restore(text, "chef")) << text;
}

}  // namespace
}  // namespace bativa::core
