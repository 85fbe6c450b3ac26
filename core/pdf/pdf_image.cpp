/*
 * Turns image files into PdfImage values. PNG files are decoded into raw samples with an optional
 * alpha mask. JPEG files are only scanned by read_jpeg_info for size and components, and are kept
 * whole. image_from_data_url parses a data URL before decoding it, and fit_into scales an image
 * size into a box for drawing.
 */
#include "pdf/pdf_image.hpp"

#include <algorithm>

#include "pdf/data_url.hpp"
#include "pdf/png_decoder.hpp"
#include "pdf/truetype_font.hpp"

namespace bativa::core::pdf {
namespace {

// The C0 to CF range, minus three markers that share it but do not start a frame.
bool is_start_of_frame(int marker) {
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

Failure not_jpeg() {
    return {"Image JPEG illisible."};
}

}  // namespace

Result<JpegInfo> read_jpeg_info(std::span<const std::uint8_t> file) {
    // Four bytes is the least input that can hold the signature plus one marker.
    if (file.size() < 4 || file[0] != 0xFF || file[1] != 0xD8) return not_jpeg();
    JpegInfo info;
    bool frame = false;
    std::size_t pos = 2;
    // Each step reads one marker and, unless it stands alone, skips its whole segment. A byte
    // other than 0xFF where a marker should be ends the walk, and what was found so far is judged.
    while (pos < file.size()) {
        if (file[pos] != 0xFF) break;  // not a marker: stop reading and judge what was found
        while (pos < file.size() && file[pos] == 0xFF) ++pos;  // fill bytes
        if (pos >= file.size()) break;
        const int marker = file[pos++];
        // Standalone markers carry no length field, so there is no segment to skip.
        if (marker == 0x01 || marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7)) continue;
        if (marker == 0xD9 || marker == 0xDA) break;  // end of image, start of scan
        // The length counts its own two bytes, hence the minimum of 2 and a segment starting at
        // pos + 2.
        const std::size_t length = read_u16(file, pos);
        if (length < 2 || pos + length > file.size()) return not_jpeg();
        const auto segment = file.subspan(pos + 2, length - 2);
        // Only the first frame sets the size. Later frame markers are skipped like any other
        // segment.
        if (is_start_of_frame(marker) && !frame) {
            if (segment.size() < 6) return not_jpeg();
            // Only 8-bit samples are accepted.
            if (segment[0] != 8) return Failure{"Image JPEG de format non pris en charge."};
            info.height = read_u16(segment, 1);
            info.width = read_u16(segment, 3);
            info.components = segment[5];
            frame = true;
        }
        if (marker == 0xEE && segment.size() >= 5 &&
            std::equal(segment.begin(), segment.begin() + 5, "Adobe"))
            info.adobe = true;
        pos += length;
    }
    // A file that ends or breaks off before any frame fails, as does a frame of zero width or
    // height.
    if (!frame || info.width == 0 || info.height == 0) return not_jpeg();
    if (info.components != 1 && info.components != 3 && info.components != 4)
        return Failure{"Image JPEG de format non pris en charge."};
    return info;
}

Result<PdfImage> decode_image(std::span<const std::uint8_t> file) {
    if (is_png(file)) {
        auto raster = decode_png(file);
        if (!raster) return Failure{raster.error()};
        PdfImage image;
        image.width = raster->width;
        image.height = raster->height;
        image.color = raster->channels == 1 ? ImageColor::Gray : ImageColor::Rgb;
        image.data = std::move(raster->pixels);
        image.alpha = std::move(raster->alpha);
        return image;
    }
    if (file.size() >= 2 && file[0] == 0xFF && file[1] == 0xD8) {
        auto info = read_jpeg_info(file);
        if (!info) return Failure{info.error()};
        PdfImage image;
        image.width = info->width;
        image.height = info->height;
        image.jpeg = true;
        image.color = info->components == 1   ? ImageColor::Gray
                      : info->components == 3 ? ImageColor::Rgb
                                              : ImageColor::Cmyk;
        // The inversion is set only for 4-component files that carry the Adobe marker.
        image.inverted_cmyk = info->components == 4 && info->adobe;
        image.data.assign(file.begin(), file.end());
        return image;
    }
    return Failure{"Format d'image non pris en charge (PNG ou JPEG attendu)."};
}

Result<PdfImage> image_from_data_url(std::string_view url) {
    auto parsed = parse_data_url(url);
    if (!parsed) return Failure{parsed.error()};
    return decode_image(parsed->bytes);
}

Size fit_into(double image_width, double image_height, double box_width, double box_height) {
    // The negated comparisons reject NaN as well as zero and negative sizes. Example: 200 × 100
    // into 96 × 54 gives scales 0.48 and 0.54, and the smaller one, 0.48, yields 96 × 48.
    if (!(image_width > 0) || !(image_height > 0) || !(box_width > 0) || !(box_height > 0)) return {};
    const double scale = std::min(box_width / image_width, box_height / image_height);
    return {image_width * scale, image_height * scale};
}

}  // namespace bativa::core::pdf
