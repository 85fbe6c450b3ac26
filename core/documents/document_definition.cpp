/*
 * Turns the JSON definition sent by the page into a DocumentDefinition without ever rejecting it.
 * `member` gives a shared null for any missing key or non-object parent, so every reader below
 * falls back to its default. A cell is either a plain value read as text or an object carrying its
 * text and its own h/v/pad settings. Alignment, vertical and density words map to enums only when
 * spelled exactly; any other value stays absent.
 */
#include "documents/document_definition.hpp"

#include "documents/json_reading.hpp"

namespace bativa::core {
namespace {

// Only the exact lowercase words match; case variants and non-strings give nothing.
std::optional<Vertical> vertical_from_json(const Json& value) {
    if (!value.is_string()) return std::nullopt;
    const auto& word = value.get_ref<const std::string&>();
    if (word == "top") return Vertical::top;
    if (word == "middle") return Vertical::middle;
    if (word == "bottom") return Vertical::bottom;
    return std::nullopt;
}

std::optional<Densite> density_from_json(const Json& value) {
    if (!value.is_string()) return std::nullopt;
    const auto& word = value.get_ref<const std::string&>();
    if (word == "compact") return Densite::compact;
    if (word == "normal") return Densite::normal;
    if (word == "confort") return Densite::confort;
    return std::nullopt;
}

// Each setting is read only when its key is present, so absent keys stay empty and a non-object
// gives no settings at all.
CellSettings settings_from_json(const Json& value) {
    CellSettings settings;
    if (!value.is_object()) return settings;
    if (value.contains("h")) settings.h = align_from_json(value["h"]);
    if (value.contains("v")) settings.v = vertical_from_json(value["v"]);
    if (value.contains("pad")) settings.pad = density_from_json(value["pad"]);
    return settings;
}

// A non-object cell is all text with no settings. In an object, "text" wins over "texte", and with
// neither the text stays empty.
Cell cell_from_json(const Json& value) {
    if (!value.is_object()) return {json_text(value), {}};
    Cell cell{{}, settings_from_json(value)};
    if (value.contains("text"))
        cell.text = json_text(value["text"]);
    else if (value.contains("texte"))
        cell.text = json_text(value["texte"]);
    return cell;
}

std::vector<Cell> cells_from_json(const Json& value) {
    std::vector<Cell> cells;
    if (!value.is_array()) return cells;
    for (const auto& item : value) cells.push_back(cell_from_json(item));
    return cells;
}

// The static null lets a reference be returned for a missing key without copying the member.
const Json& member(const Json& object, const char* key) {
    static const Json kNull;
    if (!object.is_object()) return kNull;
    const auto found = object.find(key);
    return found == object.end() ? kNull : *found;
}

}  // namespace

std::optional<pdf::Align> align_from_json(const Json& value) {
    if (!value.is_string()) return std::nullopt;
    const auto& word = value.get_ref<const std::string&>();
    if (word == "left") return pdf::Align::Left;
    if (word == "center") return pdf::Align::Center;
    if (word == "right") return pdf::Align::Right;
    return std::nullopt;
}

DocumentDefinition document_definition_from_json(const Json& definition) {
    DocumentDefinition d;
    d.titre = json_text(member(definition, "titre"));
    d.reference = json_text(member(definition, "reference"));
    d.dateDocument = json_text(member(definition, "dateDocument"));
    d.structure = organisation_identity_from_json(member(definition, "structure"));
    const Json& headers = member(definition, "entetes");
    if (headers.is_array()) {
        // Header cells keep only their text; any settings given with them are dropped here.
        for (const auto& header : headers) d.entetes.push_back(cell_from_json(header).text);
    }
    const Json& rows = member(definition, "lignes");
    if (rows.is_array()) {
        for (const auto& row : rows) d.lignes.push_back(cells_from_json(row));
    }
    // A non-array totals member yields an empty list, which means no totals row.
    d.ligneTotaux = cells_from_json(member(definition, "ligneTotaux"));
    const Json& aligns = member(definition, "alignements");
    if (aligns.is_array()) {
        for (const auto& a : aligns) d.alignements.push_back(align_from_json(a));
    }
    const Json& header_settings = member(definition, "alignementsEntetes");
    if (header_settings.is_array()) {
        for (const auto& s : header_settings) d.alignementsEntetes.push_back(settings_from_json(s));
    }
    const Json& cell_settings = member(definition, "alignementsCellules");
    if (cell_settings.is_array()) {
        for (const auto& row : cell_settings) {
            std::vector<CellSettings> settings;
            if (row.is_array()) {
                for (const auto& s : row) settings.push_back(settings_from_json(s));
            }
            // A non-array row is still pushed, as an empty list, so row indices keep matching
            // `lignes`.
            d.alignementsCellules.push_back(std::move(settings));
        }
    }
    const Json& widths = member(definition, "largeursColonnes");
    if (widths.is_array()) {
        for (const auto& w : widths) d.largeursColonnes.push_back(json_text(w));
    }
    // An unknown or missing density word falls back to normal.
    d.densiteTableau = density_from_json(member(definition, "densiteTableau")).value_or(Densite::normal);
    d.signable = json_truthy(member(definition, "signable"));
    const Json& orientation = member(definition, "orientation");
    // Only the exact word "landscape" switches; anything else keeps portrait.
    if (orientation.is_string() && orientation.get_ref<const std::string&>() == "landscape")
        d.orientation = pdf::PageOrientation::Landscape;
    return d;
}

}  // namespace bativa::core
