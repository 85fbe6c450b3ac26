#pragma once
// A record changed on two sides: the comparison the conflict dialog shows and the
// resolution on the host device (the chosen version written as a new version).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "store/journal_chain.hpp"
#include "util/json.hpp"

namespace bativa::core {

struct ComparisonRow {
    std::string key;
    std::string label;    // the field's `libelle`, or the key
    std::string local;    // the value as text, "—" when missing
    std::string distant;
    bool differs = false;
};

struct ConflictComparison {
    std::string module;       // the module's `nom`, or the table name
    std::string short_id;     // the first 12 characters of the id
    std::int64_t local_version = 1;
    std::int64_t distant_version = 1;
    std::vector<ComparisonRow> rows;  // local keys in order, then keys only in `distant`; no envelope keys
};

// Amounts are shown in money format with `currency` (the organisation's `devise`,
// "FCFA" when blank), other values as text.
ConflictComparison compare_conflict(std::string_view table, std::string_view id, const Json& local,
                                    const Json& distant, std::string_view currency = "FCFA");

enum class ConflictChoice { KeepLocal, TakeDistant };

struct ConflictResolution {
    Json record;            // the chosen record, new version, new op_uuid, modifie_le now
    JournalFields journal;  // CONFLIT_RESOLU_LOCAL | CONFLIT_RESOLU_DISTANT, table:id, "version=" + n
    std::string message;    // "Conflit résolu sur <10 characters> (…)."
};

// New version = the greater of the two versions (each 1 when missing) + 1; no other
// envelope key changes.
ConflictResolution resolve_conflict(std::string_view table, std::string_view id, const Json& local,
                                    const Json& distant, ConflictChoice choice, std::string_view now_iso,
                                    std::string_view op_uuid, std::string_view user);

}  // namespace bativa::core
