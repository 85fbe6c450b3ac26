/*
 * Tests the tombstone list through its public functions. `tombstone` builds entries, `full_list`
 * builds numbered lists for the limit tests, and `ids_of` flattens a list to "table|id" strings so
 * order can be compared in one assertion. The tests cover reading bad stored values, bulk-delete
 * stamping and journaling, in-place refresh, the 2000-entry limit, skipping non-objects, removing
 * a record's tombstone and planning received deletions.
 */
#include "store/tombstone_list.hpp"

#include <gtest/gtest.h>

namespace bativa::core {
namespace {

Json tombstone(const std::string& table, const std::string& id, const std::string& at,
               const std::string& by = "chef") {
    return Json{{"table", table}, {"id", id}, {"deleted_at", at}, {"deleted_by", by}};
}

// `count` tombstones of devis_encaissements with ids "d0", "d1", … in that order.
Json full_list(std::size_t count) {
    Json list = Json::array();
    for (std::size_t i = 0; i < count; ++i)
        list.push_back(tombstone("devis_encaissements", "d" + std::to_string(i), "2026-01-01T00:00:00.000Z"));
    return list;
}

std::vector<std::string> ids_of(const Json& list) {
    std::vector<std::string> ids;
    for (const Json& t : list) {
        const Json& id = t["id"];
        // Non-string ids are dumped, so the numeric id 12 reads as "12" and is not rejected.
        ids.push_back(t["table"].get<std::string>() + "|" +
                      (id.is_string() ? id.get<std::string>() : id.dump()));
    }
    return ids;
}

TEST(Tombstones, AStoredValueThatIsNotAListReadsAsEmpty) {
    // Every non-list value, and the empty list itself, reads as an empty list.
    for (const char* stored : {"null", "{}", "\"liste\"", "12", "true", "[]"})
        EXPECT_EQ(read_tombstones(Json::parse(stored)), Json::array()) << stored;
    const Json list = full_list(2);
    EXPECT_EQ(read_tombstones(list), list);
    // Bulk delete and merge start from an empty list too.
    const auto plan = plan_bulk_delete(Json::parse(R"({"a": 1})"), "devis_encaissements", {"a"}, "T", "chef");
    ASSERT_TRUE(plan);
    EXPECT_EQ(ids_of(plan->tombstones), std::vector<std::string>{"devis_encaissements|a"});
    // The C string becomes a JSON text, which also reads as empty.
    EXPECT_EQ(merge_tombstones("texte", full_list(1)), full_list(1));
}

TEST(Tombstones, BulkDeleteStampsEveryIdAndJournalsTheCount) {
    const Json stored = full_list(1);
    const auto plan =
        plan_bulk_delete(stored, "devis_encaissements", {"a", "b"}, "2026-11-05T09:14:03.512Z", "chef");
    ASSERT_TRUE(plan);
    const Json expected =
        Json::array({stored[0], tombstone("devis_encaissements", "a", "2026-11-05T09:14:03.512Z"),
                     tombstone("devis_encaissements", "b", "2026-11-05T09:14:03.512Z")});
    EXPECT_EQ(plan->tombstones, expected);
    EXPECT_EQ(plan->journal.utilisateur, "chef");
    EXPECT_EQ(plan->journal.action, "SUPPRESSION_GROUPEE");
    EXPECT_EQ(plan->journal.cible, "devis_encaissements");
    EXPECT_EQ(plan->journal.details, "nb=2");

    EXPECT_FALSE(plan_bulk_delete(stored, "devis_encaissements", {}, "T", "chef"));
}

TEST(Tombstones, AnExistingKeyKeepsItsPlaceAndTakesTheNewestValue) {
    const Json stored =
        Json::array({tombstone("t", "x", "T1"), tombstone("t", "y", "T1"), tombstone("t", "z", "T1")});
    // "y" already exists, so it keeps index 1 with the new time and user, and "w" goes to the end.
    const auto plan = plan_bulk_delete(stored, "t", {"y", "w"}, "T2", "paul");
    ASSERT_TRUE(plan);
    EXPECT_EQ(ids_of(plan->tombstones), (std::vector<std::string>{"t|x", "t|y", "t|z", "t|w"}));
    EXPECT_EQ(plan->tombstones[1], tombstone("t", "y", "T2", "paul"));

    // Merge: the same rule, and within the incoming list the last value wins.
    const Json merged = merge_tombstones(
        stored,
        Json::array({tombstone("t", "z", "T3"), tombstone("u", "x", "T3"), tombstone("t", "z", "T4")}));
    EXPECT_EQ(ids_of(merged), (std::vector<std::string>{"t|x", "t|y", "t|z", "u|x"}));
    EXPECT_EQ(merged[2]["deleted_at"], "T4");
}

TEST(Tombstones, OnlyTheLast2000AreKept) {
    const Json stored = full_list(kTombstoneLimit);
    // One more deletion drops the oldest.
    const auto plan = plan_bulk_delete(stored, "devis_encaissements", {"new"}, "T", "chef");
    ASSERT_TRUE(plan);
    ASSERT_EQ(plan->tombstones.size(), kTombstoneLimit);
    EXPECT_EQ(plan->tombstones.front()["id"], "d1");
    EXPECT_EQ(plan->tombstones.back()["id"], "new");

    // Refreshing an existing key adds nothing, so nothing is dropped and the key stays in place.
    const auto refresh = plan_bulk_delete(stored, "devis_encaissements", {"d0"}, "T9", "chef");
    ASSERT_TRUE(refresh);
    ASSERT_EQ(refresh->tombstones.size(), kTombstoneLimit);
    EXPECT_EQ(refresh->tombstones.front(), tombstone("devis_encaissements", "d0", "T9"));

    // A merge of 2001 distinct keys keeps the newest 2000.
    const Json merged = merge_tombstones(Json::array(), full_list(kTombstoneLimit + 1));
    ASSERT_EQ(merged.size(), kTombstoneLimit);
    EXPECT_EQ(merged.front()["id"], "d1");
    EXPECT_EQ(merged.back()["id"], "d2000");
}

TEST(Tombstones, MergeSkipsWhatIsNotATombstone) {
    const Json stored = full_list(2);
    // An object as `incoming` counts as an empty list, so the stored list comes back unchanged.
    EXPECT_EQ(merge_tombstones(stored, Json::parse(R"({"table": "t", "id": "x"})")), stored);
    const Json merged =
        merge_tombstones(stored, Json::parse(R"(["t|x", 4, null, {"table": "t", "id": "x"}])"));
    EXPECT_EQ(ids_of(merged),
              (std::vector<std::string>{"devis_encaissements|d0", "devis_encaissements|d1", "t|x"}));
}

TEST(Tombstones, SavingARecordAgainRemovesItsTombstone) {
    const Json stored =
        Json::array({tombstone("devis_encaissements", "a", "T"), tombstone("materiaux_chantier", "a", "T"),
                     tombstone("devis_encaissements", "b", "T")});
    // Only devis_encaissements|a goes; materiaux_chantier|a has the same id in another table and
    // stays.
    const std::optional<Json> without = tombstones_without(stored, "devis_encaissements", "a");
    ASSERT_TRUE(without);
    EXPECT_EQ(ids_of(*without), (std::vector<std::string>{"materiaux_chantier|a", "devis_encaissements|b"}));
    // No tombstone for that record: the list is not rewritten.
    EXPECT_FALSE(tombstones_without(stored, "devis_encaissements", "zz"));
    EXPECT_FALSE(tombstones_without(Json("texte"), "devis_encaissements", "a"));
}

TEST(Tombstones, ApplyNamesOnlyKnownTablesAndNonEmptyIdsButMergesEverything) {
    const std::vector<std::string> tables = {"chantiers_maconnerie", "devis_encaissements"};
    // The unknown table, the empty id and the numeric id are not deletions, and the second "a" is
    // a repeat. All six entries are merged, though, and "a" takes the later value by "awa".
    const Json incoming = Json::parse(R"([
        {"table": "devis_encaissements", "id": "a", "deleted_at": "T", "deleted_by": "paul"},
        {"table": "table_inconnue", "id": "b", "deleted_at": "T", "deleted_by": "paul"},
        {"table": "chantiers_maconnerie", "id": "", "deleted_at": "T", "deleted_by": "paul"},
        {"table": "chantiers_maconnerie", "id": 12, "deleted_at": "T", "deleted_by": "paul"},
        {"table": "devis_encaissements", "id": "a", "deleted_at": "T2", "deleted_by": "awa"},
        {"table": "chantiers_maconnerie", "id": "c", "deleted_at": "T", "deleted_by": "paul"}])");
    const ApplyTombstonesPlan plan = plan_apply_tombstones(full_list(1), incoming, tables);
    EXPECT_EQ(plan.deletions,
              (std::vector<RecordRef>{{"devis_encaissements", "a"}, {"chantiers_maconnerie", "c"}}));
    ASSERT_TRUE(plan.tombstones);
    EXPECT_EQ(ids_of(*plan.tombstones),
              (std::vector<std::string>{"devis_encaissements|d0", "devis_encaissements|a", "table_inconnue|b",
                                        "chantiers_maconnerie|", "chantiers_maconnerie|12",
                                        "chantiers_maconnerie|c"}));
    EXPECT_EQ((*plan.tombstones)[1]["deleted_by"], "awa");

    // An empty incoming list plans no deletions and no list to store.
    const ApplyTombstonesPlan empty = plan_apply_tombstones(full_list(1), Json::array(), tables);
    EXPECT_TRUE(empty.deletions.empty());
    EXPECT_FALSE(empty.tombstones);
}

TEST(Tombstones, ApplyJournalsOnlyWhenRecordsWereDeleted) {
    EXPECT_FALSE(apply_tombstones_journal(0, "chef"));
    const std::optional<JournalFields> fields = apply_tombstones_journal(3, "chef");
    ASSERT_TRUE(fields);
    EXPECT_EQ(fields->utilisateur, "chef");
    EXPECT_EQ(fields->action, "SYNC_TOMBSTONES");
    EXPECT_EQ(fields->cible, "sync_locale");
    EXPECT_EQ(fields->details, "nb=3");
}

}  // namespace
}  // namespace bativa::core
