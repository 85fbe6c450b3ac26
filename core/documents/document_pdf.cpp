/*
 * Renders a document definition into PDF bytes, drawing from top to bottom a two-colour stripe, a
 * three-column header (organisation, logo, mentions), a double rule, the upper-cased title, the
 * table, an optional signature block and, last, a footer on every page. DocumentPainter owns the
 * PdfDocument and a PageFlow holding the vertical cursor; each step reads m_flow.y() and advances
 * it by the height it used. Every table row is wrapped and measured into a RowBox before drawing,
 * so pagination can keep the header with the first row, move whole rows to a new page or split
 * rows taller than a page, repeating the header on each page.
 */
#include "documents/document_pdf.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

#include "documents/document_layout.hpp"
#include "documents/text_case.hpp"
#include "pdf/page_flow.hpp"
#include "pdf/pdf_document.hpp"
#include "util/value.hpp"

namespace bativa::core {
namespace {

using pdf::Align;
using pdf::FontFace;
using pdf::Rgb;
using pdf::rgb;

constexpr Rgb kAccentBlue = rgb(0x1D3F91);
constexpr Rgb kGold = rgb(0xE8A808);
constexpr Rgb kText = rgb(0x111318);
constexpr Rgb kMentions = rgb(0x334155);
constexpr Rgb kCityLine = rgb(0x475569);
constexpr Rgb kMuted = rgb(0x5A6070);
constexpr Rgb kMutedSlate = rgb(0x64748B);
constexpr Rgb kZebra = rgb(0xF8FAFC);
constexpr Rgb kTotals = rgb(0xE4E7EC);
constexpr Rgb kOuterGrid = rgb(0x64748B);
constexpr Rgb kInnerGrid = rgb(0x94A3B8);
constexpr Rgb kWhite = rgb(0xFFFFFF);

// Width of the header's middle column holding the logo; kHeaderGap separates it from the side
// columns.
constexpr double kLogoColumn = 108;
constexpr double kHeaderGap = 10;
constexpr double kSignatureWidth = 240;

bool blank(const std::string& text) {
    return trim_js(text).empty();
}

// A cell already wrapped into lines, with its alignment and extra vertical margin resolved.
struct CellBox {
    std::vector<std::string> lines;
    Align align = Align::Left;
    ExtraMargin extra;
};

// A measured table row; make_row sets height from the tallest cell's lines and extra margins plus
// both vertical paddings.
struct RowBox {
    std::vector<CellBox> cells;
    FontFace face = FontFace::Regular;
    Rgb color = kText;
    std::optional<Rgb> fill;
    double height = 0;
};

class DocumentPainter {
public:
    // The initializers rely on declaration order: m_flow reads m_layout and m_doc, and m_fonts
    // refers into m_doc, so these members must stay declared in this order.
    explicit DocumentPainter(const DocumentDefinition& definition)
        : m_def(definition),
          m_layout(page_layout(definition.orientation)),
          m_doc(definition.orientation),
          m_fonts(m_doc.fonts()),
          m_flow(m_doc, m_layout.margin, m_layout.height - m_layout.bottom_margin) {}

    // The steps share m_flow's cursor, so their order is the vertical order on the page. Footers
    // must stay last because they need the final page count.
    std::vector<std::uint8_t> paint() {
        m_doc.set_title(m_def.titre);
        stripe();
        header();
        double_rule();
        title();
        table();
        if (m_def.signable) signature();
        footers();
        return m_doc.finish();
    }

private:
    double left() const { return m_layout.margin; }
    double usable() const { return m_layout.usable_width; }

    // Handle of the image of a data URL, or -1 when there is none or it cannot be read.
    int load_image(const std::string& data_url) {
        if (blank(data_url)) return -1;
        auto image = pdf::image_from_data_url(data_url);
        if (!image) return -1;
        return m_doc.add_image(std::move(*image));
    }

    // Draws wrapped lines from `top`; returns the height used.
    double lines(const std::vector<std::string>& text, double x, double width, double top, FontFace face,
                 double size, Rgb color, Align align) {
        // Line i's baseline is top plus the ascent plus i line heights, so the returned height is
        // the line height times the line count, 0 for no lines.
        const double lh = m_fonts.line_height(face, size);
        const double ascent = m_fonts.ascent(face, size);
        for (std::size_t i = 0; i < text.size(); ++i)
            m_doc.text_in(x, width, top + ascent + lh * static_cast<double>(i), text[i], face, size, color,
                          align);
        return lh * static_cast<double>(text.size());
    }

    std::vector<std::string> wrap(const std::string& text, FontFace face, double size, double width) const {
        return m_fonts.wrap(text, face, size, width);
    }

    void stripe() {
        // Blue covers 74% of the usable width, rounded, and gold the rest: in portrait 0.74 × 539
        // = 398.86, so 399 blue and 140 gold.
        const double blue = std::round(0.74 * usable());
        m_doc.fill_rect(left(), m_flow.y(), blue, 5, kAccentBlue);
        m_doc.fill_rect(left() + blue, m_flow.y(), usable() - blue, 5, kGold);
        m_flow.advance(5 + 10);
    }

    void header() {
        // Two equal side columns share what the logo column and its two gaps leave: (539 − 108 −
        // 20) / 2 = 205.5 points in portrait.
        const double side = (usable() - kLogoColumn - 2 * kHeaderGap) / 2;
        const double top = m_flow.y();

        std::vector<std::string> organisation;
        auto add = [](std::vector<std::string>& to, const std::vector<std::string>& more) {
            to.insert(to.end(), more.begin(), more.end());
        };
        if (!blank(m_def.structure.nomOrganisme))
            add(organisation, wrap(m_def.structure.nomOrganisme, FontFace::Medium, 9.5, side));
        for (const auto& level : m_def.structure.niveaux)
            if (!blank(level)) add(organisation, wrap(level, FontFace::Medium, 9.5, side));
        const double left_height =
            organisation.empty()
                ? 0
                : lines(organisation, left(), side, top, FontFace::Medium, 9.5, kAccentBlue, Align::Left);

        double logo_height = 0;
        if (m_def.structure.afficherLogo) {
            if (const int logo = load_image(m_def.structure.logoDataUrl); logo >= 0) {
                const pdf::Size pixels = m_doc.image_size(logo);
                // The logo is scaled to at most 96 × 54 points, centred horizontally in its column
                // and top-aligned with the text columns.
                const pdf::Size fitted = pdf::fit_into(pixels.width, pixels.height, 96, 54);
                const double x = left() + side + kHeaderGap + (kLogoColumn - fitted.width) / 2;
                m_doc.image(logo, x, top, fitted.width, fitted.height);
                logo_height = fitted.height;
            }
        }

        std::vector<std::string> mentions;
        if (!blank(m_def.structure.mentionsDroite))
            add(mentions, wrap(m_def.structure.mentionsDroite, FontFace::Regular, 8.5, side));
        if (!blank(m_def.reference))
            add(mentions, wrap("Réf. : " + m_def.reference, FontFace::Regular, 8.5, side));
        // The date line is added even when dateDocument is blank, so the right column always has
        // at least one line.
        add(mentions, wrap("Date : " + m_def.dateDocument, FontFace::Regular, 8.5, side));
        const double right_x = left() + side + kLogoColumn + 2 * kHeaderGap;
        const double right_height =
            lines(mentions, right_x, side, top, FontFace::Regular, 8.5, kMentions, Align::Right);

        // The header ends 10 points below the tallest of its three columns.
        m_flow.advance(std::max({left_height, logo_height, right_height}) + 10);
    }

    void double_rule() {
        const double y = m_flow.y();
        // The 1.5-wide blue line is centred 0.75 below the cursor so its top edge sits on it; the
        // 0.8-wide gold line follows after a 3-point gap, and the advance covers both widths, the
        // gap and 14 points of space.
        m_doc.line(left(), y + 0.75, left() + usable(), y + 0.75, 1.5, kAccentBlue);
        m_doc.line(left(), y + 1.5 + 3 + 0.4, left() + usable(), y + 1.5 + 3 + 0.4, 0.8, kGold);
        m_flow.advance(1.5 + 3 + 0.8 + 14);
    }

    void title() {
        if (blank(m_def.titre)) return;
        const auto text = wrap(upper_case(m_def.titre), FontFace::Medium, 13.5, usable());
        m_flow.advance(
            lines(text, left(), usable(), m_flow.y(), FontFace::Medium, 13.5, kText, Align::Center));
        m_flow.advance(12);
    }

    // ---- table ----

    RowBox make_row(const std::vector<std::string>& texts, FontFace face, Rgb color, std::optional<Rgb> fill,
                    const std::vector<Align>& aligns, const std::vector<ExtraMargin>& extras) const {
        RowBox row;
        row.face = face;
        row.color = color;
        row.fill = fill;
        double content = 0;
        for (int c = 0; c < m_table.columns; ++c) {
            const auto i = static_cast<std::size_t>(c);
            CellBox cell;
            // Text wraps to the column width less both horizontal paddings. aligns and extras are
            // indexed per column, so callers must pass at least m_table.columns entries; missing
            // texts become empty cells.
            const double width = m_table.widths[i] - 2 * m_table.padding.horizontal;
            cell.lines = wrap(i < texts.size() ? texts[i] : std::string(), face, m_table.font_size, width);
            cell.align = aligns[i];
            cell.extra = extras[i];
            content = std::max(content, static_cast<double>(cell.lines.size()) * m_line + cell.extra.top +
                                            cell.extra.bottom);
            row.cells.push_back(std::move(cell));
        }
        // Example: 3 lines with m_line 11 and extra {0, 5} need 38, and vertical padding 4.8 makes
        // the row 38 + 9.6 = 47.6 high.
        row.height = content + 2 * m_table.padding.vertical;
        return row;
    }

    void draw_row(const RowBox& row) {
        const double top = m_flow.y();
        const double width = m_x.back() - m_x.front();
        if (row.fill) m_doc.fill_rect(m_x.front(), top, width, row.height, *row.fill);
        const double ascent = m_fonts.ascent(row.face, m_table.font_size);
        for (std::size_t c = 0; c < row.cells.size(); ++c) {
            const CellBox& cell = row.cells[c];
            const double x = m_x[c] + m_table.padding.horizontal;
            const double w = m_table.widths[c] - 2 * m_table.padding.horizontal;
            for (std::size_t k = 0; k < cell.lines.size(); ++k) {
                // The extra top margin pushes the text down inside the row; all lines use the
                // row's face, so ascent is measured once.
                const double baseline = top + m_table.padding.vertical + cell.extra.top + ascent +
                                        m_line * static_cast<double>(k);
                m_doc.text_in(x, w, baseline, cell.lines[k], row.face, m_table.font_size, row.color,
                              cell.align);
            }
        }
        m_flow.advance(row.height);
        // Row bottoms are kept so close_fragment can draw the horizontal grid lines and the frame
        // bottom.
        m_boundaries.push_back(m_flow.y());
    }

    // A fragment is the part of the table on one page; the header row, if any, is drawn first so
    // it repeats on every page.
    void start_fragment() {
        m_fragment_top = m_flow.y();
        m_boundaries.clear();
        if (m_header) draw_row(*m_header);
    }

    void close_fragment() {
        // With no row drawn since start_fragment nothing is drawn, so a second call has no effect.
        if (m_boundaries.empty()) return;
        const double top = m_fragment_top;
        const double bottom = m_boundaries.back();
        // Inner vertical lines run only between columns; the outer edges belong to the frame.
        for (std::size_t c = 1; c + 1 < m_x.size(); ++c)
            m_doc.line(m_x[c], top, m_x[c], bottom, 0.65, kInnerGrid);
        // The last boundary is the frame bottom and is skipped; the line under the header is 0.9
        // wide, the others 0.65.
        for (std::size_t i = 0; i + 1 < m_boundaries.size(); ++i) {
            const double width = (i == 0 && m_header) ? 0.9 : 0.65;
            m_doc.line(m_x.front(), m_boundaries[i], m_x.back(), m_boundaries[i], width, kInnerGrid);
        }
        const double h = 0.45;  // half the frame width, so that the frame's corners are closed
        m_doc.line(m_x.front(), top - h, m_x.front(), bottom + h, 0.9, kOuterGrid);
        m_doc.line(m_x.back(), top - h, m_x.back(), bottom + h, 0.9, kOuterGrid);
        m_doc.line(m_x.front(), top, m_x.back(), top, 0.9, kOuterGrid);
        m_doc.line(m_x.front(), bottom, m_x.back(), bottom, 0.9, kOuterGrid);
        m_boundaries.clear();
    }

    void next_page_of_table() {
        close_fragment();
        m_flow.new_page();
        start_fragment();
    }

    // A row taller than a whole page: its lines are spread over as many pages as needed.
    void split_row(const RowBox& row) {
        // next[c] is the first undrawn line of cell c; the loop ends once every cell is exhausted.
        std::vector<std::size_t> next(row.cells.size(), 0);
        auto remaining = [&] {
            for (std::size_t c = 0; c < row.cells.size(); ++c)
                if (next[c] < row.cells[c].lines.size()) return true;
            return false;
        };
        while (remaining()) {
            // Lines fitting in the room left after both paddings: room 100, padding 4.8 and m_line
            // 11 give floor(90.4 / 11) = 8.
            int capacity =
                static_cast<int>(std::floor((m_flow.room() - 2 * m_table.padding.vertical) / m_line));
            // When not one line fits and the fragment holds body rows besides the header, the
            // table moves on; otherwise a new page gains nothing, so one line is forced to keep
            // the loop progressing.
            if (capacity < 1) {
                if (m_boundaries.size() > (m_header ? 1u : 0u)) {
                    next_page_of_table();
                    continue;
                }
                capacity = 1;
            }
            RowBox piece = row;
            std::size_t tallest = 0;
            for (std::size_t c = 0; c < row.cells.size(); ++c) {
                const auto& all = row.cells[c].lines;
                const std::size_t from = std::min(next[c], all.size());
                const std::size_t to = std::min(all.size(), from + static_cast<std::size_t>(capacity));
                piece.cells[c].lines.assign(all.begin() + static_cast<long>(from),
                                            all.begin() + static_cast<long>(to));
                // Pieces drop the extra margins; their height comes only from their own lines.
                piece.cells[c].extra = {};
                next[c] = to;
                tallest = std::max(tallest, to - from);
            }
            piece.height = static_cast<double>(tallest) * m_line + 2 * m_table.padding.vertical;
            draw_row(piece);
            // A new page starts only while lines remain, so the next row continues on the same
            // page as the last piece.
            if (remaining()) next_page_of_table();
        }
    }

    void table() {
        m_table = table_layout(m_def);
        if (m_table.columns == 0) return;
        const auto n = static_cast<std::size_t>(m_table.columns);
        m_line = m_fonts.line_height(FontFace::Regular, m_table.font_size);
        // m_x holds columns + 1 edges: the left margin, then running sums of the widths.
        m_x.assign(1, left());
        for (double w : m_table.widths) m_x.push_back(m_x.back() + w);

        if (!m_def.entetes.empty()) {
            std::vector<Align> aligns;
            std::vector<ExtraMargin> extras;
            for (int c = 0; c < m_table.columns; ++c) {
                aligns.push_back(header_alignment(m_def, c));
                extras.push_back(vertical_extra_margin(header_cell_settings(m_def, c)));
            }
            // The header row exists only with entetes; tables whose columns come from the rows
            // have no repeated header.
            m_header = make_row(m_def.entetes, FontFace::Medium, kWhite, kAccentBlue, aligns, extras);
        }
        std::vector<RowBox> rows;
        for (std::size_t r = 0; r < m_def.lignes.size(); ++r) {
            std::vector<std::string> texts;
            std::vector<Align> aligns;
            std::vector<ExtraMargin> extras;
            for (std::size_t c = 0; c < n; ++c) {
                const auto& cells = m_def.lignes[r];
                texts.push_back(c < cells.size() ? cells[c].text : std::string());
                aligns.push_back(body_alignment(m_def, static_cast<int>(r), static_cast<int>(c)));
                extras.push_back(vertical_extra_margin(
                    body_cell_settings(m_def, static_cast<int>(r), static_cast<int>(c))));
            }
            const std::optional<Rgb> fill = r % 2 == 1 ? std::optional<Rgb>(kZebra) : std::nullopt;
            rows.push_back(make_row(texts, FontFace::Regular, kText, fill, aligns, extras));
        }
        if (!m_def.ligneTotaux.empty()) {
            std::vector<std::string> texts;
            std::vector<Align> aligns;
            for (std::size_t c = 0; c < n; ++c) {
                texts.push_back(c < m_def.ligneTotaux.size() ? m_def.ligneTotaux[c].text : std::string());
                aligns.push_back(column_alignment(m_def, static_cast<int>(c)));
            }
            // The totals row takes column alignments only and no extra margins.
            rows.push_back(
                make_row(texts, FontFace::Medium, kText, kTotals, aligns, std::vector<ExtraMargin>(n)));
        }

        const double header_height = m_header ? m_header->height : 0;
        const double first = rows.empty() ? 0 : rows.front().height;
        // Keeps the header with the first row: if both do not fit in the room left, the cursor is
        // not at the top and they fit a fresh page, the table starts on a new page.
        if (header_height + first > m_flow.room() && !m_flow.at_top() &&
            header_height + first <= m_flow.page_room())
            m_flow.new_page();
        start_fragment();
        for (const RowBox& row : rows) {
            // Rows are drawn where they fit, moved whole to a new page if they fit there below the
            // repeated header, and split only when a fresh page cannot hold them.
            if (row.height <= m_flow.room()) {
                draw_row(row);
                continue;
            }
            if (header_height + row.height <= m_flow.page_room()) {
                next_page_of_table();
                draw_row(row);
                continue;
            }
            split_row(row);
        }
        close_fragment();
    }

    // ---- signature block ----

    void signature() {
        const double x = left() + usable() - kSignatureWidth;
        const auto& s = m_def.structure;
        // Blank values get placeholders: underscores for the city and "Le Responsable" for the
        // function.
        const std::string city = blank(s.villeSignature) ? "________" : s.villeSignature;
        const auto place =
            wrap("Fait à " + city + ", le " + m_def.dateDocument, FontFace::Regular, 8.5, kSignatureWidth);
        const auto function = wrap(blank(s.signataireFonction) ? "Le Responsable" : s.signataireFonction,
                                   FontFace::Medium, 10, kSignatureWidth);
        // Each image is drawn only when its flag is set and its data URL loads; the signature fits
        // 105 × 64 and the stamp 72 × 72.
        const int signature = s.apposerSignature ? load_image(s.signatureDataUrl) : -1;
        const int stamp = s.apposerCachet ? load_image(s.cachetDataUrl) : -1;
        pdf::Size signature_size;
        pdf::Size stamp_size;
        if (signature >= 0) {
            const pdf::Size px = m_doc.image_size(signature);
            signature_size = pdf::fit_into(px.width, px.height, 105, 64);
        }
        if (stamp >= 0) {
            const pdf::Size px = m_doc.image_size(stamp);
            stamp_size = pdf::fit_into(px.width, px.height, 72, 72);
        }
        const bool images = signature >= 0 || stamp >= 0;
        std::string signatory = trim_js(s.signataireTitre);
        // The printed name joins the trimmed title and name with one space, dropping whichever is
        // blank.
        if (!blank(s.signataireNom)) signatory += (signatory.empty() ? "" : " ") + trim_js(s.signataireNom);
        const auto name = blank(signatory) ? std::vector<std::string>{}
                                           : wrap(signatory, FontFace::Medium, 10, kSignatureWidth);

        auto lh = [&](FontFace face, double size) { return m_fonts.line_height(face, size); };
        const double images_height = std::max(signature_size.height, stamp_size.height);
        // This height mirrors the drawing steps below; spacing changed there must be changed here
        // too, or the block may run past the page.
        double height = static_cast<double>(place.size()) * lh(FontFace::Regular, 8.5) + 5 +
                        static_cast<double>(function.size()) * lh(FontFace::Medium, 10) + 8;
        height +=
            images ? 2 + images_height + 6 + lh(FontFace::Italic, 7) + 4 : 18 + lh(FontFace::Regular, 8) + 32;
        height += static_cast<double>(name.size()) * lh(FontFace::Medium, 10);

        // With enough room the block follows after 22 points; otherwise it starts a new page
        // without the gap. It is drawn in one piece either way.
        if (22 + height <= m_flow.room())
            m_flow.advance(22);
        else
            m_flow.new_page();

        double y = m_flow.y();
        y += lines(place, x, kSignatureWidth, y, FontFace::Regular, 8.5, kCityLine, Align::Center) + 5;
        y += lines(function, x, kSignatureWidth, y, FontFace::Medium, 10, kText, Align::Center) + 8;
        if (images) {
            y += 2;
            const double gap = signature >= 0 && stamp >= 0 ? 8 : 0;
            // Images are centred as a pair, with an 8-point gap only when both are present.
            double image_x = x + (kSignatureWidth - signature_size.width - gap - stamp_size.width) / 2;
            if (signature >= 0) {
                m_doc.image(signature, image_x, y, signature_size.width, signature_size.height);
                image_x += signature_size.width + gap;
            }
            if (stamp >= 0) m_doc.image(stamp, image_x, y, stamp_size.width, stamp_size.height);
            y += images_height + 6;
            y += lines({"Signature importée"}, x, kSignatureWidth, y, FontFace::Italic, 7, kMutedSlate,
                       Align::Center) +
                 4;
        } else {
            // Without images, blank space is left above and below the "Signature et cachet"
            // caption.
            y += 18;
            y += lines({"Signature et cachet"}, x, kSignatureWidth, y, FontFace::Regular, 8, kMuted,
                       Align::Center) +
                 32;
        }
        y += lines(name, x, kSignatureWidth, y, FontFace::Medium, 10, kAccentBlue, Align::Center);
        m_flow.move_to(y);
    }

    void footers() {
        const int pages = m_doc.page_count();
        const std::string format = format_name(m_def.orientation);
        // The footer baseline sits 8 points below the bottom margin, plus the ascent of 7.5-point
        // text.
        const double baseline =
            m_layout.height - m_layout.bottom_margin + 8 + m_fonts.ascent(FontFace::Regular, 7.5);
        for (int page = 0; page < pages; ++page) {
            m_doc.select_page(page);
            // Example: "A4 Portrait · Page 2 sur 3", right-aligned between the page margins.
            const std::string text =
                format + " · Page " + std::to_string(page + 1) + " sur " + std::to_string(pages);
            m_doc.text_in(m_layout.margin, m_layout.width - 2 * m_layout.margin, baseline, text,
                          FontFace::Regular, 7.5, kMuted, Align::Right);
        }
    }

    const DocumentDefinition& m_def;
    PageLayout m_layout;
    pdf::PdfDocument m_doc;
    const pdf::TextMeasure& m_fonts;
    pdf::PageFlow m_flow;

    TableLayout m_table;
    // Line height of the table font measured with the regular face, used for every row including
    // medium ones.
    double m_line = 0;
    std::vector<double> m_x;
    std::optional<RowBox> m_header;
    double m_fragment_top = 0;
    // Bottom of each row drawn in the current fragment, in drawing order.
    std::vector<double> m_boundaries;
};

}  // namespace

std::vector<std::uint8_t> render_document_pdf(const DocumentDefinition& definition) {
    return DocumentPainter(definition).paint();
}

// Converts the JSON with document_definition_from_json, then renders the result.
std::vector<std::uint8_t> render_document_pdf(const Json& definition) {
    return render_document_pdf(document_definition_from_json(definition));
}

}  // namespace bativa::core
