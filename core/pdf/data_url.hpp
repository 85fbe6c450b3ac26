#pragma once
// Data URLs ("data:image/png;base64,...") as the organisation identity stores its images.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "pdf/result.hpp"

namespace bativa::core::pdf {

struct DataUrl {
    std::string media_type;  // lower case, "" when the URL gives none
    std::vector<std::uint8_t> bytes;
};

// Splits and decodes a data URL. The payload is Base64 (RFC 4648, standard or URL-safe
// alphabet, padding optional, white space ignored) or, without ";base64", percent-encoded.
// Fails on any other text.
Result<DataUrl> parse_data_url(std::string_view url);

}  // namespace bativa::core::pdf
