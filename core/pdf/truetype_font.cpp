/*
 * Reads a TrueType file in place. parse() walks the table directory, rejects required tables lying
 * outside the file, copies the metric fields and picks one Unicode character map subtable, keeping
 * spans into the file for later lookups. glyph_for() searches that subtable, advance() and
 * left_side_bearing() index the horizontal metrics, and glyph_data() and components() go through
 * loca into glyf. Reads go through read_u16/read_u32, which return 0 past a span's end, so
 * truncated tables give zeros instead of reads out of bounds.
 */
#include "pdf/truetype_font.hpp"

namespace bativa::core::pdf {
namespace {

// Packs four characters big-endian, the way tags are stored in the table directory. The tag must
// have at least four characters.
constexpr std::uint32_t tag_of(std::string_view tag) {
    return std::uint32_t(static_cast<unsigned char>(tag[0])) << 24 |
           std::uint32_t(static_cast<unsigned char>(tag[1])) << 16 |
           std::uint32_t(static_cast<unsigned char>(tag[2])) << 8 | static_cast<unsigned char>(tag[3]);
}

// Composite glyph flags.
constexpr std::uint16_t kArgsAreWords = 0x0001;
constexpr std::uint16_t kHaveScale = 0x0008;
constexpr std::uint16_t kMoreComponents = 0x0020;
constexpr std::uint16_t kHaveXYScale = 0x0040;
constexpr std::uint16_t kHaveTwoByTwo = 0x0080;

}  // namespace

std::optional<TrueTypeFont> TrueTypeFont::parse(std::span<const std::uint8_t> file) {
    TrueTypeFont font;
    font.m_file = file;
    // The table count sits at offset 4, and the 16-byte directory records follow the 12-byte
    // header.
    const std::uint16_t count = read_u16(file, 4);
    if (file.size() < 12 + std::size_t{count} * 16) return std::nullopt;
    for (std::uint16_t i = 0; i < count; ++i) {
        const std::size_t at = 12 + std::size_t{i} * 16;
        // Tag, offset and length; the checksum field at +4 is not read.
        TableRecord record{read_u32(file, at), read_u32(file, at + 8), read_u32(file, at + 12)};
        // Summed in 64 bits so a large offset plus length cannot wrap around and pass the check.
        if (std::uint64_t{record.offset} + record.length > file.size()) return std::nullopt;
        font.m_tables.push_back(record);
    }
    const auto head = font.table("head");
    const auto hhea = font.table("hhea");
    const auto maxp = font.table("maxp");
    font.m_hmtx = font.table("hmtx");
    font.m_loca = font.table("loca");
    font.m_glyf = font.table("glyf");
    const auto cmap = font.table("cmap");
    // Each minimum size covers the furthest fixed field read below. A missing cmap is not
    // rejected.
    if (head.size() < 54 || hhea.size() < 36 || maxp.size() < 6 || font.m_hmtx.empty() ||
        font.m_loca.empty() || font.m_glyf.empty())
        return std::nullopt;
    // A zero em would divide by zero in every scaling, so such a font is rejected.
    font.m_units_per_em = read_u16(head, 18);
    if (font.m_units_per_em == 0) return std::nullopt;
    for (int i = 0; i < 4; ++i) font.m_bbox[i] = read_i16(head, 36 + 2 * static_cast<std::size_t>(i));
    // A value of 1 selects 32-bit loca offsets; otherwise offsets are 16-bit and stored halved.
    font.m_long_loca = read_i16(head, 50) == 1;
    font.m_ascender = read_i16(hhea, 4);
    font.m_descender = read_i16(hhea, 6);
    font.m_line_gap = read_i16(hhea, 8);
    font.m_metric_count = read_u16(hhea, 34);
    font.m_glyph_count = read_u16(maxp, 4);
    // advance() falls back to the last long metric, so at least one must exist, and all of them
    // must lie inside hmtx.
    if (font.m_metric_count == 0 || font.m_hmtx.size() < std::size_t{font.m_metric_count} * 4)
        return std::nullopt;
    const std::size_t loca_entries = font.m_loca.size() / (font.m_long_loca ? 4 : 2);
    // Glyph i spans loca entries i and i+1, so n glyphs need n + 1 entries. For example, 3 glyphs
    // with short offsets need 8 bytes.
    if (loca_entries < std::size_t{font.m_glyph_count} + 1) return std::nullopt;

    if (const auto os2 = font.table("OS/2"); os2.size() >= 78) {
        font.m_weight_class = read_u16(os2, 4);
        // The cap height field exists only from OS/2 version 2 on.
        if (read_u16(os2, 0) >= 2 && os2.size() >= 90) font.m_cap_height = read_i16(os2, 88);
    }
    // With no cap height, it is 70% of the ascender: an ascender of 1900 gives 1330.
    if (font.m_cap_height == 0) font.m_cap_height = static_cast<std::int16_t>(font.m_ascender * 7 / 10);
    if (const auto post = font.table("post"); post.size() >= 8)
        font.m_italic_angle = static_cast<std::int32_t>(read_u32(post, 4)) / 65536.0;

    // Prefer a full Unicode map (format 12), else the BMP map (format 4).
    const std::uint16_t subtables = read_u16(cmap, 2);
    // Format 12 is tried first, and the inner loop stops once a subtable is chosen, so any usable
    // format 12 subtable wins over format 4. With no cmap, subtables reads as 0 and no map is
    // chosen.
    for (int wanted : {12, 4}) {
        for (std::uint16_t i = 0; i < subtables && font.m_cmap_format == 0; ++i) {
            const std::uint16_t platform = read_u16(cmap, 4 + std::size_t{i} * 8);
            const std::uint16_t encoding = read_u16(cmap, 6 + std::size_t{i} * 8);
            const std::uint32_t offset = read_u32(cmap, 8 + std::size_t{i} * 8);
            // Platform 0, or platform 3 with encoding 1 or 10, counts as a Unicode map.
            const bool unicode = platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10));
            if (!unicode || offset + 8 > cmap.size() || read_u16(cmap, offset) != wanted) continue;
            const std::uint32_t length =
                wanted == 12 ? read_u32(cmap, offset + 4) : read_u16(cmap, offset + 2);
            if (std::uint64_t{offset} + length > cmap.size()) continue;
            font.m_cmap = cmap.subspan(offset, length);
            font.m_cmap_format = wanted;
        }
    }
    return font;
}

std::span<const std::uint8_t> TrueTypeFont::table(std::string_view tag) const {
    const std::uint32_t wanted = tag_of(tag);
    for (const auto& record : m_tables)
        if (record.tag == wanted) return m_file.subspan(record.offset, record.length);
    return {};
}

std::uint16_t TrueTypeFont::glyph_for(char32_t cp) const {
    std::uint16_t glyph = 0;
    if (m_cmap_format == 12) {
        // Format 12 holds a group count at offset 12, then 12-byte groups of start code, end code
        // and first glyph, sorted by code and searched by halving.
        const std::uint32_t groups = read_u32(m_cmap, 12);
        std::uint32_t lo = 0;
        std::uint32_t hi = groups;
        while (lo < hi) {
            const std::uint32_t mid = (lo + hi) / 2;
            const std::size_t at = 16 + std::size_t{mid} * 12;
            const std::uint32_t start = read_u32(m_cmap, at);
            const std::uint32_t end = read_u32(m_cmap, at + 4);
            if (cp < start)
                hi = mid;
            else if (cp > end)
                lo = mid + 1;
            else {
                // A group 0x41..0x5A starting at glyph 36 maps 0x43 to 38.
                glyph = static_cast<std::uint16_t>(read_u32(m_cmap, at + 8) + (cp - start));
                break;
            }
        }
    } else if (m_cmap_format == 4 && cp <= 0xFFFF) {
        // Format 4 stores the segment count doubled, then parallel arrays of end codes, a 2-byte
        // pad, start codes, deltas and range offsets.
        const std::size_t segments = read_u16(m_cmap, 6) / 2;
        const std::size_t ends = 14;
        const std::size_t starts = ends + segments * 2 + 2;
        const std::size_t deltas = starts + segments * 2;
        const std::size_t ranges = deltas + segments * 2;
        std::size_t lo = 0;
        std::size_t hi = segments;
        while (lo < hi) {
            const std::size_t mid = (lo + hi) / 2;
            // Finds the first segment whose end code is at least cp. cp is mapped only if that
            // segment also starts at or before it.
            if (read_u16(m_cmap, ends + mid * 2) < cp)
                lo = mid + 1;
            else
                hi = mid;
        }
        if (lo < segments && read_u16(m_cmap, starts + lo * 2) <= cp) {
            const std::uint16_t start = read_u16(m_cmap, starts + lo * 2);
            const std::uint16_t delta = read_u16(m_cmap, deltas + lo * 2);
            const std::uint16_t range = read_u16(m_cmap, ranges + lo * 2);
            if (range == 0) {
                // The 16-bit cast makes the delta sum wrap modulo 65536.
                glyph = static_cast<std::uint16_t>(cp + delta);
            } else {
                // A range offset counts bytes from its own entry into the glyph array that
                // follows.
                const std::size_t at = ranges + lo * 2 + range + (cp - start) * 2;
                const std::uint16_t g = read_u16(m_cmap, at);
                glyph = g == 0 ? 0 : static_cast<std::uint16_t>(g + delta);
            }
        }
    }
    // Any map result not below the glyph count becomes 0, the missing glyph.
    return glyph < m_glyph_count ? glyph : 0;
}

std::uint16_t TrueTypeFont::advance(std::uint16_t glyph) const {
    if (glyph >= m_glyph_count) return 0;
    const std::uint16_t index =
        glyph < m_metric_count ? glyph : static_cast<std::uint16_t>(m_metric_count - 1);
    return read_u16(m_hmtx, std::size_t{index} * 4);
}

std::int16_t TrueTypeFont::left_side_bearing(std::uint16_t glyph) const {
    if (glyph >= m_glyph_count) return 0;
    if (glyph < m_metric_count) return read_i16(m_hmtx, std::size_t{glyph} * 4 + 2);
    // Their bearings follow the long metrics as 2-byte values: with 100 metrics, glyph 150 reads
    // at byte 400 + 100.
    return read_i16(m_hmtx,
                    std::size_t{m_metric_count} * 4 + static_cast<std::size_t>(glyph - m_metric_count) * 2);
}

std::span<const std::uint8_t> TrueTypeFont::glyph_data(std::uint16_t glyph) const {
    if (glyph >= m_glyph_count) return {};
    std::size_t start = 0;
    std::size_t end = 0;
    if (m_long_loca) {
        start = read_u32(m_loca, std::size_t{glyph} * 4);
        end = read_u32(m_loca, std::size_t{glyph} * 4 + 4);
    } else {
        // Short entries hold half the byte offset.
        start = std::size_t{read_u16(m_loca, std::size_t{glyph} * 2)} * 2;
        end = std::size_t{read_u16(m_loca, std::size_t{glyph} * 2 + 2)} * 2;
    }
    // Equal offsets mean a glyph with no outline, such as a space.
    if (end <= start || end > m_glyf.size()) return {};
    return m_glyf.subspan(start, end - start);
}

std::vector<std::uint16_t> TrueTypeFont::components(std::uint16_t glyph) const {
    std::vector<std::uint16_t> out;
    const auto data = glyph_data(glyph);
    // A negative contour count marks a composite glyph; its component records start after the
    // 10-byte header.
    if (data.size() < 10 || read_i16(data, 0) >= 0) return out;
    std::size_t at = 10;
    for (;;) {
        if (at + 4 > data.size()) break;
        const std::uint16_t flags = read_u16(data, at);
        out.push_back(read_u16(data, at + 2));
        // Skips the flags, the glyph index and two arguments (bytes or words), then an optional
        // scale of one, two or four 2-byte values.
        at += 4 + ((flags & kArgsAreWords) ? 4 : 2);
        if (flags & kHaveScale)
            at += 2;
        else if (flags & kHaveXYScale)
            at += 4;
        else if (flags & kHaveTwoByTwo)
            at += 8;
        // Stops at the last component or at truncated data; instructions after the records are not
        // read.
        if (!(flags & kMoreComponents)) break;
    }
    return out;
}

}  // namespace bativa::core::pdf
