/*
 * Implements the tombstone list through a private ordered map. The map loads the stored list,
 * takes upserts by "table|id" and gives back only the newest entries. Merging, bulk deletes and
 * applying received tombstones all run through that map, so all three share the same ordering and
 * trimming. Removing one record's tombstones is a plain filter over the stored list.
 */
#include "store/tombstone_list.hpp"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "util/value.hpp"

namespace bativa::core {
namespace {

// A missing key reads as empty text, so a tombstone without an id gets the key "table|".
std::string text_of(const Json& tombstone, const char* key) {
    const auto found = tombstone.find(key);
    return found == tombstone.end() ? std::string() : value_text(*found);
}

// For table "t" and id "x" the key is "t|x". The same id in another table gets a different key.
std::string tombstone_key(const Json& tombstone) {
    return text_of(tombstone, "table") + "|" + text_of(tombstone, "id");
}

// Tombstones in insertion order with one entry per key.
class TombstoneMap {
public:
    // Duplicates inside the stored list collapse to the position of their first occurrence,
    // holding the value of their last one.
    explicit TombstoneMap(const Json& stored) {
        const Json list = read_tombstones(stored);
        for (const Json& tombstone : list) set(tombstone);
    }

    // Replaces the value of an existing key in place, or appends a new key.
    void set(const Json& tombstone) {
        if (!tombstone.is_object()) return;
        std::string key = tombstone_key(tombstone);
        const auto found = m_positions.find(key);
        // An existing key is overwritten where it stands, so size and order are unchanged. A
        // refresh therefore never evicts an older entry.
        if (found != m_positions.end()) {
            m_entries[found->second] = tombstone;
            return;
        }
        // The position is recorded before push_back, so it equals the index the new entry gets.
        m_positions.emplace(std::move(key), m_entries.size());
        m_entries.push_back(tombstone);
    }

    // The last kTombstoneLimit entries, in order.
    Json last_entries() const {
        Json list = Json::array();
        // Trimming happens only here, on output. With 2001 entries, skip is 1, and indexes 1..2000
        // are returned.
        const std::size_t skip = m_entries.size() > kTombstoneLimit ? m_entries.size() - kTombstoneLimit : 0;
        for (std::size_t i = skip; i < m_entries.size(); ++i) list.push_back(m_entries[i]);
        return list;
    }

private:
    std::vector<Json> m_entries;
    std::unordered_map<std::string, std::size_t> m_positions;
};

}  // namespace

Json read_tombstones(const Json& stored) { return stored.is_array() ? stored : Json::array(); }

Json merge_tombstones(const Json& stored, const Json& incoming) {
    // The stored list loads first and incoming entries are set after it. Incoming values win for
    // known keys, and new keys follow the stored ones.
    TombstoneMap map(stored);
    for (const Json& tombstone : read_tombstones(incoming)) map.set(tombstone);
    return map.last_entries();
}

std::optional<Json> tombstones_without(const Json& stored, std::string_view table, std::string_view id) {
    // Called by every save: the stored list (up to 2000 entries) is only scanned, and
    // copied only when the record has a tombstone to drop.
    if (!stored.is_array()) return std::nullopt;
    // The match uses the exact text of table and id. Entries that are not objects never match, so
    // they are kept.
    const auto names_record = [&](const Json& tombstone) {
        return tombstone.is_object() && text_of(tombstone, "table") == table && text_of(tombstone, "id") == id;
    };
    // The none_of scan lets the common case return without building a copy.
    if (std::none_of(stored.begin(), stored.end(), names_record)) return std::nullopt;
    Json kept = Json::array();
    for (const Json& tombstone : stored)
        if (!names_record(tombstone)) kept.push_back(tombstone);
    return kept;
}

std::optional<BulkDeletePlan> plan_bulk_delete(const Json& stored, std::string_view table,
                                               const std::vector<std::string>& ids, std::string_view now_iso,
                                               std::string_view user) {
    if (ids.empty()) return std::nullopt;
    TombstoneMap map(stored);
    // Repeated ids collapse into one tombstone, but the journal count below uses ids.size(), so
    // repeats are still counted.
    for (const std::string& id : ids) {
        Json tombstone = Json::object();
        tombstone["table"] = std::string(table);
        tombstone["id"] = id;
        tombstone["deleted_at"] = std::string(now_iso);
        tombstone["deleted_by"] = std::string(user);
        map.set(tombstone);
    }
    return BulkDeletePlan{map.last_entries(),
                          JournalFields{std::string(user), "SUPPRESSION_GROUPEE", std::string(table),
                                        "nb=" + std::to_string(ids.size())}};
}

ApplyTombstonesPlan plan_apply_tombstones(const Json& stored, const Json& incoming,
                                          const std::vector<std::string>& module_tables) {
    ApplyTombstonesPlan plan;
    const Json list = read_tombstones(incoming);
    // An empty or non-list `incoming` leaves `tombstones` empty, so the caller has nothing to
    // store.
    if (list.empty()) return plan;
    std::unordered_set<std::string> seen;
    for (const Json& tombstone : list) {
        if (!tombstone.is_object()) continue;
        const auto table = tombstone.find("table");
        const auto id = tombstone.find("id");
        // Only text table and id values can name a deletion. A numeric id such as 12 is skipped
        // here but is still merged below.
        if (table == tombstone.end() || !table->is_string() || id == tombstone.end() || !id->is_string())
            continue;
        RecordRef ref{table->get<std::string>(), id->get<std::string>()};
        if (ref.id.empty()) continue;
        if (std::find(module_tables.begin(), module_tables.end(), ref.table) == module_tables.end()) continue;
        // The first occurrence of a key fixes its place in `deletions`, and later repeats are
        // dropped.
        if (!seen.insert(ref.table + "|" + ref.id).second) continue;
        plan.deletions.push_back(std::move(ref));
    }
    // The whole list is merged, including entries that were skipped for deletion.
    plan.tombstones = merge_tombstones(stored, list);
    return plan;
}

std::optional<JournalFields> apply_tombstones_journal(std::size_t deleted_count, std::string_view user) {
    // Zero deletions write no journal entry.
    if (deleted_count == 0) return std::nullopt;
    return JournalFields{std::string(user), "SYNC_TOMBSTONES", "sync_locale",
                         "nb=" + std::to_string(deleted_count)};
}

}  // namespace bativa::core
