/*
 * Tests the save planning for business records. save_identity is checked for keeping or drawing
 * ids. plan_save is checked for how it merges stored and incoming values, stamps each envelope
 * key, and picks the outcome and journal entry. A round trip checks that saving the returned
 * record gives the next version and that replaying the same write changes nothing. Records are
 * compared without regard to key order.
 */
#include "store/record_envelope.hpp"

#include <gtest/gtest.h>

namespace bativa::core {
namespace {

// Records compare without regard to key order, which carries no meaning.
nlohmann::json unordered(const Json& value) { return nlohmann::json::parse(value.dump()); }

constexpr const char* kNow = "2026-11-05T09:14:03.512Z";

// Draws "new-id" and "new-op" when the values lack usable ones. The table is fixed, so each
// journal target is "chantiers_maconnerie:" followed by the record id.
SaveInputs inputs_for(const Json& values, Training training = Training::No) {
    return {"chantiers_maconnerie", save_identity(values, "new-id", "new-op"), kNow, "chef", training};
}

// A record stored at version 1 by an earlier save.
const Json kStored = Json::parse(R"({
    "id": "r1", "op_uuid": "op1", "client_nom": "Awa", "quartier": "Cocody",
    "version_enregistrement": 1, "cree_le": "2026-01-02T08:00:00.000Z",
    "modifie_le": "2026-01-02T08:00:00.000Z", "est_exemple": false, "est_formation": false})");

// Empty texts, non-text values and a values list that is not an object all fall back on the new
// ids.
TEST(SaveIdentity, KeepsNonEmptyTextIdsAndDrawsNewOnesOtherwise) {
    struct Case {
        const char* values;
        const char* id;
        const char* op_uuid;
    };
    const Case cases[] = {
        {R"({"id": "r1", "op_uuid": "op1"})", "r1", "op1"},
        {R"({})", "new-id", "new-op"},
        {R"({"id": "", "op_uuid": ""})", "new-id", "new-op"},
        {R"({"id": 7, "op_uuid": null})", "new-id", "new-op"},
        {R"([1, 2])", "new-id", "new-op"},
    };
    for (const auto& c : cases) {
        const SaveIdentity identity = save_identity(Json::parse(c.values), "new-id", "new-op");
        EXPECT_EQ(identity.id, c.id) << c.values;
        EXPECT_EQ(identity.op_uuid, c.op_uuid) << c.values;
    }
}

TEST(PlanSave, StampsTheEnvelope) {
    struct Case {
        const char* name;
        Json stored;
        const char* values;
        Training training;
        SaveOutcome outcome;
        const char* record;
        const char* journal_action;  // nullptr: no journal entry and no tombstone change
        const char* journal_details;
    };
    // Notable cases: the first save ignores an incoming version 9 and cree_le "x"; a text version
    // "3" becomes 4, and its empty cree_le is replaced by now; a sample record turns real only
    // because the values carry est_exemple false.
    const Case cases[] = {
        {"first save", nullptr, R"({"client_nom": "Awa", "version_enregistrement": 9, "cree_le": "x"})",
         Training::No, SaveOutcome::Created,
         R"({"client_nom": "Awa", "version_enregistrement": 1, "cree_le": "2026-11-05T09:14:03.512Z",
             "id": "new-id", "op_uuid": "new-op", "modifie_le": "2026-11-05T09:14:03.512Z",
             "est_formation": false})",
         "CREATION", "version=1"},
        {"partial edit keeps the other stored fields and ignores the incoming envelope", kStored,
         R"({"id": "r1", "client_nom": "Bintou", "version_enregistrement": 40,
             "cree_le": "2020-01-01T00:00:00.000Z",
             "modifie_le": "2020-01-01T00:00:00.000Z"})",
         Training::No, SaveOutcome::Modified,
         R"({"id": "r1", "op_uuid": "new-op", "client_nom": "Bintou", "quartier": "Cocody",
             "version_enregistrement": 2, "cree_le": "2026-01-02T08:00:00.000Z",
             "modifie_le": "2026-11-05T09:14:03.512Z", "est_exemple": false, "est_formation": false})",
         "MODIFICATION", "version=2"},
        {"a write repeating the stored op_uuid is not applied again", kStored,
         R"({"id": "r1", "op_uuid": "op1", "client_nom": "Autre"})", Training::No,
         SaveOutcome::AlreadyApplied, nullptr, nullptr, nullptr},
        {"a sample saved from the form becomes a real record", Json::parse(R"({"id": "ex-module1-1",
             "op_uuid": "op-ex-module1-1", "version_enregistrement": 1, "cree_le": "2026-01-01T00:00:00.000Z",
             "modifie_le": "2026-01-01T00:00:00.000Z", "est_exemple": true, "est_formation": false})"),
         R"({"id": "ex-module1-1", "est_exemple": false})", Training::No, SaveOutcome::Modified,
         R"({"id": "ex-module1-1", "op_uuid": "new-op", "version_enregistrement": 2,
             "cree_le": "2026-01-01T00:00:00.000Z", "modifie_le": "2026-11-05T09:14:03.512Z",
             "est_exemple": false, "est_formation": false})",
         "MODIFICATION", "version=2"},
        {"values that do not mention est_exemple keep the stored flag", Json::parse(R"({"id": "s",
             "op_uuid": "o", "version_enregistrement": 3, "cree_le": "2026-01-01T00:00:00.000Z",
             "est_exemple": true})"),
         R"({"id": "s"})", Training::No, SaveOutcome::Modified,
         R"({"id": "s", "op_uuid": "new-op",
             "version_enregistrement": 4, "cree_le": "2026-01-01T00:00:00.000Z",
             "est_exemple": true, "modifie_le": "2026-11-05T09:14:03.512Z", "est_formation": false})",
         "MODIFICATION", "version=4"},
        {"training save: flag set, nothing journalled", kStored, R"({"id": "r1", "est_formation": false})",
         Training::Yes, SaveOutcome::Modified,
         R"({"id": "r1", "op_uuid": "new-op", "client_nom": "Awa", "quartier": "Cocody",
             "version_enregistrement": 2, "cree_le": "2026-01-02T08:00:00.000Z",
             "modifie_le": "2026-11-05T09:14:03.512Z", "est_exemple": false, "est_formation": true})",
         nullptr, nullptr},
        {"a normal save clears the training flag", Json::parse(R"({"id": "t", "op_uuid": "o",
             "version_enregistrement": 1, "cree_le": "2026-01-01T00:00:00.000Z", "est_formation": true})"),
         R"({"id": "t", "est_formation": true})", Training::No, SaveOutcome::Modified,
         R"({"id": "t", "op_uuid": "new-op",
             "version_enregistrement": 2, "cree_le": "2026-01-01T00:00:00.000Z",
             "est_formation": false, "modifie_le": "2026-11-05T09:14:03.512Z"})",
         "MODIFICATION", "version=2"},
        {"a stored version written as text still counts", Json::parse(R"({"id": "v", "op_uuid": "o",
             "version_enregistrement": "3", "cree_le": ""})"),
         R"({"id": "v"})", Training::No, SaveOutcome::Modified,
         R"({"id": "v", "op_uuid": "new-op",
             "version_enregistrement": 4, "cree_le": "2026-11-05T09:14:03.512Z",
             "modifie_le": "2026-11-05T09:14:03.512Z", "est_formation": false})",
         "MODIFICATION", "version=4"},
        {"incoming values that are not an object bring nothing", nullptr, R"("texte")", Training::No,
         SaveOutcome::Created,
         R"({"id": "new-id", "op_uuid": "new-op", "version_enregistrement": 1,
             "cree_le": "2026-11-05T09:14:03.512Z", "modifie_le": "2026-11-05T09:14:03.512Z",
             "est_formation": false})",
         "CREATION", "version=1"},
    };
    for (const auto& c : cases) {
        const Json values = Json::parse(c.values);
        const SaveInputs inputs = inputs_for(values, c.training);
        const SavePlan plan = plan_save(c.stored, values, inputs);
        EXPECT_EQ(plan.outcome, c.outcome) << c.name;
        // Cases with no record text expect the stored record itself, as an AlreadyApplied save
        // returns it unchanged.
        const Json expected = c.record ? Json::parse(c.record) : c.stored;
        EXPECT_EQ(unordered(plan.record), unordered(expected)) << c.name << "\n" << plan.record.dump();
        // ASSERT stops here when journal presence differs, so the checks below never read an empty
        // optional.
        ASSERT_EQ(plan.journal.has_value(), c.journal_action != nullptr) << c.name;
        if (!plan.journal) continue;
        EXPECT_EQ(plan.journal->utilisateur, "chef") << c.name;
        EXPECT_EQ(plan.journal->action, c.journal_action) << c.name;
        // The target is built from the planned record's id, so it also checks that the id was kept
        // or drawn.
        EXPECT_EQ(plan.journal->cible, "chantiers_maconnerie:" + plan.record["id"].get<std::string>())
            << c.name;
        EXPECT_EQ(plan.journal->details, c.journal_details) << c.name;
    }
}

TEST(PlanSave, SavingTheReturnedRecordAgainGivesTheNextVersion) {
    const Json values = Json::parse(R"({"client_nom": "Awa"})");
    const SavePlan first = plan_save(nullptr, values, inputs_for(values));
    // A first save stamps creation and modification from the same clock reading.
    EXPECT_EQ(first.record["cree_le"], first.record["modifie_le"]);

    Json again = first.record;
    // Removing op_uuid makes save_identity draw "new-op", the first save's own write id. Without
    // the change just below, the second save would count as already applied.
    again.erase("op_uuid");
    SaveInputs later = inputs_for(again);
    later.identity.op_uuid = "op-2";
    later.now_iso = "2026-11-05T10:00:00.000Z";
    const SavePlan second = plan_save(first.record, again, later);
    EXPECT_EQ(second.outcome, SaveOutcome::Modified);
    EXPECT_EQ(second.record["version_enregistrement"], 2);
    // The creation time stays that of the first save, while modifie_le takes the new reading.
    EXPECT_EQ(second.record["cree_le"], kNow);
    EXPECT_EQ(second.record["modifie_le"], "2026-11-05T10:00:00.000Z");

    // The same write delivered twice: the second delivery changes nothing.
    const SavePlan replay = plan_save(second.record, again, later);
    EXPECT_EQ(replay.outcome, SaveOutcome::AlreadyApplied);
    EXPECT_EQ(replay.record, second.record);
    EXPECT_FALSE(replay.journal);
}

TEST(EnvelopeKeys, AreTheSevenSystemFields) {
    for (const char* key :
         {"id", "op_uuid", "cree_le", "modifie_le", "version_enregistrement", "est_exemple", "est_formation"})
        EXPECT_TRUE(is_envelope_key(key)) << key;
    // Lookalikes are rejected: different case, the empty key and a shortened name.
    for (const char* key : {"client_nom", "", "ID", "version"}) EXPECT_FALSE(is_envelope_key(key)) << key;
}

}  // namespace
}  // namespace bativa::core
