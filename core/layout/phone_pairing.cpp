/*
 * Decides, for the phone layout, which fields share a line in pairs, walking the fields once with
 * at most one fitting field waiting for a partner.
 */
#include "layout/phone_pairing.hpp"

#include <optional>

#include "fields/field_presentation.hpp"

namespace bativa::core {

std::string_view phone_column_name(PhoneColumn column) {
    return column == PhoneColumn::Half ? "half" : "full";
}

std::vector<PhoneColumn> phone_pairing(const std::vector<FieldDefinition>& fields,
                                       std::string_view currency_word) {
    std::vector<PhoneColumn> columns(fields.size(), PhoneColumn::Full);
    // Index of a fitting field still waiting for a partner; fit, fit, fit leaves the third waiting
    // at the end, so it stays Full.
    std::optional<std::size_t> pending;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (!fits_half_column(fields[i], currency_word)) {
            pending.reset();  // a pending field stays Full, like this one
            continue;
        }
        if (!pending) {
            pending = i;
            continue;
        }
        columns[*pending] = PhoneColumn::Half;
        columns[i] = PhoneColumn::Half;
        pending.reset();
    }
    return columns;
}

}  // namespace bativa::core
