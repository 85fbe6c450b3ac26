/*
 * Builds a PDF file in memory: drawing calls append operators to the current page's content
 * string, taking y from the page's top edge and turning it into PDF's bottom-up coordinates. Text
 * is shaped by TextMeasure, and each glyph is written as its number in a FontSubset created on
 * that font's first use, so only used glyphs are embedded. finish() first numbers all objects,
 * then writes the catalogue, page tree, information dictionary and one shared resource dictionary.
 * It follows with each used font (a Type0 font with its subset file and ToUnicode map), the
 * images, the pages and the cross-reference table.
 */
#include "pdf/pdf_document.hpp"

#include <cmath>
#include <optional>

#include "pdf/deflate.hpp"
#include "pdf/font_subset.hpp"
#include "util/utf8.hpp"

namespace bativa::core::pdf {
namespace {

// Base font names indexed by font slot, the same number used in the /F resource names: the faces,
// then the fallback font.
constexpr const char* kFontNames[kFontCount] = {"Roboto-Regular", "Roboto-Medium", "Roboto-Italic",
                                                "Roboto-MediumItalic", "DejaVuSans"};

// Four uppercase hex digits of the low 16 bits; 0x1A3 gives 01A3.
void append_hex16(std::string& out, std::uint32_t value) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    for (int shift = 12; shift >= 0; shift -= 4) out.push_back(kDigits[(value >> shift) & 15]);
}

// Channels 0–255 become 0–1 operands; `op` is rg for filling or RG for stroking.
void append_color(std::string& out, Rgb c, const char* op) {
    append_pdf_number(out, c.r / 255.0);
    out.push_back(' ');
    append_pdf_number(out, c.g / 255.0);
    out.push_back(' ');
    append_pdf_number(out, c.b / 255.0);
    out.push_back(' ');
    out += op;
    out.push_back('\n');
}

// UTF-16BE hexadecimal text string with its byte order mark.
std::string pdf_text_string(std::string_view utf8) {
    // Code points above U+FFFF become surrogate pairs: U+1F600 gives D83D DE00.
    std::string out = "<FEFF";
    for (char32_t cp : decode_utf8(utf8)) {
        if (cp >= 0x10000) {
            const char32_t v = cp - 0x10000;
            append_hex16(out, 0xD800 + (v >> 10));
            append_hex16(out, 0xDC00 + (v & 0x3FF));
        } else {
            append_hex16(out, cp);
        }
    }
    out.push_back('>');
    return out;
}

// Writes numbered objects and remembers where each starts.
class ObjectWriter {
public:
    // Offset slots are indexed by object number, slot 0 being the free entry of the
    // cross-reference table; the second header line is a comment of bytes above 127 that marks the
    // file as binary.
    explicit ObjectWriter(std::size_t object_count) : m_offsets(object_count + 1, 0) {
        append("%PDF-1.7\n%\xE2\xE3\xCF\xD3\n");
    }

    void object(int number, std::string_view body) {
        begin(number);
        append(body);
        append("\nendobj\n");
    }

    // A stream object; `dictionary` holds the entries besides /Length (and /Filter when compressed).
    void stream(int number, std::string dictionary, std::span<const std::uint8_t> data, bool compress) {
        // When compressing, `data` is repointed at the packed bytes, so /Length gives the size
        // actually stored.
        std::vector<std::uint8_t> packed;
        if (compress) {
            packed = zlib_compress(data);
            data = packed;
            dictionary += " /Filter /FlateDecode";
        }
        begin(number);
        append("<< ");
        append(dictionary);
        append(" /Length ");
        append(std::to_string(data.size()));
        append(" >>\nstream\n");
        m_out.insert(m_out.end(), data.begin(), data.end());
        append("\nendstream\nendobj\n");
    }

    // Each cross-reference entry is exactly 20 bytes: a 10-digit zero-padded offset, a space, the
    // generation, a space, the type n and a two-character line end.
    std::vector<std::uint8_t> close(int root, int info) {
        // startxref must give the byte offset where the xref keyword begins.
        const std::size_t xref = m_out.size();
        const std::size_t size = m_offsets.size();
        append("xref\n0 " + std::to_string(size) + "\n0000000000 65535 f \n");
        for (std::size_t i = 1; i < size; ++i) {
            std::string offset = std::to_string(m_offsets[i]);
            append(std::string(10 - std::min<std::size_t>(10, offset.size()), '0') + offset + " 00000 n \n");
        }
        append("trailer\n<< /Size " + std::to_string(size) + " /Root " + std::to_string(root) +
               " 0 R /Info " + std::to_string(info) + " 0 R >>\nstartxref\n" + std::to_string(xref) +
               "\n%%EOF\n");
        return std::move(m_out);
    }

private:
    void begin(int number) {
        m_offsets[static_cast<std::size_t>(number)] = m_out.size();
        append(std::to_string(number) + " 0 obj\n");
    }

    void append(std::string_view text) { m_out.insert(m_out.end(), text.begin(), text.end()); }

    std::vector<std::size_t> m_offsets;
    std::vector<std::uint8_t> m_out;
};

std::span<const std::uint8_t> bytes_of(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// Maps each subset glyph number that has recorded text to its character, as CID to UTF-16 hex;
// numbers with text 0 (glyph 0 and glyphs used only as components) get no entry.
std::string to_unicode_cmap(const FontSubset& subset) {
    std::vector<std::pair<std::size_t, char32_t>> entries;
    const auto& texts = subset.texts();
    for (std::size_t i = 0; i < texts.size(); ++i)
        if (texts[i] != 0) entries.emplace_back(i, texts[i]);
    std::string out =
        "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
        "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
        "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
        "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    // A bfchar block holds at most 100 entries, so 250 entries are written as blocks of 100, 100
    // and 50.
    for (std::size_t start = 0; start < entries.size(); start += 100) {
        const std::size_t end = std::min(entries.size(), start + 100);
        out += std::to_string(end - start) + " beginbfchar\n";
        for (std::size_t i = start; i < end; ++i) {
            out.push_back('<');
            append_hex16(out, static_cast<std::uint32_t>(entries[i].first));
            out += "> <";
            const char32_t cp = entries[i].second;
            if (cp >= 0x10000) {
                append_hex16(out, 0xD800 + ((cp - 0x10000) >> 10));
                append_hex16(out, 0xDC00 + ((cp - 0x10000) & 0x3FF));
            } else {
                append_hex16(out, cp);
            }
            out += ">\n";
        }
        out += "endbfchar\n";
    }
    out += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    return out;
}

}  // namespace

// Rounds to three decimals and trims trailing zeros; NaN and infinities become 0. 12.05 scales to
// 12050 and prints as 12.05, and -0.0004 rounds to 0 and prints as 0 without a sign.
void append_pdf_number(std::string& out, double value) {
    if (!std::isfinite(value)) value = 0;
    long long scaled = std::llround(value * 1000);
    if (scaled < 0) {
        out.push_back('-');
        scaled = -scaled;
    }
    out += std::to_string(scaled / 1000);
    long long fraction = scaled % 1000;
    if (fraction == 0) return;
    // fraction is 1–999 here, split into three digits before trailing zeros are cut: 50 gives 050,
    // then 05.
    char digits[4] = {static_cast<char>('0' + fraction / 100), static_cast<char>('0' + fraction / 10 % 10),
                      static_cast<char>('0' + fraction % 10), 0};
    int length = 3;
    while (digits[length - 1] == '0') --length;
    out.push_back('.');
    out.append(digits, static_cast<std::size_t>(length));
}

// pages holds one content string per page, and current selects the page that drawing goes to;
// subsets has one slot per face plus the fallback font, each empty until that font draws text.
struct PdfDocument::Impl {
    PageOrientation orientation;
    double width;
    double height;
    TextMeasure fonts;
    std::vector<std::string> pages;
    int current = 0;
    std::array<std::optional<FontSubset>, kFontCount> subsets;  // the faces, then the fallback font
    std::vector<PdfImage> images;
    std::string title;

    explicit Impl(PageOrientation o)
        : orientation(o),
          width(o == PageOrientation::Portrait ? kA4ShortSide : kA4LongSide),
          height(o == PageOrientation::Portrait ? kA4LongSide : kA4ShortSide) {}

    std::string& content() { return pages[static_cast<std::size_t>(current)]; }

    // The font of slot `f` (a face, or kFallbackFont).
    const TrueTypeFont& font(int f) const {
        return f == kFallbackFont ? fonts.fallback() : fonts.font(static_cast<FontFace>(f));
    }

    // The subset of slot `f`, made at its first use.
    FontSubset& subset(int f) {
        // A slot still empty when finish() runs is not embedded.
        if (!subsets[f]) subsets[f].emplace(font(f));
        return *subsets[f];
    }
};

PdfDocument::PdfDocument(PageOrientation orientation) : m(std::make_unique<Impl>(orientation)) {
    // A document starts with one empty page, current index 0.
    m->pages.emplace_back();
}
PdfDocument::~PdfDocument() = default;
PdfDocument::PdfDocument(PdfDocument&&) noexcept = default;
PdfDocument& PdfDocument::operator=(PdfDocument&&) noexcept = default;

double PdfDocument::page_width() const {
    return m->width;
}
double PdfDocument::page_height() const {
    return m->height;
}
const TextMeasure& PdfDocument::fonts() const {
    return m->fonts;
}

void PdfDocument::add_page() {
    m->pages.emplace_back();
    // The new page becomes current even when an earlier page was selected.
    m->current = static_cast<int>(m->pages.size()) - 1;
}

int PdfDocument::page_count() const {
    return static_cast<int>(m->pages.size());
}
int PdfDocument::current_page() const {
    return m->current;
}

void PdfDocument::select_page(int index) {
    // Out-of-range indexes are ignored.
    if (index >= 0 && index < page_count()) m->current = index;
}

void PdfDocument::fill_rect(double x, double y, double width, double height, Rgb color) {
    // Written as !(w > 0) so NaN sizes are skipped along with zero and negative ones.
    if (!(width > 0) || !(height > 0)) return;
    std::string& out = m->content();
    append_color(out, color, "rg");
    append_pdf_number(out, x);
    out.push_back(' ');
    // PDF's y grows upward from the bottom edge, so a rectangle whose top is y points below the
    // top of a page H high has its lower edge at H − y − height.
    append_pdf_number(out, m->height - y - height);
    out.push_back(' ');
    append_pdf_number(out, width);
    out.push_back(' ');
    append_pdf_number(out, height);
    out += " re f\n";
}

void PdfDocument::line(double x1, double y1, double x2, double y2, double width, Rgb color) {
    if (!(width > 0)) return;
    std::string& out = m->content();
    append_color(out, color, "RG");
    append_pdf_number(out, width);
    out += " w ";
    append_pdf_number(out, x1);
    out.push_back(' ');
    // Only y is flipped; x is the same in both systems.
    append_pdf_number(out, m->height - y1);
    out += " m ";
    append_pdf_number(out, x2);
    out.push_back(' ');
    append_pdf_number(out, m->height - y2);
    out += " l S\n";
}

void PdfDocument::text(double x, double baseline, std::string_view text, FontFace face, double size,
                       Rgb color) {
    const auto glyphs = m->fonts.shape(text, face);
    // Empty shaped text or a size that is not positive draws nothing.
    if (glyphs.empty() || !(size > 0)) return;
    std::string& out = m->content();
    out += "BT\n";
    append_color(out, color, "rg");
    append_pdf_number(out, x);
    out.push_back(' ');
    append_pdf_number(out, m->height - baseline);
    out += " Td\n";
    // One run per font: each Tj moves on by its own glyphs' widths.
    for (std::size_t start = 0; start < glyphs.size();) {
        // Consecutive glyphs from the same font form one run, and switching between face and
        // fallback starts a new Tf. Each glyph is written as its 4-hex-digit subset number, which
        // Identity-H uses as the CID.
        const bool fallback = glyphs[start].fallback;
        const int f = fallback ? kFallbackFont : static_cast<int>(face);
        FontSubset& subset = m->subset(f);
        // /F plus the slot number matches the names finish() puts in the shared resource
        // dictionary.
        out += "/F" + std::to_string(f) + ' ';
        append_pdf_number(out, size);
        out += " Tf <";
        std::size_t end = start;
        for (; end < glyphs.size() && glyphs[end].fallback == fallback; ++end)
            append_hex16(out, subset.use(glyphs[end].glyph, glyphs[end].code_point));
        out += "> Tj\n";
        start = end;
    }
    out += "ET\n";
}

void PdfDocument::text_in(double x, double width, double baseline, std::string_view text, FontFace face,
                          double size, Rgb color, Align align) {
    double start = x;
    if (align != Align::Left) {
        const double w = m->fonts.width(text, face, size);
        // Right and centred placement use the measured width: x 10, width 100 and text 40 wide
        // start at 70 right-aligned or at 40 centred.
        start = align == Align::Right ? x + width - w : x + (width - w) / 2;
    }
    this->text(start, baseline, text, face, size, color);
}

int PdfDocument::add_image(PdfImage image) {
    m->images.push_back(std::move(image));
    // The handle is the image's index, also used in its /Im resource name.
    return static_cast<int>(m->images.size()) - 1;
}

Size PdfDocument::image_size(int handle) const {
    if (handle < 0 || handle >= static_cast<int>(m->images.size())) return {};
    const auto& image = m->images[static_cast<std::size_t>(handle)];
    return {static_cast<double>(image.width), static_cast<double>(image.height)};
}

void PdfDocument::image(int handle, double x, double y, double width, double height) {
    if (handle < 0 || handle >= static_cast<int>(m->images.size()) || !(width > 0) || !(height > 0)) return;
    std::string& out = m->content();
    // The cm matrix scales the unit image square to width × height with its lower-left corner at
    // the flipped position; q and Q keep that transform from reaching later drawing.
    out += "q\n";
    append_pdf_number(out, width);
    out += " 0 0 ";
    append_pdf_number(out, height);
    out.push_back(' ');
    append_pdf_number(out, x);
    out.push_back(' ');
    append_pdf_number(out, m->height - y - height);
    out += " cm\n/Im" + std::to_string(handle) + " Do\nQ\n";
}

void PdfDocument::set_title(std::string_view title) {
    m->title = std::string(title);
}

std::vector<std::uint8_t> PdfDocument::finish() const {
    // Object numbers: 1 catalogue, 2 page tree, 3 information, 4 resources, then five per
    // used font (a face or the fallback font), one per image and one per soft mask, two per
    // page (page, contents).
    int next = 5;
    // Unused slots keep 0 in font_object and are skipped below.
    std::array<int, kFontCount> font_object{};
    for (int f = 0; f < kFontCount; ++f) {
        if (!m->subsets[f]) continue;
        font_object[f] = next;
        next += 5;
    }
    std::vector<int> image_object(m->images.size());
    for (std::size_t i = 0; i < image_object.size(); ++i) {
        image_object[i] = next;
        next += m->images[i].alpha.empty() ? 1 : 2;
    }
    // One font, one image with a mask and two pages give font objects 5–9, image 10, mask 11,
    // pages 12 and 14 with contents 13 and 15; next ends at 16, so the writer gets 15 objects.
    const int first_page = next;
    next += 2 * page_count();
    ObjectWriter w(static_cast<std::size_t>(next - 1));

    w.object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    std::string kids;
    // Page objects are every second number from first_page, each followed by its contents.
    for (int i = 0; i < page_count(); ++i) kids += std::to_string(first_page + 2 * i) + " 0 R ";
    w.object(2, "<< /Type /Pages /Kids [ " + kids + "] /Count " + std::to_string(page_count()) + " >>");
    std::string info = "<< /Producer (KOLVAR Bativa)";
    // The title is written as a UTF-16 text string, so characters outside ASCII keep their values.
    if (!m->title.empty()) info += " /Title " + pdf_text_string(m->title);
    w.object(3, info + " >>");

    // One resource dictionary, object 4, lists every used font and every image and is shared by
    // all pages.
    std::string resources = "<< /Font << ";
    for (int f = 0; f < kFontCount; ++f)
        if (m->subsets[f])
            resources += "/F" + std::to_string(f) + ' ' + std::to_string(font_object[f]) + " 0 R ";
    resources += ">> /XObject << ";
    for (std::size_t i = 0; i < image_object.size(); ++i)
        resources += "/Im" + std::to_string(i) + ' ' + std::to_string(image_object[i]) + " 0 R ";
    w.object(4, resources + ">> >>");

    for (int f = 0; f < kFontCount; ++f) {
        if (!m->subsets[f]) continue;
        const FontSubset& subset = *m->subsets[f];
        const TrueTypeFont& font = m->font(f);
        const int base = font_object[f];
        // The six-letter tag and a plus sign prefix the base name, as PDF does for embedded
        // subsets.
        const std::string name = subset.tag() + '+' + kFontNames[f];
        // Font units are scaled to the 1000-unit glyph space: with 2048 units per em, an advance
        // of 1024 becomes 500.
        const double scale = 1000.0 / font.units_per_em();
        w.object(base, "<< /Type /Font /Subtype /Type0 /BaseFont /" + name +
                           " /Encoding /Identity-H /DescendantFonts [" + std::to_string(base + 1) +
                           " 0 R] /ToUnicode " + std::to_string(base + 4) + " 0 R >>");
        // One run of widths starting at CID 0 in subset order, so the i-th width belongs to new
        // glyph i.
        std::string widths = "[0 [";
        for (std::uint16_t original : subset.originals()) {
            append_pdf_number(widths, font.advance(original) * scale);
            widths.push_back(' ');
        }
        widths += "]]";
        // /CIDToGIDMap /Identity fits because the embedded file numbers its glyphs exactly as the
        // CIDs written in the text.
        w.object(base + 1, "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /" + name +
                               " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >>"
                               " /FontDescriptor " +
                               std::to_string(base + 2) + " 0 R /W " + widths + " /CIDToGIDMap /Identity >>");
        const bool italic = font.italic_angle() != 0;
        const bool medium = font.weight_class() >= 500;
        // Flag 32 marks a nonsymbolic font, and 64 is added for italic.
        std::string descriptor = "<< /Type /FontDescriptor /FontName /" + name + " /Flags " +
                                 std::to_string(32 + (italic ? 64 : 0)) + " /FontBBox [";
        for (auto v : font.bounding_box()) {
            append_pdf_number(descriptor, v * scale);
            descriptor.push_back(' ');
        }
        descriptor += "] /ItalicAngle ";
        append_pdf_number(descriptor, font.italic_angle());
        descriptor += " /Ascent ";
        append_pdf_number(descriptor, font.ascender() * scale);
        descriptor += " /Descent ";
        append_pdf_number(descriptor, font.descender() * scale);
        descriptor += " /CapHeight ";
        append_pdf_number(descriptor, font.cap_height() * scale);
        descriptor += std::string(" /StemV ") + (medium ? "120" : "80") + " /FontFile2 " +
                      std::to_string(base + 3) + " 0 R >>";
        w.object(base + 2, descriptor);
        // /Length1 gives the font file's size before compression.
        const auto file = subset.build();
        w.stream(base + 3, "/Length1 " + std::to_string(file.size()), file, true);
        const std::string cmap = to_unicode_cmap(subset);
        w.stream(base + 4, "", bytes_of(cmap), true);
    }

    for (std::size_t i = 0; i < m->images.size(); ++i) {
        const PdfImage& image = m->images[i];
        const int number = image_object[i];
        const char* space = image.color == ImageColor::Gray   ? "/DeviceGray"
                            : image.color == ImageColor::Cmyk ? "/DeviceCMYK"
                                                              : "/DeviceRGB";
        std::string dict = "/Type /XObject /Subtype /Image /Width " + std::to_string(image.width) +
                           " /Height " + std::to_string(image.height) + " /ColorSpace " + space +
                           " /BitsPerComponent 8";
        if (!image.alpha.empty()) dict += " /SMask " + std::to_string(number + 1) + " 0 R";
        // JPEG data is embedded as it is under DCTDecode, while other pixel data is compressed;
        // for inverted_cmyk, the Decode array flips each of the four channels.
        if (image.jpeg) {
            dict += " /Filter /DCTDecode";
            if (image.inverted_cmyk) dict += " /Decode [1 0 1 0 1 0 1 0]";
            w.stream(number, dict, image.data, false);
        } else {
            w.stream(number, dict, image.data, true);
        }
        // The soft mask is a separate grayscale image at the next object number, which /SMask
        // above refers to.
        if (!image.alpha.empty()) {
            w.stream(number + 1,
                     "/Type /XObject /Subtype /Image /Width " + std::to_string(image.width) + " /Height " +
                         std::to_string(image.height) + " /ColorSpace /DeviceGray /BitsPerComponent 8",
                     image.alpha, true);
        }
    }

    // Every page gets the same MediaBox, the document's size.
    std::string media_box = "[0 0 ";
    append_pdf_number(media_box, m->width);
    media_box.push_back(' ');
    append_pdf_number(media_box, m->height);
    media_box.push_back(']');
    for (int i = 0; i < page_count(); ++i) {
        const int number = first_page + 2 * i;
        w.object(number, "<< /Type /Page /Parent 2 0 R /MediaBox " + media_box +
                             " /Resources 4 0 R /Contents " + std::to_string(number + 1) + " 0 R >>");
        w.stream(number + 1, "", bytes_of(m->pages[static_cast<std::size_t>(i)]), true);
    }
    // Object 1, the catalogue, is the root and object 3 is the information dictionary.
    return w.close(1, 3);
}

}  // namespace bativa::core::pdf
