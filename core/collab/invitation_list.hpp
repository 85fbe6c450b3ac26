#pragma once
// The invitation list kept under the meta key "invitations_equipe": newest first, at
// most 30. The Wi-Fi server moves statuses on (a join, a sign-in, an expiry) and hands
// its whole list back; the owner can also validate a code by hand.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "store/journal_chain.hpp"
#include "util/json.hpp"

namespace bativa::core {

inline constexpr std::size_t kInvitationListLimit = 30;

// The stored value as a list: itself when it is a list, else an empty list.
Json read_invitation_list(const Json& stored);

// `invitation` first, then the list, cut to its first 30 entries.
Json with_invitation_first(const Json& list, const Json& invitation);

// How far an invitation's life has gone: "active" 0, "reservee" 1, "expiree" 2,
// "consommee" and "annulee" 3 (final); an unknown status counts as "active".
int invitation_status_rank(std::string_view status);

// The local list with the server's statuses taken in: each local invitation takes the
// status of the most advanced received invitation with its code when that one is
// further on (an invitation made after the server's copy keeps its place and status);
// received invitations whose code the local list lacks follow, and the list is cut to 30.
// Entries that are not objects are dropped.
Json merge_invitation_lists(const Json& local, const Json& received);

enum class CodeCheckOutcome { NotSixDigits, Unknown, Cancelled, Used, Expired, Valid };

struct CodeCheck {
    CodeCheckOutcome outcome = CodeCheckOutcome::NotSixDigits;
    std::string message;
    Json list;                              // Valid: the list with the code consumed; else null
    std::optional<JournalFields> journal;   // Valid: INVITATION_VALIDEE by the invitation's identifiant
};

// The owner checks a code by hand: six digits, an invitation of the list with that
// code (the first one), not cancelled, not used, not past `expire_le` at `now_ms`.
// A valid code consumes every invitation that carries it.
CodeCheck check_invitation_code(std::string_view typed, const Json& list, std::int64_t now_ms);

}  // namespace bativa::core
