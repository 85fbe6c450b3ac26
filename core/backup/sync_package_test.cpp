/*
 * Checks package merging case by case, then record comparison, package writing, and package
 * reading. devis builds a quote row whose stamps and amount can vary. ids_of turns written rows
 * into their ids, with "?" for a row without one, so write order can be compared.
 */
#include "backup/sync_package.hpp"

#include <gtest/gtest.h>

namespace bativa::core {
namespace {

// op and modifie are the two stamps that rows of equal version may differ in without a conflict.
Json devis(const char* id, int version, const char* modifie, int montant_verse, const char* op = "op") {
    return Json{{"id", id}, {"op_uuid", op}, {"version_enregistrement", version}, {"modifie_le", modifie},
                {"designation", "Dalle"}, {"montant_verse", montant_verse}, {"est_formation", false}};
}

std::vector<std::string> ids_of(const Json& rows) {
    std::vector<std::string> ids;
    // value() yields "?" when the id is absent.
    for (const Json& row : rows) ids.push_back(row.value("id", "?"));
    return ids;
}

// In the last case the local row has no version, so it counts as 1. It ties with the received
// version 1 and differs in content, which makes one conflict.
TEST(PackageMerge, MergesEachReceivedRowByVersion) {
    const struct {
        const char* what;
        Json local;
        Json received;
        std::size_t added, replaced, conflicts;
    } cases[] = {
        {"a new id is added", Json::array(), devis("a", 1, "T1", 0), 1, 0, 0},
        {"version 3 replaces version 2", devis("a", 2, "T1", 0), devis("a", 3, "T2", 5), 0, 1, 0},
        {"version 2 against version 3 is ignored", devis("a", 3, "T1", 0), devis("a", 2, "T2", 5), 0, 0, 0},
        {"equal versions differing only in modifie_le and op_uuid are ignored", devis("a", 4, "T1", 10, "o1"),
         devis("a", 4, "T2", 10, "o2"), 0, 0, 0},
        {"equal versions differing in montant_verse are one conflict", devis("a", 4, "T1", 10),
         devis("a", 4, "T1", 20), 0, 0, 1},
        {"a missing version counts as 1", Json{{"id", "a"}, {"x", 1}}, devis("a", 1, "T", 0), 0, 0, 1},
    };
    for (const auto& c : cases) {
        // A single local row is wrapped into a list. Each case merges one received row.
        const Json local = c.local.is_array() ? c.local : Json::array({c.local});
        const TableMerge merge = merge_package_table("devis_encaissements", local, Json::array({c.received}));
        EXPECT_EQ(merge.added, c.added) << c.what;
        EXPECT_EQ(merge.replaced, c.replaced) << c.what;
        ASSERT_EQ(merge.conflicts.size(), c.conflicts) << c.what;
        // Every added or replaced row is written. Ignored rows and conflicts are not.
        EXPECT_EQ(merge.writes.size(), c.added + c.replaced) << c.what;
        if (!merge.writes.empty()) {
            // Rows go out untouched, with the received stamps and version.
            EXPECT_EQ(merge.writes[0], c.received) << c.what << ": written as received";
        }
        if (c.conflicts == 1) {
            EXPECT_EQ(merge.conflicts[0], (Json{{"table", "devis_encaissements"}, {"id", "a"}, {"local", local[0]},
                                                {"distant", c.received}, {"source", "paquet"}}));
        }
    }
}

TEST(PackageMerge, ComparesRecordsKeyByKeyWhateverTheirOrder) {
    const Json a = Json::parse(R"({"id": "a", "b": 1, "c": {"x": 1, "y": [1, 2]}, "modifie_le": "T1"})");
    // Reordered keys, x given as 1.0, and stamps present on one side only still count as the same
    // record.
    const Json reordered = Json::parse(R"({"c": {"y": [1, 2], "x": 1.0}, "b": 1, "id": "a", "op_uuid": "o"})");
    EXPECT_TRUE(same_record_but_stamps(a, reordered));
    // Array order matters: [2, 1] differs from [1, 2].
    EXPECT_FALSE(same_record_but_stamps(a, Json::parse(R"({"id": "a", "b": 1, "c": {"x": 1, "y": [2, 1]}})")));
    // A key on one side only differs, even from null; est_exemple and cree_le take part.
    EXPECT_FALSE(same_record_but_stamps(Json::parse(R"({"id": "a", "n": null})"), Json::parse(R"({"id": "a"})")));
    // est_exemple is not a stamp, so a change there is a real difference.
    EXPECT_FALSE(same_record_but_stamps(Json::parse(R"({"id": "a", "est_exemple": true})"),
                                        Json::parse(R"({"id": "a", "est_exemple": false})")));
}

TEST(PackageMerge, KeepsAddedRowsBeforeReplacingOnesAndLeavesIdlessRowsToTheWrite) {
    const Json local = Json::array({devis("b", 1, "T", 0)});
    // b at version 2 replaces local version 1, c is new, and the third row has no id. Writes list
    // c and the id-less row first, then b.
    const Json received = Json::array({devis("b", 2, "T", 0), devis("c", 1, "T", 0), Json{{"montant_verse", 1}}});
    const TableMerge merge = merge_package_table("devis_encaissements", local, received);
    EXPECT_EQ(ids_of(merge.writes), (std::vector<std::string>{"c", "?", "b"}));
    EXPECT_EQ(merge.added, 2u);
    EXPECT_EQ(merge.replaced, 1u);
}

TEST(SyncPackage, CarriesRealAndSampleRecordsWithTheTombstonesButNoTrainingRecord) {
    const Json tables = Json::parse(R"({"chantiers_maconnerie": [{"id": "r"}, {"id": "f", "est_formation": true},
        {"id": "e", "est_exemple": true, "est_formation": false}]})");
    const Json tombstones = Json::parse(R"([{"table": "devis_encaissements", "id": "d", "deleted_at": "T",
        "deleted_by": "chef"}])");
    const std::string text = sync_package_text(tables, tombstones, "Poste Linux", 1793870043512);
    // Checks that the text opens with version_format at a two-space indent, followed by
    // appareil_emetteur.
    EXPECT_EQ(text.substr(0, 45), "{\n  \"version_format\": 1,\n  \"appareil_emetteur");
    const Json package = Json::parse(text);
    EXPECT_EQ(package["genere_le"], "2026-11-05T09:14:03.512Z");
    EXPECT_EQ(package["appareil_emetteur"], "Poste Linux");
    // The training row f is dropped, while the sample row e stays.
    EXPECT_EQ(ids_of(package["tables"]["chantiers_maconnerie"]), (std::vector<std::string>{"r", "e"}));
    // A catalogue table absent from the input still appears as an empty list.
    EXPECT_EQ(package["tables"]["outillage_caisse"], Json::array());
    EXPECT_EQ(package["tombstones"], tombstones);
    EXPECT_EQ(sync_package_file_name(1793870043512), "sync-btv-1793870043512.json");

    const auto received = read_sync_package(text);
    ASSERT_TRUE(received);
    EXPECT_EQ(received->tombstones, tombstones);
    // On the round trip, all five catalogue tables come back in catalogue order.
    ASSERT_EQ(received->tables.size(), 5u);
    EXPECT_EQ(received->tables[0].table, "chantiers_maconnerie");
}

TEST(SyncPackage, ReadsWhatAReceivedFileHolds) {
    // Empty text, text that is not JSON, and JSON that is not an object all give nothing.
    for (const char* text : {"", "pas du json", "[]", "12"}) EXPECT_FALSE(read_sync_package(text)) << text;
    const auto odd = read_sync_package(R"({"tombstones": {"a": 1}, "tables": {"outillage_caisse": [],
        "devis_encaissements": 3, "inconnue": []}})");
    ASSERT_TRUE(odd);
    // A tombstones object instead of a list becomes an empty list.
    EXPECT_EQ(odd->tombstones, Json::array());
    // devis_encaissements is dropped because it is not a list, and inconnue because it is not in
    // the catalogue.
    ASSERT_EQ(odd->tables.size(), 1u);
    EXPECT_EQ(odd->tables[0].table, "outillage_caisse");
    // A tables list instead of an object still reads, with no tables.
    const auto empty = read_sync_package(R"({"tables": []})");
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->tables.empty());
}

}  // namespace
}  // namespace bativa::core
