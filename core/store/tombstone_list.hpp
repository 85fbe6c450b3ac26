#pragma once
// The deletion tombstones kept under the meta key "tombstones_sync": a JSON list of
// {table, id, deleted_at, deleted_by}, oldest first, at most 2000. Updates treat it
// as an ordered map keyed by table + "|" + id: an existing key keeps its place and
// takes the newest value, a new key goes to the end, and only the last 2000 stay.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/journal_chain.hpp"
#include "util/json.hpp"

namespace bativa::core {

inline constexpr std::size_t kTombstoneLimit = 2000;
inline constexpr std::string_view kTombstonesMetaKey = "tombstones_sync";

// The stored meta value as a list: itself when it is a list, else (missing, null,
// an object, a text…) an empty list.
Json read_tombstones(const Json& stored);

// Sets every tombstone of `incoming` (a list; anything else counts as empty) in
// order into the stored list; entries that are not objects are skipped. Returns the
// merged list, at most 2000 entries.
Json merge_tombstones(const Json& stored, const Json& incoming);

// The stored list without the tombstones of record `id` of `table`; nothing when
// there were none (the list is then left as it is, not written back).
std::optional<Json> tombstones_without(const Json& stored, std::string_view table, std::string_view id);

// What a bulk delete writes besides deleting the rows.
struct BulkDeletePlan {
    Json tombstones;        // the new "tombstones_sync" list
    JournalFields journal;  // SUPPRESSION_GROUPEE, the table, "nb=" + number of ids given
};

// Bulk delete of `ids` from `table` at `now_iso` by `user`: one tombstone per id
// (ids that have no record included); nothing for an empty id list, which writes nothing.
std::optional<BulkDeletePlan> plan_bulk_delete(const Json& stored, std::string_view table,
                                               const std::vector<std::string>& ids, std::string_view now_iso,
                                               std::string_view user);

struct RecordRef {
    std::string table;
    std::string id;
    bool operator==(const RecordRef&) const = default;
};

// What applying received tombstones does, before the rows are looked at.
struct ApplyTombstonesPlan {
    std::vector<RecordRef> deletions;  // records to delete when they exist, each once, in order
    std::optional<Json> tombstones;    // the merged list to store; nothing for an empty `incoming`
};

// Tombstones `incoming` (a list) against the module tables: a tombstone whose `table`
// is one of `module_tables` and whose `id` is a non-empty text names a record to
// delete; every tombstone is merged, those of unknown tables included.
ApplyTombstonesPlan plan_apply_tombstones(const Json& stored, const Json& incoming,
                                          const std::vector<std::string>& module_tables);

// The journal entry after applying tombstones: SYNC_TOMBSTONES, "sync_locale",
// "nb=" + count; nothing when no record was deleted (count 0).
std::optional<JournalFields> apply_tombstones_journal(std::size_t deleted_count, std::string_view user);

}  // namespace bativa::core
