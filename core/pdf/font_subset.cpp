/*
 * Builds a standalone TrueType file holding only the glyphs recorded through use(), renumbered
 * densely in order of first use. m_new_number maps an original glyph to its new number (-1 when
 * absent), while m_originals and m_texts map each new number back to its original glyph and to the
 * character it was first used for. The constructor records glyph 0 first so it keeps number 0, and
 * use() also pulls in the parts of composite glyphs. build() copies each kept glyph and rewrites
 * composite references through m_new_number. It then rebuilds glyf, loca and hmtx, patches counts
 * in copies of head, hhea, maxp and post, and writes the table directory with checksums.
 */
#include "pdf/font_subset.hpp"

#include <algorithm>
#include <string_view>

namespace bativa::core::pdf {
namespace {

// Composite glyph component flags; they decide how many bytes follow a component's glyph index.
constexpr std::uint16_t kArgsAreWords = 0x0001;
constexpr std::uint16_t kHaveScale = 0x0008;
constexpr std::uint16_t kMoreComponents = 0x0020;
constexpr std::uint16_t kHaveXYScale = 0x0040;
constexpr std::uint16_t kHaveTwoByTwo = 0x0080;

// Big-endian writers, as TrueType stores every multi-byte number: put_u16 of 0x1234 appends 0x12
// then 0x34, keeping only the low 16 bits.
void put_u16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v >> 8));
    out.push_back(static_cast<std::uint8_t>(v));
}

void put_u32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    put_u16(out, v >> 16);
    put_u16(out, v & 0xFFFF);
}

// Overwrites in place, and does nothing when the two bytes would run past the end, so patching a
// short copied table stays inside it.
void set_u16(std::vector<std::uint8_t>& data, std::size_t at, std::uint32_t v) {
    if (at + 2 > data.size()) return;
    data[at] = static_cast<std::uint8_t>(v >> 8);
    data[at + 1] = static_cast<std::uint8_t>(v);
}

void set_u32(std::vector<std::uint8_t>& data, std::size_t at, std::uint32_t v) {
    set_u16(data, at, v >> 16);
    set_u16(data, at + 2, v & 0xFFFF);
}

// TrueType table checksum: the sum, wrapping modulo 2^32, of big-endian 32-bit words, with the
// last word padded by zero bytes; for bytes 01 02 03 04 05 it is 0x01020304 + 0x05000000.
std::uint32_t checksum(const std::vector<std::uint8_t>& data) {
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i < data.size(); i += 4) {
        std::uint32_t word = 0;
        for (std::size_t k = 0; k < 4; ++k) word = (word << 8) | (i + k < data.size() ? data[i + k] : 0);
        sum += word;
    }
    return sum;
}

// A table waiting to be written: its four-character tag and its final bytes.
struct Table {
    std::string_view tag;
    std::vector<std::uint8_t> data;
};

}  // namespace

// One slot per glyph of the font; use(0) runs first so the missing glyph always gets new number 0.
FontSubset::FontSubset(const TrueTypeFont& font) : m_font(&font), m_new_number(font.glyph_count(), -1) {
    use(0);
}

// An out-of-range glyph falls back to glyph 0. A glyph seen before keeps its number and takes
// `code_point` as text only if it has none yet, so a glyph first added as a component can gain
// text later; number 0 never gets text.
std::uint16_t FontSubset::use(std::uint16_t glyph, char32_t code_point) {
    if (glyph >= m_new_number.size()) glyph = 0;
    if (m_new_number[glyph] >= 0) {
        const auto number = static_cast<std::uint16_t>(m_new_number[glyph]);
        if (m_texts[number] == 0 && number != 0) m_texts[number] = code_point;
        return number;
    }
    // New numbers are dense: the next one is the current count.
    const auto number = static_cast<std::uint16_t>(m_originals.size());
    // The number is stored before the recursion below, so a component that leads back to a glyph
    // already being added returns its number instead of recursing again.
    m_new_number[glyph] = number;
    m_originals.push_back(glyph);
    m_texts.push_back(glyph == 0 ? 0 : code_point);
    // Components are added after their composite, so they get larger numbers and, having no code
    // point here, text 0.
    for (std::uint16_t component : m_font->components(glyph)) use(component);
    return number;
}

std::vector<std::uint8_t> FontSubset::build() const {
    const std::size_t n = m_originals.size();
    std::vector<Table> tables;

    // glyf and loca (long offsets), composite references renumbered.
    std::vector<std::uint8_t> glyf;
    // loca uses long offsets: one 32-bit glyf offset per new number, plus a final entry at the end
    // of glyf, so each glyph's length is the difference between neighbouring entries.
    std::vector<std::uint8_t> loca;
    for (std::uint16_t original : m_originals) {
        put_u32(loca, static_cast<std::uint32_t>(glyf.size()));
        const auto data = m_font->glyph_data(original);
        std::vector<std::uint8_t> glyph(data.begin(), data.end());
        // A negative first 16-bit field marks a composite glyph; its component records start after
        // the 10-byte glyph header.
        if (glyph.size() >= 10 && read_i16(data, 0) < 0) {
            std::size_t at = 10;
            // Each record is flags (2 bytes), glyph index (2), arguments of 2 or 4 bytes in total,
            // then an optional transform of 2, 4 or 8 bytes; flags 0x0021 skip 4 + 4 bytes and go
            // on to the next record.
            while (at + 4 <= glyph.size()) {
                const std::uint16_t flags = read_u16(data, at);
                const std::uint16_t component = read_u16(data, at + 2);
                const std::int32_t renumbered =
                    component < m_new_number.size() ? m_new_number[component] : -1;
                // Component references are rewritten to new numbers; one with no new number
                // becomes glyph 0.
                set_u16(glyph, at + 2, renumbered < 0 ? 0u : static_cast<std::uint32_t>(renumbered));
                at += 4 + ((flags & kArgsAreWords) ? 4 : 2);
                if (flags & kHaveScale)
                    at += 2;
                else if (flags & kHaveXYScale)
                    at += 4;
                else if (flags & kHaveTwoByTwo)
                    at += 8;
                if (!(flags & kMoreComponents)) break;
            }
        }
        // Each glyph is padded to a 4-byte boundary, so every loca offset stays aligned.
        glyf.insert(glyf.end(), glyph.begin(), glyph.end());
        while (glyf.size() % 4 != 0) glyf.push_back(0);
    }
    put_u32(loca, static_cast<std::uint32_t>(glyf.size()));

    // hmtx gets a full advance and left side bearing for every new glyph, matching the metrics
    // count set to n in hhea below.
    std::vector<std::uint8_t> hmtx;
    for (std::uint16_t original : m_originals) {
        put_u16(hmtx, m_font->advance(original));
        put_u16(hmtx, static_cast<std::uint16_t>(m_font->left_side_bearing(original)));
    }

    // Zeroing the adjustment before any checksum is taken means both head's directory checksum and
    // the file sum see it as 0.
    const auto head_src = m_font->table("head");
    std::vector<std::uint8_t> head(head_src.begin(), head_src.end());
    set_u32(head, 8, 0);   // checkSumAdjustment, set below
    set_u16(head, 50, 1);  // long loca offsets
    const auto hhea_src = m_font->table("hhea");
    std::vector<std::uint8_t> hhea(hhea_src.begin(), hhea_src.end());
    // hhea's metrics count and maxp's glyph count both become the subset size.
    set_u16(hhea, 34, static_cast<std::uint32_t>(n));
    const auto maxp_src = m_font->table("maxp");
    std::vector<std::uint8_t> maxp(maxp_src.begin(), maxp_src.end());
    set_u16(maxp, 4, static_cast<std::uint32_t>(n));
    // post version 3: no glyph names.
    const auto post_src = m_font->table("post");
    // Only the fixed 32-byte header is kept; a shorter source table leaves the remaining bytes
    // zero.
    std::vector<std::uint8_t> post(32, 0);
    std::copy_n(post_src.begin(), std::min<std::size_t>(32, post_src.size()), post.begin());
    set_u32(post, 0, 0x00030000);

    // Tags in ascending byte order, as the table directory requires.
    const auto os2 = m_font->table("OS/2");
    // Optional tables, copied unchanged and left out when the font lacks them.
    if (!os2.empty()) tables.push_back({"OS/2", {os2.begin(), os2.end()}});
    for (std::string_view tag : {"cvt ", "fpgm"}) {
        const auto t = m_font->table(tag);
        if (!t.empty()) tables.push_back({tag, {t.begin(), t.end()}});
    }
    tables.push_back({"glyf", std::move(glyf)});
    tables.push_back({"head", std::move(head)});
    tables.push_back({"hhea", std::move(hhea)});
    tables.push_back({"hmtx", std::move(hmtx)});
    tables.push_back({"loca", std::move(loca)});
    tables.push_back({"maxp", std::move(maxp)});
    tables.push_back({"post", std::move(post)});
    if (const auto prep = m_font->table("prep"); !prep.empty())
        tables.push_back({"prep", {prep.begin(), prep.end()}});

    // Directory search fields: entry_selector is floor(log2(count)); with 11 tables it is 3,
    // search_range is 8 × 16 = 128 and the range shift is 11 × 16 − 128 = 48.
    const auto count = static_cast<std::uint16_t>(tables.size());
    std::uint16_t entry_selector = 0;
    while ((2u << entry_selector) <= count) ++entry_selector;
    const std::uint16_t search_range = static_cast<std::uint16_t>((1u << entry_selector) * 16);

    std::vector<std::uint8_t> out;
    put_u32(out, 0x00010000);
    put_u16(out, count);
    put_u16(out, search_range);
    put_u16(out, entry_selector);
    put_u16(out, count * 16u - search_range);
    // Table data starts right after the 12-byte header and the 16-byte directory entries, and each
    // table begins on a 4-byte boundary.
    std::size_t offset = 12 + std::size_t{count} * 16;
    std::size_t head_offset = 0;
    for (const auto& t : tables) {
        for (char c : t.tag) out.push_back(static_cast<std::uint8_t>(c));
        put_u32(out, checksum(t.data));
        put_u32(out, static_cast<std::uint32_t>(offset));
        put_u32(out, static_cast<std::uint32_t>(t.data.size()));
        // Remembered so the file-wide checksum adjustment can be written into head afterwards.
        if (t.tag == "head") head_offset = offset;
        offset += (t.data.size() + 3) / 4 * 4;
    }
    for (const auto& t : tables) {
        out.insert(out.end(), t.data.begin(), t.data.end());
        while (out.size() % 4 != 0) out.push_back(0);
    }
    // The file is summed with the adjustment still 0, and the adjustment is then set so the whole
    // file sums to 0xB1B0AFBA modulo 2^32; head's directory checksum, taken with the field zeroed,
    // is left as it is.
    set_u32(out, head_offset + 8, 0xB1B0AFBAu - checksum(out));
    return out;
}

// FNV-1a over the low then high byte of each original glyph number in subset order, then the six
// lowest base-26 digits of the hash as letters; the order matters, so the same glyphs used in
// another order give another tag.
std::string FontSubset::tag() const {
    std::uint64_t hash = 1469598103934665603ull;
    for (std::uint16_t g : m_originals) {
        hash = (hash ^ (g & 0xFF)) * 1099511628211ull;
        hash = (hash ^ (g >> 8)) * 1099511628211ull;
    }
    std::string tag;
    for (int i = 0; i < 6; ++i) {
        tag.push_back(static_cast<char>('A' + hash % 26));
        hash /= 26;
    }
    return tag;
}

}  // namespace bativa::core::pdf
