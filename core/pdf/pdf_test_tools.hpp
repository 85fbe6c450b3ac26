#pragma once
// Test helpers: temporary files and external programs (qpdf, pdftotext, pdffonts,
// pdftoppm, convert) run through the shell. Native tests only.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

#include "pdf/deflate.hpp"

namespace bativa::core::pdf::test_tools {

inline bool tool_available(const std::string& name) {
    return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}

struct ToolRun {
    int status = -1;
    std::string output;  // standard output and standard error together
};

inline ToolRun run(const std::string& command) {
    ToolRun result;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return result;
    char buffer[4096];
    std::size_t n = 0;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) result.output.append(buffer, n);
    result.status = pclose(pipe);
    return result;
}

// A fresh path in the test temporary folder.
inline std::string temp_path(std::string_view name) {
    static int counter = 0;
    return ::testing::TempDir() + "bativa-" + std::to_string(getpid()) + "-" + std::to_string(++counter) +
           "-" + std::string(name);
}

inline void write_file(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline void write_file(const std::string& path, std::string_view text) {
    std::ofstream out(path, std::ios::binary);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

inline std::vector<std::uint8_t> read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A temporary file removed when it goes out of scope.
struct TempFile {
    explicit TempFile(std::string_view name) : path(temp_path(name)) {}
    ~TempFile() { std::remove(path.c_str()); }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    std::string path;
};

// Skips the calling test when a program is missing.
#define BATIVA_REQUIRE_TOOL(name)                                   \
    do {                                                            \
        if (!::bativa::core::pdf::test_tools::tool_available(name)) \
            GTEST_SKIP() << name << " is not installed";            \
    } while (0)

// Writes the PDF to a temporary file.
inline std::unique_ptr<TempFile> save_pdf(const std::vector<std::uint8_t>& pdf,
                                          std::string_view name = "doc.pdf") {
    auto file = std::make_unique<TempFile>(name);
    write_file(file->path, pdf);
    return file;
}

// `qpdf --check` output; empty status means it passed.
inline ToolRun qpdf_check(const std::string& path) {
    return run("qpdf --check '" + path + "'");
}

// Text of one page (1-based) or of the whole file (page 0), layout kept.
inline std::string pdf_text(const std::string& path, int page = 0) {
    std::string range = page > 0 ? " -f " + std::to_string(page) + " -l " + std::to_string(page) : "";
    return run("pdftotext -layout -enc UTF-8" + range + " '" + path + "' -").output;
}

// An RGBA PNG (8 bits, no filtering) of width × height pixels given row by row.
inline std::vector<std::uint8_t> make_rgba_png(int width, int height, const std::vector<std::uint8_t>& rgba) {
    auto crc = [](const std::vector<std::uint8_t>& data) {
        std::uint32_t c = 0xFFFFFFFFu;
        for (std::uint8_t byte : data) {
            c ^= byte;
            for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
        }
        return c ^ 0xFFFFFFFFu;
    };
    auto put_u32 = [](std::vector<std::uint8_t>& out, std::uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
    };
    std::vector<std::uint8_t> png = {137, 80, 78, 71, 13, 10, 26, 10};
    auto chunk = [&](const char* type, const std::vector<std::uint8_t>& data) {
        put_u32(png, static_cast<std::uint32_t>(data.size()));
        std::vector<std::uint8_t> body(type, type + 4);
        body.insert(body.end(), data.begin(), data.end());
        png.insert(png.end(), body.begin(), body.end());
        put_u32(png, crc(body));
    };
    std::vector<std::uint8_t> header;
    put_u32(header, static_cast<std::uint32_t>(width));
    put_u32(header, static_cast<std::uint32_t>(height));
    header.insert(header.end(), {8, 6, 0, 0, 0});
    chunk("IHDR", header);
    std::vector<std::uint8_t> raw;
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);
        const auto row = rgba.begin() + static_cast<long>(y) * width * 4;
        raw.insert(raw.end(), row, row + width * 4);
    }
    chunk("IDAT", zlib_compress(raw));
    chunk("IEND", {});
    return png;
}

// Standard Base64 of bytes, for data URLs in tests.
inline std::string base64(const std::vector<std::uint8_t>& bytes) {
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::uint32_t n = std::uint32_t{bytes[i]} << 16 |
                                (i + 1 < bytes.size() ? bytes[i + 1] << 8 : 0) |
                                (i + 2 < bytes.size() ? bytes[i + 2] : 0);
        out.push_back(kAlphabet[n >> 18 & 63]);
        out.push_back(kAlphabet[n >> 12 & 63]);
        out.push_back(i + 1 < bytes.size() ? kAlphabet[n >> 6 & 63] : '=');
        out.push_back(i + 2 < bytes.size() ? kAlphabet[n & 63] : '=');
    }
    return out;
}

// A round badge with a transparent surround, as a PNG data URL.
inline std::string badge_png_data_url(int size = 40) {
    std::vector<std::uint8_t> rgba;
    const double r = size / 2.0;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const double dx = x + 0.5 - r;
            const double dy = y + 0.5 - r;
            const bool inside = dx * dx + dy * dy <= r * r;
            rgba.insert(rgba.end(), {static_cast<std::uint8_t>(0x1D + x * 200 / size), 0x3F,
                                     static_cast<std::uint8_t>(0x91 + y * 100 / size),
                                     static_cast<std::uint8_t>(inside ? 255 : 0)});
        }
    }
    return "data:image/png;base64," + base64(make_rgba_png(size, size, rgba));
}

// A JPEG data URL made with ImageMagick at test time; empty when it is not installed.
inline std::string gradient_jpeg_data_url(int width, int height) {
    if (!tool_available("/usr/bin/convert")) return {};
    const TempFile file("logo.jpg");
    run("/usr/bin/convert -size " + std::to_string(width) + "x" + std::to_string(height) +
        " gradient:'#E8A808'-'#1D3F91' -quality 80 '" + file.path + "'");
    const auto bytes = read_file(file.path);
    if (bytes.empty()) return {};
    return "data:image/jpeg;base64," + base64(bytes);
}

}  // namespace bativa::core::pdf::test_tools
