/*
 * Writes and reads the synchronisation package and merges received rows into local tables by
 * record version. sync_package_text walks the catalogue to emit every module table without its
 * training rows. read_sync_package walks the catalogue again and keeps only known tables that are
 * given as lists. merge_package_table indexes local rows by text id, compares versions with
 * record_version, and on a tie compares content with same_record_but_stamps, which relies on the
 * order-blind same_json_value.
 */
#include "backup/sync_package.hpp"

#include <unordered_map>
#include <utility>

#include "catalogue/catalogue.hpp"
#include "store/iso_time.hpp"

namespace bativa::core {
namespace {

// Only a boolean true marks training. A string "true" or the number 1 does not, so such a row is
// exported.
bool is_training(const Json& row) {
    if (!row.is_object()) return false;
    const auto found = row.find("est_formation");
    return found != row.end() && found->is_boolean() && found->get<bool>();
}

// These two stamps are left out when records of equal version are compared.
bool is_stamp_key(std::string_view key) { return key == "modifie_le" || key == "op_uuid"; }

}  // namespace

// Objects compare by key lookup, so key order never matters, while arrays compare by position.
// Leaf values fall to Json equality, where 1 and 1.0 are equal, as the test relies on.
bool same_json_value(const Json& a, const Json& b) {
    if (a.is_object() && b.is_object()) {
        // With equal sizes, finding every key of a in b proves that the key sets match.
        if (a.size() != b.size()) return false;
        for (const auto& [key, value] : a.items()) {
            const auto other = b.find(key);
            if (other == b.end() || !same_json_value(value, *other)) return false;
        }
        return true;
    }
    if (a.is_array() && b.is_array()) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (!same_json_value(a[i], b[i])) return false;
        return true;
    }
    return a == b;
}

namespace {

// Returns null for a missing or non-text id. The pointer aims into row, so row must outlive it.
const std::string* text_id(const Json& row) {
    if (!row.is_object()) return nullptr;
    const auto found = row.find("id");
    if (found == row.end() || !found->is_string()) return nullptr;
    return found->get_ptr<const std::string*>();
}

// Only ASCII letters are lowered. Every other byte, including UTF-8 sequences, passes unchanged.
std::string lower_ascii(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

}  // namespace

std::string sync_package_text(const Json& tables, const Json& tombstones, std::string_view device,
                              std::int64_t now_ms) {
    Json by_table = Json::object();
    // Every catalogue table gets an entry, an empty list when it is absent or not a list. Tables
    // outside the catalogue are dropped.
    for (const ModuleDefinition& module : catalogue()) {
        Json rows = Json::array();
        const auto found = tables.is_object() ? tables.find(module.table) : tables.end();
        if (found != tables.end() && found->is_array())
            for (const Json& row : *found)
                if (!is_training(row)) rows.push_back(row);
        by_table[module.table] = std::move(rows);
    }
    const Json package = {
        {"version_format", 1},
        {"appareil_emetteur", device},
        {"genere_le", format_iso_utc_ms(now_ms)},
        {"tables", std::move(by_table)},
        {"tombstones", tombstones.is_array() ? tombstones : Json::array()},
    };
    // Indents by two spaces. Invalid UTF-8 in any string is replaced instead of throwing.
    return package.dump(2, ' ', false, Json::error_handler_t::replace);
}

std::string sync_package_file_name(std::int64_t now_ms) {
    // For example, 1793870043512 gives sync-btv-1793870043512.json with the configured prefix
    // lowered.
    return "sync-" + lower_ascii(product_configuration().prefixe_court) + "-" + std::to_string(now_ms) + ".json";
}

std::optional<ReceivedPackage> read_sync_package(std::string_view text) {
    // Parses without exceptions: bad text yields a discarded value, which is checked next.
    Json package = Json::parse(text, nullptr, false);
    if (package.is_discarded() || !package.is_object()) return std::nullopt;
    ReceivedPackage received{Json::array(), {}};
    const auto tombstones = package.find("tombstones");
    // A tombstones value that is not a list leaves the empty list in place.
    if (tombstones != package.end() && tombstones->is_array()) received.tombstones = std::move(*tombstones);
    const auto tables = package.find("tables");
    // A missing or non-object tables still returns the tombstones, with no tables.
    if (tables == package.end() || !tables->is_object()) return received;
    for (const ModuleDefinition& module : catalogue()) {
        const auto found = tables->find(module.table);
        // Follows catalogue order, not file order. Unknown tables and values that are not lists
        // are skipped.
        if (found != tables->end() && found->is_array()) received.tables.push_back({module.table, std::move(*found)});
    }
    return received;
}

std::int64_t record_version(const Json& record) {
    if (!record.is_object()) return 1;
    const auto found = record.find("version_enregistrement");
    if (found == record.end()) return 1;
    if (found->is_number_unsigned() || found->is_number_integer()) {
        const std::int64_t version = found->get<std::int64_t>();
        // Zero and negative integers become 1.
        return version >= 1 ? version : 1;
    }
    if (found->is_number_float()) {
        const double version = found->get<double>();
        // A float counts only when it is whole and below 9e15, where doubles still hold every
        // integer exactly. So 3.0 gives 3 and 2.5 gives 1.
        if (version >= 1 && version < 9e15 && version == static_cast<double>(static_cast<std::int64_t>(version)))
            return static_cast<std::int64_t>(version);
    }
    return 1;
}

bool same_record_but_stamps(const Json& a, const Json& b) {
    // Non-objects fall back to plain deep equality.
    if (!a.is_object() || !b.is_object()) return same_json_value(a, b);
    for (const auto& [key, value] : a.items()) {
        if (is_stamp_key(key)) continue;
        const auto other = b.find(key);
        if (other == b.end() || !same_json_value(value, *other)) return false;
    }
    // The second pass catches keys that only b holds, so a key holding null still differs from an
    // absent one.
    for (const auto& [key, value] : b.items())
        if (!is_stamp_key(key) && a.find(key) == a.end()) return false;
    return true;
}

TableMerge merge_package_table(std::string_view table, const Json& local_rows, const Json& received_rows) {
    // Holds pointers into local_rows. When an id appears twice, the last row wins.
    std::unordered_map<std::string, const Json*> local;
    if (local_rows.is_array())
        for (const Json& row : local_rows)
            if (const std::string* id = text_id(row)) local[*id] = &row;
    TableMerge merge;
    if (!received_rows.is_array()) return merge;
    // Replacing rows are held back, so writes lists every added row before any replacing one.
    Json replacing = Json::array();
    for (const Json& row : received_rows) {
        const std::string* id = text_id(row);
        const auto found = id ? local.find(*id) : local.end();
        // Rows without a text id also land here, count as added, and are left for the write to
        // refuse.
        if (found == local.end()) {
            merge.writes.push_back(row);
            ++merge.added;
            continue;
        }
        const Json& stored = *found->second;
        const std::int64_t incoming = record_version(row);
        const std::int64_t current = record_version(stored);
        // A lower version matches neither branch, so the row is dropped silently.
        if (incoming > current) {
            replacing.push_back(row);
            ++merge.replaced;
        } else if (incoming == current && !same_record_but_stamps(stored, row)) {
            merge.conflicts.push_back(
                {{"table", table}, {"id", *id}, {"local", stored}, {"distant", row}, {"source", "paquet"}});
        }
    }
    for (Json& row : replacing) merge.writes.push_back(std::move(row));
    return merge;
}

}  // namespace bativa::core
