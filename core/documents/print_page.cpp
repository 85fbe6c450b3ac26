/*
 * Builds a standalone HTML print page for a DocumentDefinition, with the same parts in the same
 * order as the PDF: stripe, three-column header, title, table, optional signature block and
 * footer. style_sheet depends on the orientation for page margins and table font size; the block
 * builders read the definition and the layout helpers, and every text from the definition passes
 * through escape_html before insertion. Page breaking is left to the browser: the CSS repeats the
 * table head on each printed page and keeps rows and the signature block whole, while the footer
 * is written once with a fixed page number.
 */
#include "documents/print_page.hpp"

#include "documents/document_layout.hpp"
#include "util/utf8.hpp"
#include "util/value.hpp"

namespace bativa::core {
namespace {

// Whitespace-only text counts as absent, so a field of spaces is handled like an empty one.
bool blank(const std::string& text) {
    return trim_js(text).empty();
}

// Only images carried inside the page itself may appear.
bool usable_image(const std::string& url) {
    std::string start = trim_js(url).substr(0, 11);
    for (char& c : start)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return start == "data:image/";
}

const char* align_word(pdf::Align align) {
    return align == pdf::Align::Center ? "center" : align == pdf::Align::Right ? "right" : "left";
}

const char* vertical_word(Vertical v) {
    return v == Vertical::top ? "top" : v == Vertical::bottom ? "bottom" : "middle";
}

std::string number_text(double value) {
    return js_number_text(value);
}

// For Center, top and a given density it gives "text-align:center;vertical-align:top;padding:Vpx
// Hpx", with V and H from print_padding written as JavaScript numbers.
std::string cell_style(pdf::Align h, Vertical v, Densite pad) {
    const Padding p = print_padding(pad);
    return std::string("text-align:") + align_word(h) + ";vertical-align:" + vertical_word(v) +
           ";padding:" + number_text(p.vertical) + "px " + number_text(p.horizontal) + "px";
}

// Landscape gets 10 mm page margins and an 11px table font, portrait 12 mm and 12px; the rest of
// the sheet is the same for both.
std::string style_sheet(const DocumentDefinition& d) {
    const bool landscape = d.orientation == pdf::PageOrientation::Landscape;
    std::string css;
    css += "@page{size:A4 ";
    css += landscape ? "landscape;margin:10mm}" : "portrait;margin:12mm}";
    css +=
        "\n*{box-sizing:border-box}"
        "\nbody{font-family:Inter,Arial,sans-serif;color:#111318;background:#fff;margin:0;"
        "-webkit-print-color-adjust:exact;print-color-adjust:exact}"
        "\n.bande{display:flex;height:5px;margin-bottom:10px}"
        "\n.bande .bleu{width:74%;background:#1D3F91}"
        "\n.bande .or{flex:1;background:#E8A808}"
        "\n.entete{display:grid;grid-template-columns:1fr auto 1fr;gap:14px;align-items:center;"
        "padding-bottom:12px;border-bottom:2px solid #1D3F91;margin-bottom:16px}"
        "\n.organisme{font-size:15px;font-weight:800;color:#1D3F91}"
        "\n.logo{text-align:center}"
        "\n.logo img{max-height:54px;max-width:110px;object-fit:contain;display:block}"
        "\n.mentions{text-align:right;font-size:11.5px;color:#334155;white-space:pre-line}"
        "\n.titre{text-align:center;font-size:16px;text-transform:uppercase;margin:0 0 14px}"
        "\ntable{width:100%;border-collapse:collapse;border:1pt solid #64748B;table-layout:auto;font-size:";
    css += landscape ? "11px}" : "12px}";
    // table-header-group repeats the column headers on every printed page, and break-inside:avoid
    // on rows keeps each row on one page, as the PDF does.
    css +=
        "\nthead{display:table-header-group}"
        "\ntr{break-inside:avoid;page-break-inside:avoid}"
        "\nth{background:#1D3F91;color:#fff;padding:6px 7px;border:0.75pt solid #93A8D8;"
        "overflow-wrap:anywhere;word-break:break-word}"
        "\ntd{padding:6px 7px;border:0.75pt solid #94A3B8}"
        "\ntbody tr:nth-child(even) td{background:#F8FAFC}"
        "\ntbody tr.totaux td{background:#E4E7EC;font-weight:700}"
        "\n.signature{margin:24px 0 0 auto;width:270px;text-align:center;font-size:12px;"
        "break-inside:avoid;page-break-inside:avoid}"
        "\n.fonction{font-weight:700;margin-top:4px}"
        "\n.visuels{display:flex;justify-content:center;align-items:center;gap:12px;margin:8px 0}"
        "\n.visuels .signature-image{max-height:66px;max-width:130px;object-fit:contain}"
        "\n.visuels .cachet{max-height:76px;max-width:76px;object-fit:contain}"
        "\n.importee{font-size:10px;font-style:italic;color:#64748B}"
        "\n.emplacement{font-size:11px;color:#64748B;margin:26px 0 34px}"
        "\n.signataire{font-weight:800;color:#1D3F91;margin-top:6px}"
        "\n.pied{margin-top:20px;padding-top:8px;border-top:1px solid #CBD5E1;display:flex;"
        "justify-content:space-between;font-size:10.5px;color:#5A6070}\n";
    return css;
}

// All three grid cells are always written, even an empty logo cell, so the 1fr auto 1fr grid keeps
// the name on the left and the mentions on the right.
std::string header_block(const DocumentDefinition& d) {
    const auto& s = d.structure;
    std::string html = "<header class=\"entete\"><div class=\"organisme\">" + escape_html(s.nomOrganisme) +
                       "</div><div class=\"logo\">";
    if (s.afficherLogo && usable_image(s.logoDataUrl))
        html += "<img src=\"" + escape_html(trim_js(s.logoDataUrl)) + "\" alt=\"Logo\">";
    html += "</div><div class=\"mentions\">";
    std::string mentions;
    if (!blank(s.mentionsDroite)) mentions += escape_html(s.mentionsDroite);
    // "<br>" is added only between parts already present; the date line is always written, even
    // when the date is empty.
    if (!blank(d.reference))
        mentions += (mentions.empty() ? "" : "<br>") + ("Réf. : " + escape_html(d.reference));
    mentions += (mentions.empty() ? "" : "<br>") + ("Date : " + escape_html(d.dateDocument));
    return html + mentions + "</div></header>\n";
}

std::string table_block(const DocumentDefinition& d) {
    const TableLayout table = table_layout(d);
    // A layout with no columns gives no table at all, not even an empty frame.
    if (table.columns == 0) return {};
    const int n = table.columns;
    std::string html = "<table>\n";
    // The head row appears only when there are headers; missing header or body cells up to the
    // layout's column count are written as empty cells, so every row has the same width.
    if (!d.entetes.empty()) {
        html += "<thead><tr>";
        for (int c = 0; c < n; ++c) {
            const CellSettings own = header_cell_settings(d, c);
            const std::string text =
                c < static_cast<int>(d.entetes.size()) ? d.entetes[static_cast<std::size_t>(c)] : "";
            html += "<th style=\"" +
                    cell_style(header_alignment(d, c), own.v.value_or(Vertical::middle),
                               own.pad.value_or(d.densiteTableau)) +
                    "\">" + escape_html(text) + "</th>";
        }
        html += "</tr></thead>\n";
    }
    html += "<tbody>\n";
    for (std::size_t r = 0; r < d.lignes.size(); ++r) {
        html += "<tr>";
        for (int c = 0; c < n; ++c) {
            const auto& cells = d.lignes[r];
            // Per-cell settings win; otherwise vertical alignment is middle and padding follows
            // the table density.
            const CellSettings own = body_cell_settings(d, static_cast<int>(r), c);
            const std::string text =
                c < static_cast<int>(cells.size()) ? cells[static_cast<std::size_t>(c)].text : "";
            html += "<td style=\"" +
                    cell_style(body_alignment(d, static_cast<int>(r), c), own.v.value_or(Vertical::middle),
                               own.pad.value_or(d.densiteTableau)) +
                    "\">" + escape_html(text) + "</td>";
        }
        html += "</tr>\n";
    }
    if (!d.ligneTotaux.empty()) {
        html += "<tr class=\"totaux\">";
        for (int c = 0; c < n; ++c) {
            const std::string text = c < static_cast<int>(d.ligneTotaux.size())
                                         ? d.ligneTotaux[static_cast<std::size_t>(c)].text
                                         : "";
            // The totals row ignores per-cell settings: column alignment, middle and table density
            // only.
            html += "<td style=\"" + cell_style(column_alignment(d, c), Vertical::middle, d.densiteTableau) +
                    "\">" + escape_html(text) + "</td>";
        }
        html += "</tr>\n";
    }
    return html + "</tbody>\n</table>\n";
}

// A blank city gives "________" and a blank function gives "Le Responsable", so the place line and
// function line are always present.
std::string signature_block(const DocumentDefinition& d) {
    const auto& s = d.structure;
    std::string html = "<div class=\"signature\"><div class=\"lieu\">Fait à " +
                       escape_html(blank(s.villeSignature) ? "________" : s.villeSignature) + ", le " +
                       escape_html(d.dateDocument) + "</div><div class=\"fonction\">" +
                       escape_html(blank(s.signataireFonction) ? "Le Responsable" : s.signataireFonction) +
                       "</div>";
    // Each image needs both its flag and a data:image/ URL; decoding is left to the browser, so an
    // unreadable data:image/ URL is still written here.
    const bool signature = s.apposerSignature && usable_image(s.signatureDataUrl);
    const bool stamp = s.apposerCachet && usable_image(s.cachetDataUrl);
    if (signature || stamp) {
        html += "<div class=\"visuels\">";
        if (signature)
            html += "<img class=\"signature-image\" src=\"" + escape_html(trim_js(s.signatureDataUrl)) +
                    "\" alt=\"Signature\">";
        if (stamp)
            html +=
                "<img class=\"cachet\" src=\"" + escape_html(trim_js(s.cachetDataUrl)) + "\" alt=\"Cachet\">";
        html += "</div><div class=\"importee\">Signature importée</div>";
    } else {
        html += "<div class=\"emplacement\">Signature et cachet</div>";
    }
    // Title then name, joined by a space only when both exist; "M." and "Jean Mabiala" give "M.
    // Jean Mabiala", and when both are blank no signatory line is written.
    std::string signatory = trim_js(s.signataireTitre);
    if (!blank(s.signataireNom)) signatory += (signatory.empty() ? "" : " ") + trim_js(s.signataireNom);
    if (!signatory.empty()) html += "<div class=\"signataire\">" + escape_html(signatory) + "</div>";
    return html + "</div>\n";
}

}  // namespace

// Works code point by code point: decode_utf8 splits the text and append_utf8 writes each point
// back, replacing only &, <, > and double quote; single quotes pass unchanged, so attributes built
// with it use double quotes.
std::string escape_html(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t cp : decode_utf8(text)) {
        switch (cp) {
            case U'&':
                out += "&amp;";
                break;
            case U'<':
                out += "&lt;";
                break;
            case U'>':
                out += "&gt;";
                break;
            case U'"':
                out += "&quot;";
                break;
            default:
                append_utf8(out, cp);
        }
    }
    return out;
}

std::string render_print_page(const DocumentDefinition& d) {
    // The title is escaped twice, once for the window title and once for the visible heading.
    std::string html = "<!DOCTYPE html>\n<html lang=\"fr\">\n<head>\n<meta charset=\"utf-8\">\n<title>" +
                       escape_html(d.titre) + "</title>\n<style>\n" + style_sheet(d) +
                       "</style>\n</head>\n<body>\n";
    html += "<div class=\"bande\"><div class=\"bleu\"></div><div class=\"or\"></div></div>\n";
    html += header_block(d);
    html += "<h1 class=\"titre\">" + escape_html(d.titre) + "</h1>\n";
    html += table_block(d);
    if (d.signable) html += signature_block(d);
    // The footer's page number is fixed text; the first span stays empty so space-between pushes
    // the format and page text to the right.
    html += "<footer class=\"pied\"><span></span><span>" + format_name(d.orientation) +
            " · Page 1 / 1</span></footer>\n</body>\n</html>\n";
    return html;
}

// The page's raw definition goes through document_definition_from_json first, so both overloads
// give the same HTML for the same data.
std::string render_print_page(const Json& definition) {
    return render_print_page(document_definition_from_json(definition));
}

}  // namespace bativa::core
