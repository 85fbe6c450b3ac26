/*
 * Turns loosely typed JSON command arguments into checked C++ values, and shapes journal fields
 * into the object the page reads. The number reader falls back to 0; the list readers give no
 * value for anything unusable.
 */
#include "api/store_arguments.hpp"

#include <algorithm>
#include <cmath>

#include "api/command_table.hpp"

namespace bativa::core {

std::int64_t epoch_ms_argument(const Json& arguments, const char* key) {
    const double value = number_argument(arguments, key);
    // A value that is not finite cannot be truncated or cast, so it maps to 0.
    if (!std::isfinite(value)) return 0;
    // The clamp keeps the cast defined, since ±9e15 fits in int64: 1.5e20 becomes 9000000000000000
    // and -3.7 becomes -3.
    return static_cast<std::int64_t>(std::clamp(std::trunc(value), -9.0e15, 9.0e15));
}

std::optional<std::vector<std::string>> text_list_argument(const Json& arguments, const char* key) {
    const Json& list = json_argument(arguments, key);
    if (!list.is_array()) return std::nullopt;
    std::vector<std::string> texts;
    texts.reserve(list.size());
    for (const Json& item : list) {
        // One non-text item rejects the whole list rather than being skipped.
        if (!item.is_string()) return std::nullopt;
        texts.push_back(item.get<std::string>());
    }
    return texts;
}

std::optional<std::array<std::uint8_t, 16>> random_bytes_argument(const Json& arguments, const char* key) {
    const Json& list = json_argument(arguments, key);
    if (!list.is_array() || list.size() != 16) return std::nullopt;
    std::array<std::uint8_t, 16> bytes{};
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (!list[i].is_number_integer()) return std::nullopt;
        const std::int64_t value = list[i].get<std::int64_t>();
        if (value < 0 || value > 255) return std::nullopt;
        bytes[i] = static_cast<std::uint8_t>(value);
    }
    return bytes;
}

Json journal_fields_json(const JournalFields& fields) {
    return Json{{"utilisateur", fields.utilisateur},
                {"action", fields.action},
                {"cible", fields.cible},
                {"details", fields.details}};
}

}  // namespace bativa::core
