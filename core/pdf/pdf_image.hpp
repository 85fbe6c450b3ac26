#pragma once
// Images ready to embed in a PDF: JPEG files kept whole, PNG files decoded.
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "pdf/result.hpp"

namespace bativa::core::pdf {

enum class ImageColor { Gray, Rgb, Cmyk };

struct PdfImage {
    int width = 0;   // pixels
    int height = 0;  // pixels
    ImageColor color = ImageColor::Rgb;
    bool jpeg = false;                // data is a whole JPEG file (DCTDecode)
    bool inverted_cmyk = false;       // Adobe CMYK JPEG stored inverted
    std::vector<std::uint8_t> data;   // the JPEG file, or 8-bit samples row by row
    std::vector<std::uint8_t> alpha;  // 8-bit soft mask, empty when opaque
};

struct JpegInfo {
    int width = 0;
    int height = 0;
    int components = 0;  // 1, 3 or 4
    bool adobe = false;  // an Adobe APP14 marker is present
};

// Size and components from the first SOF marker of a JPEG file (baseline, extended or
// progressive, 8-bit samples). Fails when the file is not such a JPEG.
Result<JpegInfo> read_jpeg_info(std::span<const std::uint8_t> file);

// A PNG or JPEG file (told apart by their signatures) ready to embed.
Result<PdfImage> decode_image(std::span<const std::uint8_t> file);

// The PNG or JPEG image of a data URL (other formats, WebP among them, fail).
Result<PdfImage> image_from_data_url(std::string_view url);

// Size of an image of w × h pixels fitted into a box, proportions kept (0 × 0 for an empty image).
struct Size {
    double width = 0;
    double height = 0;
};
Size fit_into(double image_width, double image_height, double box_width, double box_height);

}  // namespace bativa::core::pdf
