/*
 * Reads loosely typed JSON values from the page: texts, lists of texts and JavaScript-style
 * booleans.
 */
#include "documents/json_reading.hpp"

#include <cmath>

#include "util/value.hpp"

namespace bativa::core {

std::string json_text(const Json& value) {
    // Containers give an empty text here rather than a serialised form.
    if (value.is_array() || value.is_object()) return {};
    return value_text(value);
}

bool json_truthy(const Json& value) {
    if (value.is_null()) return false;
    if (value.is_boolean()) return value.get<bool>();
    if (value.is_number()) {
        const double n = value.get<double>();
        // NaN is false in JavaScript, and NaN != 0 holds, so it needs its own test.
        return n != 0 && !std::isnan(n);
    }
    if (value.is_string()) return !value.get_ref<const std::string&>().empty();
    // Any array or object, even an empty one, is true, as in JavaScript.
    return true;
}

std::vector<std::string> json_text_list(const Json& value) {
    std::vector<std::string> out;
    if (value.is_array()) {
        for (const auto& item : value) out.push_back(json_text(item));
    } else if (value.is_string() || value.is_number()) {
        out.push_back(json_text(value));
    }
    return out;
}

}  // namespace bativa::core
