/*
 * Tests data URL parsing, JPEG header reading, image decoding and box fitting. The JPEG cases
 * built from real files come from ImageMagick and are skipped when it is missing. Hand-built byte
 * sequences cover malformed headers, and a WebP data URL checks the refusal message.
 */
#include "pdf/pdf_image.hpp"

#include <gtest/gtest.h>

#include "pdf/data_url.hpp"
#include "pdf/pdf_test_tools.hpp"

namespace bativa::core::pdf {
namespace {

namespace tools = test_tools;

// A JPEG made by ImageMagick; empty when it is not installed.
std::vector<std::uint8_t> make_jpeg(const std::string& options) {
    // Without the converter an empty vector is returned, which the caller treats as a reason to
    // skip.
    if (!tools::tool_available("/usr/bin/convert")) return {};
    const tools::TempFile file("image.jpg");
    // Every file is a 24 × 10 gradient, so each case expects that size whatever its options
    // change.
    tools::run("/usr/bin/convert -size 24x10 gradient:'#1D3F91'-'#E8A808' " + options + " '" + file.path +
               "'");
    return tools::read_file(file.path);
}

TEST(DataUrl, DecodesBase64AndPercentPayloads) {
    struct Case {
        const char* url;
        const char* media_type;
        std::string bytes;
    };
    // The cases cover an uppercase media type and encoding name, missing padding, spaces and
    // newlines inside base64, and the URL-safe alphabet. They also cover a malformed percent
    // escape kept as it is, leading spaces, and a charset parameter left out of media_type.
    const std::vector<Case> cases = {
        {"data:image/png;base64,QmF0aXZh", "image/png", "Bativa"},
        {"data:IMAGE/JPEG;BASE64,QmF0aXY=", "image/jpeg", "Bativ"},
        {"data:image/png;base64,QmF0aQ", "image/png", "Bati"},  // padding left out
        {"data:image/png;base64,Qm F0\naQ==", "image/png", "Bati"},
        {"data:image/png;base64,-_-_", "image/png", "\xFB\xFF\xBF"},  // URL-safe alphabet
        {"data:,a%20b%zz", "", "a b%zz"},
        {"  data:text/plain;charset=utf-8,%C3%A9", "text/plain", "\xC3\xA9"},
    };
    for (const auto& c : cases) {
        auto parsed = parse_data_url(c.url);
        ASSERT_TRUE(parsed) << c.url;
        EXPECT_EQ(parsed->media_type, c.media_type) << c.url;
        EXPECT_EQ(std::string(parsed->bytes.begin(), parsed->bytes.end()), c.bytes) << c.url;
    }
    // Refused inputs: empty, no data scheme, no comma, a character outside base64, a payload
    // leaving one character over, padding in the middle, and another scheme.
    for (const char* bad :
         {"", "image/png;base64,QmF0", "data:image/png;base64", "data:image/png;base64,Qm*0",
          "data:image/png;base64,QmF0a", "data:image/png;base64,QQ==QQ==", "javascript:alert(1)"}) {
        EXPECT_FALSE(parse_data_url(bad)) << bad;
    }
}

TEST(JpegInfo, ReadsSizeAndComponentsOfRealFiles) {
    struct Case {
        const char* options;
        int components;
        ImageColor color;
        bool inverted;
    };
    const std::vector<Case> cases = {
        {"", 3, ImageColor::Rgb, false},
        {"-colorspace Gray", 1, ImageColor::Gray, false},
        {"-interlace JPEG", 3, ImageColor::Rgb, false},  // progressive
        {"-colorspace CMYK", 4, ImageColor::Cmyk, true},
    };
    for (const auto& c : cases) {
        const auto jpeg = make_jpeg(c.options);
        // GTEST_SKIP ends the whole test, so without ImageMagick the first case stops every case.
        if (jpeg.empty()) GTEST_SKIP() << "ImageMagick is not installed";
        auto info = read_jpeg_info(jpeg);
        ASSERT_TRUE(info) << c.options << ": " << info.error();
        EXPECT_EQ(info->width, 24);
        EXPECT_EQ(info->height, 10);
        EXPECT_EQ(info->components, c.components);
        // decode_image must agree with read_jpeg_info and keep the file bytes unchanged.
        auto image = decode_image(jpeg);
        ASSERT_TRUE(image);
        EXPECT_TRUE(image->jpeg);
        EXPECT_EQ(image->color, c.color);
        // The CMYK file is expected to carry the Adobe marker, so inverted_cmyk must be set.
        EXPECT_EQ(image->inverted_cmyk, c.inverted) << c.options;
        EXPECT_EQ(image->data, jpeg);  // embedded as is
    }
}

TEST(JpegInfo, RefusesFilesWithoutFrame) {
    const std::vector<std::vector<std::uint8_t>> bad = {
        {0xFF, 0xD8, 0xFF, 0xD9},                    // no frame
        {0xFF, 0xD8, 0xFF, 0xC0, 0x00, 0x40, 0x08},  // segment longer than the file
        {0xFF, 0xD8, 0xFF, 0xC0, 0x00, 0x0B, 0x08, 0x00, 0x00, 0x00, 0x10, 0x03, 0, 0, 0, 0, 0xFF,
         0xD9},  // height 0
        {0xFF, 0xD8, 0xFF, 0xC0, 0x00, 0x0B, 0x0C, 0x00, 0x10, 0x00, 0x10, 0x03, 0, 0, 0, 0, 0xFF,
         0xD9},  // 12-bit
        {0x89, 'P', 'N', 'G'},
    };
    // Each input must fail, including a PNG signature and a 12-bit frame whose layout is valid but
    // whose precision is not accepted.
    for (std::size_t i = 0; i < bad.size(); ++i) EXPECT_FALSE(read_jpeg_info(bad[i])) << "case " << i;
    const std::vector<std::uint8_t> minimal = {0xFF, 0xD8, 0xFF, 0xC2, 0x00, 0x0B, 0x08, 0x00, 0x05,
                                               0x00, 0x07, 0x01, 0,    0,    0,    0xFF, 0xD9};
    // A single complete frame followed by the end marker is the smallest input this test accepts.
    auto info = read_jpeg_info(minimal);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->width, 7);
    EXPECT_EQ(info->height, 5);
    EXPECT_EQ(info->components, 1);
}

TEST(PdfImage, RefusesOtherFormatsAndFitsBoxes) {
    // The data URL itself parses, but its bytes match neither signature, so decode_image's final
    // failure message comes back.
    auto webp = image_from_data_url(
        "data:image/webp;base64,UklGRhQAAABXRUJQVlA4IAgAAAAwAQCdASoBAAEAAQAcJaQAA3AA/v3AgAA=");
    ASSERT_FALSE(webp);
    EXPECT_EQ(webp.error(), "Format d'image non pris en charge (PNG ou JPEG attendu).");

    struct Case {
        double iw, ih, bw, bh, w, h;
    };
    // 100 × 200 into 96 × 54 gives scales 0.96 and 0.27, so 27 × 54. 10 × 10 into 72 × 72 grows by
    // 7.2 to fill the box, and a zero width gives 0 × 0.
    for (const auto& c : std::vector<Case>{{200, 100, 96, 54, 96, 48},
                                           {100, 200, 96, 54, 27, 54},
                                           {10, 10, 72, 72, 72, 72},
                                           {0, 10, 72, 72, 0, 0}}) {
        const Size fitted = fit_into(c.iw, c.ih, c.bw, c.bh);
        EXPECT_DOUBLE_EQ(fitted.width, c.w);
        EXPECT_DOUBLE_EQ(fitted.height, c.h);
    }
}

}  // namespace
}  // namespace bativa::core::pdf
