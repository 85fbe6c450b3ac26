/*
 * Tests the invitation list functions with a helper that builds invitations sharing one
 * identifiant and one expiry, and a formatter that prints each entry as code:statut. Cases cover
 * the 30-entry cap with newest-first order, and merges where the server status advances, is held
 * back, or adds codes. They also cover each outcome of the manual code check, including that a
 * valid check consumes every duplicate and that checking the returned list again reports Used.
 */
#include "collab/invitation_list.hpp"

#include <gtest/gtest.h>

namespace bativa::core {
namespace {

// Every invitation built here expires at the same instant, with ISO text and milliseconds that
// agree. Code checks therefore depend only on the now value and the status. Only the name can
// vary.
Json invitation(const std::string& code, const std::string& status, const std::string& name = "Paul") {
    return Json{{"code", code}, {"statut", status}, {"identifiant", "paul"}, {"nom_complet", name},
                {"expire_le", "2026-11-05T09:29:03.512Z"}, {"expire_le_ms", 1793870943512}};
}

// Reads code and statut as strings and adds a space after each pair. An entry missing either
// member would throw, but merge outputs here always carry both.
std::string codes_and_statuses(const Json& list) {
    std::string text;
    for (const Json& entry : list) text += entry["code"].get<std::string>() + ":" + entry["statut"].get<std::string>() + " ";
    return text;
}

TEST(InvitationList, ANewInvitationGoesFirstAndTheThirtyFirstPushesTheOldestOut) {
    // Starts from a non-array value, which with_invitation_first treats as an empty list.
    Json list = Json("pas une liste");
    // Adds codes 100001 to 100031 one at a time. The last one added is first, and the 31st
    // addition pushes 100001 off the end, leaving 100002 last.
    for (int i = 1; i <= 31; ++i) list = with_invitation_first(list, invitation(std::to_string(100000 + i), "active"));
    ASSERT_EQ(list.size(), kInvitationListLimit);
    EXPECT_EQ(list.front()["code"], "100031");
    EXPECT_EQ(list.back()["code"], "100002");
}

TEST(InvitationList, MergeKeepsTheFurthestStatusOfEachCode) {
    // Each row gives a local list, a received list and the expected code:statut text of the merge.
    const struct {
        const char* name;
        Json local;
        Json received;
        const char* merged;
    } cases[] = {
        {"the server moved it on",
         Json::array({invitation("111111", "active")}), Json::array({invitation("111111", "reservee")}),
         "111111:reservee "},
        {"a stale server copy never moves it back",
         Json::array({invitation("111111", "consommee")}), Json::array({invitation("111111", "reservee")}),
         "111111:consommee "},
        {"expired after reserved, consumed after expired",
         Json::array({invitation("111111", "reservee"), invitation("222222", "expiree")}),
         Json::array({invitation("111111", "expiree"), invitation("222222", "consommee")}),
         "111111:expiree 222222:consommee "},
        {"an invitation made seconds before the pull survives in first place",
         Json::array({invitation("333333", "active"), invitation("111111", "active")}),
         Json::array({invitation("111111", "reservee")}),
         "333333:active 111111:reservee "},
        {"a code only the server knows follows the local list",
         Json::array({invitation("111111", "active")}), Json::array({invitation("444444", "expiree")}),
         "111111:active 444444:expiree "},
        {"received duplicates: the furthest one wins",
         Json::array({invitation("111111", "active")}),
         Json::array({invitation("111111", "consommee"), invitation("111111", "reservee")}),
         "111111:consommee "},
        {"cancelled and consumed are both final",
         Json::array({invitation("111111", "annulee")}), Json::array({invitation("111111", "consommee")}),
         "111111:annulee "},
        {"nothing received, entries that are not objects dropped",
         Json::array({invitation("111111", "active"), 12}), Json(nullptr), "111111:active "},
    };
    // The case name is streamed into the failure message, so a mismatch names its scenario.
    for (const auto& c : cases) EXPECT_EQ(codes_and_statuses(merge_invitation_lists(c.local, c.received)), c.merged) << c.name;
}

TEST(InvitationList, MergeTakesOnlyTheStatusFromTheServerAndCutsToThirty) {
    // The local and server copies carry different names, showing that the merge takes only the
    // status.
    Json local = Json::array({invitation("111111", "active", "Paul local")});
    const Json merged = merge_invitation_lists(local, Json::array({invitation("111111", "reservee", "Paul serveur")}));
    EXPECT_EQ(merged[0]["nom_complet"], "Paul local");

    Json received = Json::array();
    // Forty server-only codes after the single local entry make 41 entries, which the merge cuts
    // to 30.
    for (int i = 0; i < 40; ++i) received.push_back(invitation(std::to_string(200000 + i), "active"));
    EXPECT_EQ(merge_invitation_lists(local, received).size(), kInvitationListLimit);
}

TEST(InvitationList, CodeCheckAnswersEachOutcome) {
    // The shared expiry in milliseconds of every helper invitation. Each now value is set relative
    // to it.
    constexpr std::int64_t expiry = 1793870943512;
    // One invitation per status under codes 000001 to 000005, so each typed code reaches one
    // branch of the check.
    const Json list = Json::array({invitation("000001", "annulee"), invitation("000002", "consommee"),
                                   invitation("000003", "active"), invitation("000004", "reservee"),
                                   invitation("000005", "expiree")});
    const struct {
        const char* typed;
        std::int64_t now;
        CodeCheckOutcome outcome;
        const char* message;
    } cases[] = {
        {"", expiry, CodeCheckOutcome::NotSixDigits, "Saisissez le code d'invitation à 6 chiffres."},
        {"12345", expiry, CodeCheckOutcome::NotSixDigits, "Saisissez le code d'invitation à 6 chiffres."},
        {"12a456", expiry, CodeCheckOutcome::NotSixDigits, "Saisissez le code d'invitation à 6 chiffres."},
        {"999999", expiry, CodeCheckOutcome::Unknown,
         "Aucun code d'invitation correspondant trouvé sur cet appareil maître."},
        {"000001", expiry, CodeCheckOutcome::Cancelled, "Cette invitation a été annulée."},
        {"000002", expiry + 3600000, CodeCheckOutcome::Used, "Cette invitation a déjà été utilisée."},
        {"000003", expiry + 1000, CodeCheckOutcome::Expired,
         "Cette invitation de 15 minutes a expiré. Demandez-en une nouvelle au propriétaire."},
        {"000003", expiry, CodeCheckOutcome::Valid,
         "Invitation 000003 vérifiée et validée pour Paul (paul). Ce collaborateur peut se connecter."},
        {"000004", expiry - 1, CodeCheckOutcome::Valid,
         "Invitation 000004 vérifiée et validée pour Paul (paul). Ce collaborateur peut se connecter."},
        // The server marked it expired after a late join; by the clock it is still valid.
        {"000005", expiry - 60000, CodeCheckOutcome::Valid,
         "Invitation 000005 vérifiée et validée pour Paul (paul). Ce collaborateur peut se connecter."},
    };
    for (const auto& c : cases) {
        // Every case runs on the same unchanged list, since a valid check returns a consumed copy
        // instead of modifying its input.
        const CodeCheck check = check_invitation_code(c.typed, list, c.now);
        EXPECT_EQ(check.outcome, c.outcome) << c.typed;
        EXPECT_EQ(check.message, c.message) << c.typed;
        // A journal entry and a non-null list must appear together, and exactly when the outcome
        // is Valid.
        EXPECT_EQ(check.journal.has_value(), c.outcome == CodeCheckOutcome::Valid) << c.typed;
        EXPECT_EQ(check.list.is_null(), c.outcome != CodeCheckOutcome::Valid) << c.typed;
    }
}

TEST(InvitationList, AValidCodeConsumesEveryInvitationCarryingItAndIsJournalledByItsCollaborator) {
    // Code 000003 appears twice: first active, later reservee under another name. The first
    // decides the message and journal, and both entries get consumed.
    const Json list = Json::array({invitation("000003", "active"), invitation("000009", "active"),
                                   invitation("000003", "reservee", "Autre")});
    // A now of 0 lies far before the shared expiry, so the clock never refuses here.
    const CodeCheck check = check_invitation_code("000003", list, 0);
    ASSERT_EQ(check.outcome, CodeCheckOutcome::Valid);
    EXPECT_EQ(codes_and_statuses(check.list), "000003:consommee 000009:active 000003:consommee ");
    ASSERT_TRUE(check.journal);
    EXPECT_EQ(check.journal->utilisateur, "paul");
    EXPECT_EQ(check.journal->action, "INVITATION_VALIDEE");
    EXPECT_EQ(check.journal->cible, "000003");
    EXPECT_EQ(check.journal->details, "15min_ok");
    // On the returned list the consommee status is reached before the clock is looked at, so the
    // same code now gives Used.
    EXPECT_EQ(check_invitation_code("000003", check.list, 0).outcome, CodeCheckOutcome::Used);
}

}  // namespace
}  // namespace bativa::core
