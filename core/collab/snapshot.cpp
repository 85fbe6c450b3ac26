/*
 * Builds the JSON snapshot pushed to the Wi-Fi server from the host's stored values.
 * build_snapshot walks the catalogue so that only module tables are sent, and filters training
 * records out of each. It adds the product identity from product_configuration and passes
 * invitations through with_expiry_ms. An input of the wrong JSON kind is replaced by an empty
 * object or array, or read as absent.
 */
#include "collab/snapshot.hpp"

#include "catalogue/catalogue.hpp"
#include "store/iso_time.hpp"
#include "store/tombstone_list.hpp"

namespace bativa::core {
namespace {

// Only a boolean true marks a training record; a string "true" or a missing key keeps the record
// shared.
bool is_training(const Json& record) {
    const auto found = record.is_object() ? record.find("est_formation") : record.end();
    return found != record.end() && found->is_boolean() && found->get<bool>();
}

Json shared_records(const Json& tables, const std::string& table) {
    Json kept = Json::array();
    const auto found = tables.is_object() ? tables.find(table) : tables.end();
    // A table absent from the input, or stored as anything but an array, sends an empty list.
    if (found == tables.end() || !found->is_array()) return kept;
    for (const Json& record : *found)
        if (!is_training(record)) kept.push_back(record);
    return kept;
}

// The chosen list with `expire_le_ms` on each invitation that lacks a whole number there
// but has a readable `expire_le`.
Json with_expiry_ms(const Json& stored, const Json& memory) {
    // The stored list wins whenever it is an array, even an empty one; otherwise the memory list
    // is read.
    const Json& chosen = stored.is_array() ? stored : memory;
    Json list = Json::array();
    if (!chosen.is_array()) return list;
    for (const Json& invitation : chosen) {
        Json copy = invitation;
        if (copy.is_object()) {
            const auto own = copy.find("expire_le_ms");
            const auto text = copy.find("expire_le");
            // An integer already in `expire_le_ms` is kept; a non-integer one is overwritten only
            // when `expire_le` parses, and left as it is otherwise.
            if ((own == copy.end() || !own->is_number_integer()) && text != copy.end() && text->is_string()) {
                if (const auto expiry = parse_iso_utc_ms(text->get<std::string>())) copy["expire_le_ms"] = *expiry;
            }
        }
        list.push_back(std::move(copy));
    }
    return list;
}

}  // namespace

std::string build_snapshot(const SnapshotInputs& inputs) {
    const ProductConfiguration& product = product_configuration();
    Json tables = Json::object();
    // Tables in the input that are not modules of the catalogue, such as `comptes`, never reach
    // `tables`.
    for (const ModuleDefinition& module : catalogue()) tables[module.table] = shared_records(inputs.tables, module.table);
    const Json snapshot{
        {"app_nom", product.nom},
        {"app_version", product.version},
        {"identifiant_paquet", product.identifiant_paquet},
        {"structure", inputs.structure.is_object() ? inputs.structure : Json::object()},
        {"comptes", inputs.accounts.is_array() ? inputs.accounts : Json::array()},
        {"invitations", with_expiry_ms(inputs.stored_invitations, inputs.memory_invitations)},
        {"tables", std::move(tables)},
        {"tombstones", read_tombstones(inputs.tombstones)},
    };
    return snapshot.dump();
}

}  // namespace bativa::core
