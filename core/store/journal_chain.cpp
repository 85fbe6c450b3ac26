/*
 * Keeps the activity journal as a SHA-256 hash chain: each entry's digest covers the previous
 * digest and its own text fields, so changing an entry breaks every later link. journal_entry
 * appends one link after the last entry. verify_journal sorts the entries into chain order and
 * recomputes each digest from the genesis value. restored_journal keeps a verified backup chain
 * unchanged and rechains the device's own entries after it. Every walk uses chain_order.
 */
#include "store/journal_chain.hpp"

#include <algorithm>
#include <numeric>
#include <optional>
#include <set>
#include <vector>

#include "crypto/sha256.hpp"
#include "store/iso_time.hpp"
#include "util/value.hpp"

namespace bativa::core {
namespace {

// A field of a stored entry as text; missing or odd values read as their value_text.
std::string field_text(const Json& entry, const char* key) {
    // A non-object entry or a missing key reads as an empty text, so such entries still sort and
    // hash instead of failing.
    if (!entry.is_object()) return {};
    const auto found = entry.find(key);
    if (found == entry.end()) return {};
    return value_text(*found);
}

// A text field of a stored entry, or nullptr when it is missing or not a text.
const std::string* string_field(const Json& entry, const char* key) {
    if (!entry.is_object()) return nullptr;
    const auto found = entry.find(key);
    if (found == entry.end() || !found->is_string()) return nullptr;
    // The pointer refers into `entry`, so it is valid only while that JSON value lives.
    return &found->get_ref<const std::string&>();
}

// The positions of `entries` (an array) in chain order: by `horodatage`, then by `id`.
std::vector<std::size_t> chain_order(const Json& entries) {
    struct Key {
        std::string horodatage;
        std::string id;
    };
    std::vector<Key> keys;
    keys.reserve(entries.size());
    for (const Json& entry : entries) keys.push_back({field_text(entry, "horodatage"), field_text(entry, "id")});
    std::vector<std::size_t> order(entries.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // Texts compare byte by byte, which matches time order for well-formed fixed-width timestamps;
    // stable_sort keeps array order between entries with the same time and id.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        if (keys[a].horodatage != keys[b].horodatage) return keys[a].horodatage < keys[b].horodatage;
        return keys[a].id < keys[b].id;
    });
    return order;
}

}  // namespace

std::string journal_hash_text(std::string_view hash_precedent, std::string_view horodatage,
                              std::string_view utilisateur, std::string_view action, std::string_view cible,
                              std::string_view details) {
    std::string text;
    text.reserve(hash_precedent.size() + horodatage.size() + utilisateur.size() + action.size() +
                 cible.size() + details.size() + 5);
    // Five separators follow the first five parts, matching the 5 extra bytes reserved; details
    // comes last with none, so parts p,t,u,a,c,d give "p|t|u|a|c|d".
    for (const std::string_view part : {hash_precedent, horodatage, utilisateur, action, cible}) {
        text += part;
        text += '|';
    }
    text += details;
    return text;
}

std::string journal_hash(std::string_view hash_precedent, std::string_view horodatage,
                         std::string_view utilisateur, std::string_view action, std::string_view cible,
                         std::string_view details) {
    return sha256_hex(journal_hash_text(hash_precedent, horodatage, utilisateur, action, cible, details));
}

Json journal_entry(const Json& last_entry, const JournalFields& fields, std::int64_t now_ms,
                   std::string_view new_id) {
    std::string hash_precedent(kJournalGenesisHash);
    std::int64_t time_ms = now_ms;
    // Any value that is not an object, such as null, starts a new chain from the genesis digest at
    // now_ms.
    if (last_entry.is_object()) {
        hash_precedent = field_text(last_entry, "hash_courant");
        const std::optional<std::int64_t> last_ms = parse_iso_utc_ms(field_text(last_entry, "horodatage"));
        // If the clock has not passed the last entry, the new entry takes the last time plus 1 ms:
        // a last time of .123Z with now equal or earlier gives .124Z. A last time that does not
        // parse leaves now_ms as it is.
        if (last_ms && time_ms <= *last_ms) time_ms = *last_ms + 1;
    }
    const std::string horodatage = format_iso_utc_ms(time_ms);
    Json entry = Json::object();
    entry["id"] = std::string(new_id);
    entry["horodatage"] = horodatage;
    entry["utilisateur"] = fields.utilisateur;
    entry["action"] = fields.action;
    entry["cible"] = fields.cible;
    entry["details"] = fields.details;
    entry["hash_precedent"] = hash_precedent;
    entry["hash_courant"] = journal_hash(hash_precedent, horodatage, fields.utilisateur, fields.action,
                                         fields.cible, fields.details);
    return entry;
}

JournalVerification verify_journal(const Json& entries) {
    // A value that is not an array gets the default result: intact, with a count of 0.
    if (!entries.is_array()) return {};
    const std::vector<std::size_t> order = chain_order(entries);

    JournalVerification result;
    result.count = entries.size();
    std::string expected(kJournalGenesisHash);
    for (std::size_t position = 0; position < order.size(); ++position) {
        const Json& entry = entries[order[position]];
        const std::string* precedent = string_field(entry, "hash_precedent");
        const std::string* courant = string_field(entry, "hash_courant");
        // The digest is recomputed from the expected previous digest, not from the entry's own
        // hash_precedent, so each link depends on every link before it.
        const std::string digest = journal_hash(expected, field_text(entry, "horodatage"),
                                                field_text(entry, "utilisateur"), field_text(entry, "action"),
                                                field_text(entry, "cible"), field_text(entry, "details"));
        if (!precedent || *precedent != expected || !courant || *courant != digest) {
            result.intact = false;
            // broken_at is a position in chain order, not an index in the array; count still holds
            // every entry even though the walk stops here.
            result.broken_at = position;
            return result;
        }
        expected = digest;
    }
    return result;
}

std::string journal_verification_message(const JournalVerification& verification) {
    if (verification.intact)
        return "Chaîne SHA-256 intacte (" + std::to_string(verification.count) + " entrées).";
    return "Anomalie détectée à l'index " + std::to_string(verification.broken_at) + ".";
}

RestoredJournal restored_journal(const Json& file_entries, const Json& device_entries) {
    RestoredJournal result;
    // A file value that is not an array is treated as an empty journal, which verifies, so the
    // device's entries alone become the new journal.
    const Json& file = file_entries.is_array() ? file_entries : Json::array();
    const JournalVerification verification = verify_journal(file);
    if (!verification.intact) {
        result.broken_at = verification.broken_at;
        result.message = " Journal d'audit de la sauvegarde non repris (anomalie détectée à l'index " +
                         std::to_string(verification.broken_at) + ") : celui de cet appareil est conservé.";
        return result;
    }
    result.replaced = true;
    std::set<std::string> file_ids;
    // Verified file entries are copied unchanged in chain order, and their ids are remembered so
    // that the device's copies of them are skipped.
    for (const std::size_t i : chain_order(file)) {
        file_ids.insert(field_text(file[i], "id"));
        result.entries.push_back(file[i]);
    }
    result.from_file = result.entries.size();

    const Json& device = device_entries.is_array() ? device_entries : Json::array();
    Json last = result.entries.empty() ? Json(nullptr) : result.entries.back();
    for (const std::size_t i : chain_order(device)) {
        const Json& entry = device[i];
        const std::string id = field_text(entry, "id");
        if (file_ids.contains(id)) continue;
        const std::string time = field_text(entry, "horodatage");
        JournalFields fields{field_text(entry, "utilisateur"), field_text(entry, "action"),
                             field_text(entry, "cible"), field_text(entry, "details")};
        const std::optional<std::int64_t> own_ms = parse_iso_utc_ms(time);
        const std::optional<std::int64_t> last_ms =
            last.is_object() ? parse_iso_utc_ms(field_text(last, "horodatage")) : std::nullopt;
        // An entry is in order only when its own time parses and is strictly later than the last
        // chained entry. Otherwise its original time is added to details, after a ";" when details
        // was not empty.
        const bool in_order = own_ms && (!last_ms || *own_ms > *last_ms);
        if (!in_order) fields.details += (fields.details.empty() ? "" : ";") + ("horodatage_origine=" + time);
        // The time passed is the entry's own time, else the last entry's time, else 0.
        // journal_entry then moves it to the last time plus 1 ms when needed, so a device entry at
        // the same time as the last file entry lands 1 ms later.
        Json chained = journal_entry(last, fields, own_ms.value_or(last_ms.value_or(0)), id);
        result.entries.push_back(chained);
        last = std::move(chained);
        ++result.from_device;
    }
    result.message = " Journal d'audit repris de la sauvegarde : " + std::to_string(result.from_file) +
                     " entrée(s), suivies de " + std::to_string(result.from_device) +
                     " entrée(s) de cet appareil.";
    return result;
}

}  // namespace bativa::core
