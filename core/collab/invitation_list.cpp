/*
 * Keeps the host's invitation list. New invitations go to the front, and the list is capped at
 * kInvitationListLimit by keeping its first entries. Lists received from the Wi-Fi server are
 * merged by status rank, so a status only moves forward. check_invitation_code looks up a typed
 * code and refuses it by status or by clock. On success it returns a copy of the list with every
 * invitation carrying that code consumed, plus a journal entry. All inputs pass through
 * read_invitation_list, so a stored value that is not an array counts as empty.
 */
#include "collab/invitation_list.hpp"

#include <unordered_map>
#include <unordered_set>

#include "collab/invitation.hpp"
#include "store/sign_in_rules.hpp"
#include "util/value.hpp"

namespace bativa::core {
namespace {

// This helper has no object check, unlike the text_of of invitation.cpp, so each caller here tests
// is_object before calling it.
std::string text_of(const Json& object, const char* key) {
    const auto found = object.find(key);
    return found == object.end() ? std::string() : value_text(*found);
}

int rank_of(const Json& invitation) { return invitation_status_rank(text_of(invitation, "statut")); }

// Copies entries in order until the limit is reached, so the entries at the front, the newest,
// survive.
Json first_entries(const Json& list) {
    Json cut = Json::array();
    for (const Json& invitation : list) {
        if (cut.size() == kInvitationListLimit) break;
        cut.push_back(invitation);
    }
    return cut;
}

// A refusal sets only the outcome and message. Its list stays null and its journal empty, which
// callers use to tell refusals from a Valid check.
CodeCheck refused(CodeCheckOutcome outcome, std::string message) {
    CodeCheck check;
    check.outcome = outcome;
    check.message = std::move(message);
    return check;
}

}  // namespace

Json read_invitation_list(const Json& stored) { return stored.is_array() ? stored : Json::array(); }

// The new invitation goes first without any check for its code already being in the list. The
// whole list is then cut, dropping the oldest entries from the end.
Json with_invitation_first(const Json& list, const Json& invitation) {
    Json joined = Json::array({invitation});
    for (const Json& entry : read_invitation_list(list)) joined.push_back(entry);
    return first_entries(joined);
}

// An unknown or empty status ranks 0, like active, so it never overrides a known status in a
// merge.
int invitation_status_rank(std::string_view status) {
    if (status == "reservee") return 1;
    if (status == "expiree") return 2;
    if (status == "consommee" || status == "annulee") return 3;
    return 0;
}

Json merge_invitation_lists(const Json& local, const Json& received) {
    // The most advanced received invitation of each code.
    const Json server_list = read_invitation_list(received);
    // Holds pointers into server_list, which lives until the function returns.
    std::unordered_map<std::string, const Json*> furthest;
    for (const Json& invitation : server_list) {
        if (!invitation.is_object()) continue;
        // The map slot starts as nullptr for a new code. A duplicate replaces the kept entry only
        // with a strictly higher rank, so among equal ranks the first one stays.
        const Json*& best = furthest[text_of(invitation, "code")];
        if (best == nullptr || rank_of(invitation) > rank_of(*best)) best = &invitation;
    }
    Json merged = Json::array();
    std::unordered_set<std::string> local_codes;
    for (const Json& invitation : read_invitation_list(local)) {
        if (!invitation.is_object()) continue;
        Json kept = invitation;
        const std::string code = text_of(invitation, "code");
        local_codes.insert(code);
        const auto server = furthest.find(code);
        // Only the status is taken, and only when the server's rank is strictly higher. Other
        // local fields stay, and a local rank-3 status is never moved back. annulee and consommee
        // share rank 3, so neither replaces the other.
        if (server != furthest.end() && rank_of(*server->second) > rank_of(invitation))
            kept["statut"] = text_of(*server->second, "statut");
        merged.push_back(std::move(kept));
    }
    // Server-only codes follow the local entries in server order. local_codes holds only local
    // codes, so every duplicate of a server-only code is appended.
    for (const Json& invitation : server_list) {
        if (invitation.is_object() && !local_codes.contains(text_of(invitation, "code"))) merged.push_back(invitation);
    }
    return first_entries(merged);
}

CodeCheck check_invitation_code(std::string_view typed, const Json& list, std::int64_t now_ms) {
    const std::string code(typed);
    if (!is_pin(code)) return refused(CodeCheckOutcome::NotSixDigits, "Saisissez le code d'invitation à 6 chiffres.");
    const Json invitations = read_invitation_list(list);
    const Json* found = nullptr;
    // The first invitation with the code decides the outcome, even if a later one carries another
    // status.
    for (const Json& invitation : invitations) {
        if (invitation.is_object() && text_of(invitation, "code") == code) {
            found = &invitation;
            break;
        }
    }
    if (found == nullptr)
        return refused(CodeCheckOutcome::Unknown,
                       "Aucun code d'invitation correspondant trouvé sur cet appareil maître.");
    const std::string status = text_of(*found, "statut");
    if (status == "annulee") return refused(CodeCheckOutcome::Cancelled, "Cette invitation a été annulée.");
    if (status == "consommee") return refused(CodeCheckOutcome::Used, "Cette invitation a déjà été utilisée.");
    const auto expiry = invitation_expiry_ms(*found);
    // Expiry is judged by the clock, not by statut: expiree or reservee still pass while now_ms is
    // at or before the expiry, and now_ms equal to the expiry is valid. An invitation with no
    // readable expiry never expires here.
    if (expiry && now_ms > *expiry)
        return refused(CodeCheckOutcome::Expired,
                       "Cette invitation de 15 minutes a expiré. Demandez-en une nouvelle au propriétaire.");

    CodeCheck check;
    check.outcome = CodeCheckOutcome::Valid;
    const std::string identifiant = text_of(*found, "identifiant");
    check.message = "Invitation " + code + " vérifiée et validée pour " + text_of(*found, "nom_complet") + " (" +
                    identifiant + "). Ce collaborateur peut se connecter.";
    // The journal entry is credited to the invitation's identifiant, not to the owner who typed
    // the code.
    check.journal = JournalFields{identifiant, "INVITATION_VALIDEE", code, "15min_ok"};
    // The consumed copy is returned for the caller to store, and the input list is left unchanged.
    // Every entry carrying the code becomes consommee, not only the one found.
    check.list = invitations;
    for (Json& invitation : check.list)
        if (invitation.is_object() && text_of(invitation, "code") == code) invitation["statut"] = "consommee";
    return check;
}

}  // namespace bativa::core
