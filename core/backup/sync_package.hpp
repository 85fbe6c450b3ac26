#pragma once
// The synchronisation package: a clear JSON file (indented by two spaces) carrying the
// real and sample records of every module table and the deletion tombstones, and the
// merge of a received package into the local tables by record version.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "util/json.hpp"

namespace bativa::core {

inline constexpr std::string_view kPackageInvalid = "Fichier de synchronisation invalide.";

// The package text: `version_format` 1, `appareil_emetteur`, `genere_le` (ISO of
// `now_ms`), `tables` (each module table in catalogue order, from `tables[table]`,
// without its training records) and `tombstones` (the list as given).
std::string sync_package_text(const Json& tables, const Json& tombstones, std::string_view device,
                              std::int64_t now_ms);

// "sync-btv-" + milliseconds + ".json".
std::string sync_package_file_name(std::int64_t now_ms);

struct PackageTable {
    std::string table;
    Json rows;  // the received list
};

// What a received package brings: its tombstones (an empty list when `tombstones` is
// not a list) and, in catalogue order, every module table that `tables` holds as a list.
struct ReceivedPackage {
    Json tombstones;
    std::vector<PackageTable> tables;
};

// Nothing when the text is not a JSON object.
std::optional<ReceivedPackage> read_sync_package(std::string_view text);

// A record's version: its `version_enregistrement` when a whole number ≥ 1, else 1.
std::int64_t record_version(const Json& record);

// Deep equality where objects compare key by key, whatever their order.
bool same_json_value(const Json& a, const Json& b);

// The two records are the same on every key but `modifie_le` and `op_uuid` (key order
// is not compared; a key missing on one side differs from any value on the other).
bool same_record_but_stamps(const Json& a, const Json& b);

struct TableMerge {
    Json writes = Json::array();     // rows to put as they are: added, then replacing, in received order
    std::size_t added = 0;
    std::size_t replaced = 0;
    Json conflicts = Json::array();  // {table, id, local, distant, source: "paquet"}
};

// Merges the received rows of `table` into its local rows (all of them, training ones
// included): an id not stored locally is added (a row without a text id too: the write
// refuses it); a higher version replaces; an equal version is ignored when the rows are
// the same but for their stamps and is a conflict otherwise; a lower version is ignored.
TableMerge merge_package_table(std::string_view table, const Json& local_rows, const Json& received_rows);

}  // namespace bativa::core
