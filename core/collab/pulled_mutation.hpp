#pragma once
// A change pulled from the Wi-Fi server's queue, as the host's intake applies it:
// saved into a module table, deleted from one, or skipped with a journal entry.
#include <string>
#include <string_view>

#include "store/journal_chain.hpp"
#include "util/json.hpp"

namespace bativa::core {

enum class PulledAction { Save, Delete, Skip };

struct PulledMutation {
    PulledAction action = PulledAction::Skip;
    std::string table;
    Json record;           // Save: the record as the server stored it
    std::string id;        // Delete: the record to delete
    std::string user;      // the sender's identifiant, "collab_wifi" when it has none
    JournalFields skipped; // Skip: MUTATION_WIFI_IGNOREE naming the table and why
};

// "upsert" with a `record` object whose `id` is a non-empty text → Save; "delete" with
// a non-empty text `id` → Delete; both only into one of the module tables of the
// catalogue (accounts, settings and the rest are never written by a collaborator).
// Anything else → Skip.
PulledMutation read_pulled_mutation(const Json& mutation);

// The journal entry of a change given up after failing again and again: the same
// MUTATION_WIFI_IGNOREE entry, with the last failure's text.
JournalFields abandoned_mutation_journal(const Json& mutation, std::string_view failure);

}  // namespace bativa::core
