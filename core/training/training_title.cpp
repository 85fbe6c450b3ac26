/*
 * Turns stored quiz results into the facts of a module certificate or of the training diploma. It
 * exposes those facts as a JSON view for the preview, reads such a view back, and paints the
 * one-page PDF. title_view writes the facts under keys that facts_from_view reads, so the two must
 * stay in step for the round trip. TitlePainter draws from top to bottom, each section moving m_y
 * down, so paint() must call the sections in their order.
 */
#include "training/training_title.hpp"

#include <algorithm>

#include "catalogue/catalogue.hpp"
#include "pdf/pdf_document.hpp"
#include "training/quiz.hpp"
#include "training/training_progress.hpp"
#include "util/value.hpp"

namespace bativa::core {
namespace {

// The maker of the training titles: its brand word, contact line and signatory, all
// taken from the product (no person is named).
constexpr const char* kBrand = "KOLVAR";
constexpr const char* kSignatoryTitle = "Service formation et assistance";
constexpr const char* kSignatoryName = "Équipe pédagogique KOLVAR";
constexpr const char* kCity = "Brazzaville";

// Built on each call from support_telephone(); the preview's contact field and the PDF header and
// footer all use it.
std::string contact_line() { return "Assistance WhatsApp : " + std::string(support_telephone()); }

// An absent key gives an empty string, otherwise value_text of the stored value. Callers reach it
// only with objects: certificate_facts checks the row first, and facts_from_view checks the view
// first.
std::string text_of(const Json& object, const char* key) {
    const auto found = object.find(key);
    return found == object.end() ? std::string() : value_text(*found);
}

// Every text chooser below branches on this: anything that is not a certificate is treated as the
// diploma.
bool certificate(const TitleFacts& facts) { return facts.kind == TitleKind::Certificate; }

// A catalogue lookup on each use; the facts carry only the id.
std::string module_name(const TitleFacts& facts) { return module_by_id(facts.module_id).nom; }

// Name and version for the PDF's product row and the diploma sentence, e.g. "{nom} (v{version})".
std::string product_with_version() {
    const ProductConfiguration& product = product_configuration();
    return product.nom + " (v" + product.version + ")";
}

// The shorter wording of the preview. pdf_sentence is the longer PDF wording, which adds the pass
// mark for a certificate and the version for the diploma.
std::string preview_sentence(const TitleFacts& facts) {
    const std::string opening = std::string(kBrand) + " certifie que " + facts.learner;
    if (certificate(facts))
        return opening + " a réussi le module « " + module_name(facts) + " » de " + product_configuration().nom +
               " avec la note vérifiée de " + js_number_text(facts.note) + "/20.";
    return opening + " a réussi l'intégralité des 5 modules de formation à l'utilisation de " +
           product_configuration().nom + ".";
}

std::string pdf_sentence(const TitleFacts& facts) {
    const std::string opening = std::string(kBrand) + " certifie que " + facts.learner;
    if (certificate(facts))
        return opening + " a réussi avec succès le module « " + module_name(facts) +
               " » de la formation officielle à l'utilisation de " + product_configuration().nom +
               ", avec la note vérifiée de " + js_number_text(facts.note) + "/20 (seuil requis : " +
               std::to_string(kPassMark) + "/20).";
    return opening +
           " a complété et réussi avec succès l'ensemble des 5 modules de la formation officielle à l'utilisation "
           "de l'application métier " +
           product_with_version() + ".";
}

// The same heading serves the preview, the PDF body and the PDF document title.
std::string heading(const TitleFacts& facts) {
    return certificate(facts) ? "CERTIFICAT OFFICIEL DE RÉUSSITE DE MODULE"
                              : "DIPLÔME OFFICIEL KOLVAR DE FIN DE FORMATION";
}

}  // namespace

pdf::Result<TitleFacts> certificate_facts(const std::string& learner, const std::string& module_id,
                                          const Json& result) {
    // A pass needs a note of at least kPassMark and a non-empty reference, so a row at 12 is
    // refused. The dates and reference are copied from the row, which keeps those of the first
    // pass.
    const bool passed = result.is_object() && result.contains("note") && number_or_zero(result["note"]) >= kPassMark;
    if (!passed || text_of(result, "reference").empty())
        return pdf::Failure{"Certificat indisponible : ce module n'est pas encore réussi."};
    TitleFacts facts;
    facts.kind = TitleKind::Certificate;
    facts.learner = learner;
    // The id is taken back from the catalogue entry that module_by_id returns.
    facts.module_id = module_by_id(module_id).id;
    facts.note = number_or_zero(result["note"]);
    facts.passed_on = text_of(result, "date_reussite");
    facts.issued_on = text_of(result, "date_delivrance");
    facts.reference = text_of(result, "reference");
    return facts;
}

pdf::Result<TitleFacts> diploma_facts(const std::string& learner, const Json& results, const std::string& today,
                                      std::int64_t epoch_ms) {
    // Every catalogue module needs a passing row of this learner; rows of other learners never
    // count.
    const auto passed = [&](const ModuleDefinition& module) {
        const Json row = learner_result(learner, module.id, results);
        return row.is_object() && row.contains("note") && number_or_zero(row["note"]) >= kPassMark;
    };
    if (!std::all_of(catalogue().begin(), catalogue().end(), passed))
        return pdf::Failure{"Diplôme indisponible : les 5 modules doivent être réussis."};
    TitleFacts facts;
    facts.kind = TitleKind::Diploma;
    facts.learner = learner;
    facts.passed_on = today;
    facts.issued_on = today;
    // Unlike the certificate, the diploma is dated `today` and gets a reference made on each call.
    // Milliseconds of 1765700008123 end it in "-8123".
    facts.reference = "DIPL-" + product_configuration().prefixe_court + "-" + last_four_digits(epoch_ms);
    return facts;
}

// facts_from_view reads back genre, apprenant, module, note, dateReussite, dateDelivrance and
// reference. The other entries are texts derived from those facts for the preview and are not read
// back.
Json title_view(const TitleFacts& facts) {
    Json view = Json::object();
    view["genre"] = certificate(facts) ? "certificat" : "diplome";
    view["apprenant"] = facts.learner;
    view["module"] = facts.module_id;
    view["note"] = json_number(facts.note);
    view["dateReussite"] = facts.passed_on;
    view["dateDelivrance"] = facts.issued_on;
    view["reference"] = facts.reference;
    view["titreDialogue"] = certificate(facts) ? "Certificat de réussite KOLVAR" : "Diplôme officiel KOLVAR";
    view["marque"] = kBrand;
    view["contact"] = contact_line();
    // The same three lines that the PDF header draws on its right.
    view["lignesEntete"] = Json::array({"Réf. : " + facts.reference, "Réussite : " + facts.passed_on,
                                        "Délivré le : " + facts.issued_on});
    view["intitule"] = heading(facts);
    view["phrase"] = preview_sentence(facts);
    view["faitA"] = std::string("Fait à ") + kCity + ", le " + facts.issued_on;
    view["pour"] = std::string("POUR ") + kBrand;
    view["signataireTitre"] = kSignatoryTitle;
    view["signataireNom"] = kSignatoryName;
    // The file name joins kind, brand and reference: "Certificat-" or "Diplome-", then brand, "-",
    // reference and ".pdf".
    view["nomFichier"] =
        std::string(certificate(facts) ? "Certificat-" : "Diplome-") + kBrand + "-" + facts.reference + ".pdf";
    return view;
}

// Every refusal gives the same message. The module is resolved only for a certificate; a diploma
// keeps an empty id. A missing note reads as 0. Learner and reference must be non-empty, so a view
// with only genre and apprenant is refused.
pdf::Result<TitleFacts> facts_from_view(const Json& view) {
    if (!view.is_object()) return pdf::Failure{"Titre de formation manquant."};
    TitleFacts facts;
    const std::string kind = text_of(view, "genre");
    if (kind != "certificat" && kind != "diplome") return pdf::Failure{"Titre de formation manquant."};
    facts.kind = kind == "certificat" ? TitleKind::Certificate : TitleKind::Diploma;
    facts.learner = text_of(view, "apprenant");
    facts.module_id = certificate(facts) ? module_by_id(text_of(view, "module")).id : std::string();
    facts.note = view.contains("note") ? number_or_zero(view["note"]) : 0;
    facts.passed_on = text_of(view, "dateReussite");
    facts.issued_on = text_of(view, "dateDelivrance");
    facts.reference = text_of(view, "reference");
    if (facts.learner.empty() || facts.reference.empty()) return pdf::Failure{"Titre de formation manquant."};
    return facts;
}

// ---------------------------------------------------------------- PDF

namespace {

using pdf::Align;
using pdf::FontFace;
using pdf::Rgb;
using pdf::rgb;

constexpr Rgb kBlue = rgb(0x1D3F91);
constexpr Rgb kGold = rgb(0xE8A808);
constexpr Rgb kText = rgb(0x111318);
constexpr Rgb kMuted = rgb(0x475569);
constexpr Rgb kGrid = rgb(0x94A3B8);
constexpr Rgb kLabelFill = rgb(0xF1F5F9);

// Page margins in points; most horizontal layout uses width(), the page width less the left and
// right margins.
constexpr double kLeft = 36;
constexpr double kTop = 32;
constexpr double kRight = 36;
constexpr double kBottom = 40;

// Paints one page from top to bottom. m_y is the top of the next free space, and each section
// draws from it and then moves it down. It keeps a reference to the facts, so they must outlive
// the painter, as they do inside render_title_pdf.
class TitlePainter {
public:
    // m_fonts is taken from m_doc, so the member order, with m_doc declared before m_fonts, must
    // stay as it is.
    explicit TitlePainter(const TitleFacts& facts)
        : m_facts(facts), m_doc(pdf::PageOrientation::Portrait), m_fonts(m_doc.fonts()) {}

    // The order matters because each section starts where the previous one left m_y. finish()
    // returns the bytes of the file.
    std::vector<std::uint8_t> paint() {
        m_doc.set_title(heading(m_facts) + " — " + m_facts.learner);
        bands();
        header();
        rules();
        // The trailing numbers are the space left after each block; the sentence is also inset by
        // 40 points on each side.
        centred(heading(m_facts), FontFace::Medium, 17, kBlue, 16);
        centred("Décerné à", FontFace::Regular, 11, kMuted, 4);
        centred(m_facts.learner, FontFace::Medium, 20, kText, 14);
        centred(pdf_sentence(m_facts), FontFace::Regular, 11.5, kText, 22, 40);
        table();
        signature();
        footer();
        return m_doc.finish();
    }

private:
    double width() const { return m_doc.page_width() - kLeft - kRight; }

    // Wrapped lines from the current position; returns their height.
    double lines(const std::string& text, double x, double w, FontFace face, double size, Rgb color, Align align,
                 double top) {
        // Each baseline is `top` plus the ascent plus i line heights, so `top` is the top of the
        // first line's box. Three wrapped lines return 3 × lh.
        const auto wrapped = m_fonts.wrap(text, face, size, w);
        const double lh = m_fonts.line_height(face, size);
        const double ascent = m_fonts.ascent(face, size);
        for (std::size_t i = 0; i < wrapped.size(); ++i)
            m_doc.text_in(x, w, top + ascent + lh * static_cast<double>(i), wrapped[i], face, size, color, align);
        return lh * static_cast<double>(wrapped.size());
    }

    // Centres the text across the content width less `inset` on each side, then moves m_y past its
    // height plus `after`.
    void centred(const std::string& text, FontFace face, double size, Rgb color, double after, double inset = 0) {
        m_y += lines(text, kLeft + inset, width() - 2 * inset, face, size, color, Align::Center, m_y) + after;
    }

    // Two colour bars side by side across the top margin, 8 points tall; the content starts 14
    // points below them.
    void bands() {
        m_doc.fill_rect(kLeft, kTop, 390, 8, kBlue);
        m_doc.fill_rect(kLeft + 390, kTop, 133, 8, kGold);
        m_y = kTop + 8 + 14;
    }

    // Brand and contact on the left, the maker's emblem in the middle, the reference and
    // dates on the right.
    void header() {
        constexpr double logo_w = 120;
        constexpr double logo_h = 60;
        // The two text columns share what remains after the 120-point logo slot and a 12-point gap
        // on each side of it.
        const double side = (width() - logo_w - 24) / 2;
        const double top = m_y;
        double left = lines(kBrand, kLeft, side, FontFace::Medium, 16, kBlue, Align::Left, top);
        // `left` adds up the brand lines, a 2-point gap and the contact lines; the contact starts
        // just under the brand.
        left += 2 + lines(contact_line(), kLeft, side, FontFace::Regular, 9, kMuted, Align::Left, top + left + 2);

        // The maker's logo: a course of concrete blocks on a gold tile, 60 points square.
        const double emblem_x = kLeft + side + 12 + (logo_w - logo_h) / 2;
        // The emblem is drawn on a 48-unit grid scaled to the 60-point tile, so a block 15 units
        // wide becomes 18.75 points.
        const double unit = logo_h / 48;
        m_doc.fill_rect(emblem_x, top, logo_h, logo_h, kGold);
        // Each entry is x, y and width in grid units; every block is 7.5 units tall.
        constexpr double blocks[][3] = {{8, 11, 15},  {25, 11, 15},  {8, 20.5, 6.5}, {16.5, 20.5, 15},
                                        {33.5, 20.5, 6.5}, {8, 30, 15}, {25, 30, 15}};
        for (const auto& block : blocks)
            m_doc.fill_rect(emblem_x + block[0] * unit, top + block[1] * unit, block[2] * unit, 7.5 * unit, kBlue);

        const double right_x = kLeft + side + logo_w + 24;
        double right = 0;
        // Right-aligned reference and dates, each followed by a 2-point gap that is counted into
        // `right`.
        for (const std::string& line : {"Réf. : " + m_facts.reference, "Réussite : " + m_facts.passed_on,
                                        "Délivré le : " + m_facts.issued_on})
            right += lines(line, right_x, side, FontFace::Regular, 9.5, kText, Align::Right, top + right) + 2;
        // The header ends 12 points under its tallest column: either text block or the 60-point
        // logo.
        m_y = top + std::max({left, logo_h, right}) + 12;
    }

    void rules() {
        // A line's y is its centre, so a 1.8-point rule centred 0.9 below m_y has its top at m_y.
        // The gold 0.9-point rule follows after a 2.5-point gap, and m_y then moves past both plus
        // 24 points.
        m_doc.line(kLeft, m_y + 0.9, kLeft + 523, m_y + 0.9, 1.8, kBlue);
        m_doc.line(kLeft, m_y + 1.8 + 2.5 + 0.45, kLeft + 523, m_y + 1.8 + 2.5 + 0.45, 0.9, kGold);
        m_y += 1.8 + 2.5 + 0.9 + 24;
    }

    void table() {
        const std::string note = js_number_text(m_facts.note);
        // The middle row differs by kind: the module and its note for a certificate, the whole
        // course for the diploma.
        const std::vector<std::pair<std::string, std::string>> rows = {
            {"Application métier", product_with_version()},
            certificate(m_facts) ? std::pair<std::string, std::string>{"Module validé", module_name(m_facts) +
                                                                                            " — Note " + note + "/20"}
                                 : std::pair<std::string, std::string>{"Parcours validé",
                                                                       "Intégralité des 5 modules métier"},
            {"Date de réussite / Date de délivrance", m_facts.passed_on + " / " + m_facts.issued_on},
        };
        constexpr double label_w = 200;
        constexpr double pad = 7;
        constexpr double size = 10;
        const double value_w = width() - label_w;
        const double lh = m_fonts.line_height(FontFace::Regular, size);
        for (const auto& [label, value] : rows) {
            const auto label_lines = m_fonts.wrap(label, FontFace::Medium, size, label_w - 2 * pad);
            const auto value_lines = m_fonts.wrap(value, FontFace::Regular, size, value_w - 2 * pad);
            // The row height fits the longer of the wrapped label and value, plus padding above
            // and below. One label line and two value lines give 2 × lh + 14.
            const double h = static_cast<double>(std::max(label_lines.size(), value_lines.size())) * lh + 2 * pad;
            // Only the label cell is filled; the text is drawn after it so the fill does not cover
            // it.
            m_doc.fill_rect(kLeft, m_y, label_w, h, kLabelFill);
            lines(label, kLeft + pad, label_w - 2 * pad, FontFace::Medium, size, kText, Align::Left, m_y + pad);
            lines(value, kLeft + label_w + pad, value_w - 2 * pad, FontFace::Regular, size, kText, Align::Left,
                  m_y + pad);
            // Each row draws its top rule and three verticals; the closing bottom rule is drawn
            // once, after the loop.
            m_doc.line(kLeft, m_y, kLeft + width(), m_y, 0.6, kGrid);
            m_doc.line(kLeft + label_w, m_y, kLeft + label_w, m_y + h, 0.6, kGrid);
            m_doc.line(kLeft, m_y, kLeft, m_y + h, 0.6, kGrid);
            m_doc.line(kLeft + width(), m_y, kLeft + width(), m_y + h, 0.6, kGrid);
            m_y += h;
        }
        m_doc.line(kLeft, m_y, kLeft + width(), m_y, 0.6, kGrid);
        m_y += 36;
    }

    // Right-aligned column of 270 points: place and date, the maker, a gold line for the
    // signature, the signatory.
    void signature() {
        constexpr double column = 270;
        // The column is flush with the right edge of the content.
        const double x = kLeft + width() - column;
        const std::string issued = std::string("Fait à ") + kCity + ", le " + m_facts.issued_on;
        m_y += lines(issued, x, column, FontFace::Regular, 10.5, kText, Align::Center, m_y) + 6;
        // The 44-point space above the gold line is left for the handwritten signature.
        m_y += lines(std::string("POUR ") + kBrand, x, column, FontFace::Medium, 11, kBlue, Align::Center, m_y) + 44;
        m_doc.line(x + 30, m_y, x + column - 30, m_y, 1, kGold);
        m_y += 6;
        m_y += lines(kSignatoryTitle, x, column, FontFace::Medium, 10, kText, Align::Center, m_y);
        m_y += lines(kSignatoryName, x, column, FontFace::Regular, 9, kMuted, Align::Center, m_y);
    }

    void footer() {
        // The footer is placed from the page bottom, not from m_y: the rule sits 6 points into the
        // bottom margin and the text baseline 14 points under it.
        const double rule = m_doc.page_height() - kBottom + 6;
        const double baseline = rule + 14;
        m_doc.line(kLeft, rule, kLeft + width(), rule, 0.5, kGrid);
        m_doc.text(kLeft, baseline, std::string(kBrand) + " · " + contact_line(), FontFace::Regular, 8, kMuted);
        // The brand and contact on the left share one baseline with the right-aligned reference
        // and page count.
        m_doc.text_in(kLeft, width(), baseline, "Réf. " + m_facts.reference + " · Page 1 / 1", FontFace::Regular, 8,
                      kMuted, Align::Right);
    }

    const TitleFacts& m_facts;
    pdf::PdfDocument m_doc;
    const pdf::TextMeasure& m_fonts;
    double m_y = kTop;
};

}  // namespace

// A fresh painter per call; `facts` outlives it for the whole paint().
std::vector<std::uint8_t> render_title_pdf(const TitleFacts& facts) {
    return TitlePainter(facts).paint();
}

}  // namespace bativa::core
