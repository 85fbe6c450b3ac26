#pragma once
// Read-only view of a TrueType font file: metrics, character map, advance widths and
// glyph outlines, as needed to measure text and to embed a subset.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace bativa::core::pdf {

class TrueTypeFont {
public:
    // Reads the table directory and the tables used here; nothing when a required table
    // (head, hhea, maxp, hmtx, loca, glyf) is missing or lies outside the file. Without a
    // Unicode character map (format 4 or 12) every code point maps to glyph 0.
    // The font keeps a view on `file`, which must outlive it.
    static std::optional<TrueTypeFont> parse(std::span<const std::uint8_t> file);

    // Glyph of a code point (0, the missing glyph, when the font has none).
    std::uint16_t glyph_for(char32_t code_point) const;

    // Advance width of a glyph in font units (0 for a glyph outside the font).
    std::uint16_t advance(std::uint16_t glyph) const;
    // Left side bearing of a glyph in font units.
    std::int16_t left_side_bearing(std::uint16_t glyph) const;

    // The outline bytes of a glyph (empty for a blank glyph or one outside the font).
    std::span<const std::uint8_t> glyph_data(std::uint16_t glyph) const;

    // Glyphs that a composite glyph is made of (empty for a simple glyph).
    std::vector<std::uint16_t> components(std::uint16_t glyph) const;

    // A whole table by its four-letter tag (empty when absent).
    std::span<const std::uint8_t> table(std::string_view tag) const;

    std::uint16_t units_per_em() const { return m_units_per_em; }
    std::uint16_t glyph_count() const { return m_glyph_count; }
    std::int16_t ascender() const { return m_ascender; }
    std::int16_t descender() const { return m_descender; }  // negative below the baseline
    std::int16_t line_gap() const { return m_line_gap; }
    std::int16_t cap_height() const { return m_cap_height; }
    std::uint16_t weight_class() const { return m_weight_class; }
    double italic_angle() const { return m_italic_angle; }
    std::array<std::int16_t, 4> bounding_box() const { return m_bbox; }  // xMin, yMin, xMax, yMax

private:
    struct TableRecord {
        std::uint32_t tag;
        std::uint32_t offset;
        std::uint32_t length;
    };

    std::span<const std::uint8_t> m_file;
    std::vector<TableRecord> m_tables;
    std::span<const std::uint8_t> m_hmtx;
    std::span<const std::uint8_t> m_loca;
    std::span<const std::uint8_t> m_glyf;
    std::span<const std::uint8_t> m_cmap;  // the chosen subtable
    int m_cmap_format = 0;
    bool m_long_loca = false;
    std::uint16_t m_units_per_em = 1000;
    std::uint16_t m_glyph_count = 0;
    std::uint16_t m_metric_count = 0;
    std::int16_t m_ascender = 0;
    std::int16_t m_descender = 0;
    std::int16_t m_line_gap = 0;
    std::int16_t m_cap_height = 0;
    std::uint16_t m_weight_class = 400;
    double m_italic_angle = 0;
    std::array<std::int16_t, 4> m_bbox{};
};

// Big-endian readers over a span; out-of-range reads give 0.
inline std::uint16_t read_u16(std::span<const std::uint8_t> d, std::size_t at) {
    if (at + 2 > d.size()) return 0;
    return static_cast<std::uint16_t>(d[at] << 8 | d[at + 1]);
}
inline std::int16_t read_i16(std::span<const std::uint8_t> d, std::size_t at) {
    return static_cast<std::int16_t>(read_u16(d, at));
}
inline std::uint32_t read_u32(std::span<const std::uint8_t> d, std::size_t at) {
    if (at + 4 > d.size()) return 0;
    return std::uint32_t{d[at]} << 24 | std::uint32_t{d[at + 1]} << 16 | std::uint32_t{d[at + 2]} << 8 |
           d[at + 3];
}

}  // namespace bativa::core::pdf
