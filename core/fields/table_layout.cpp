/*
 * Reads and writes a module's stored table layout and resolves the alignment of each cell. Reading
 * keeps only recognised words through word_member and drops overrides left with no member set;
 * writing omits empty members. default_alignment chooses a column's horizontal alignment from its
 * field type, then from substrings and prefixes of its key. effective_alignment looks up the cell
 * override under "{row id}::{column}" and the column override, and first_set takes each member
 * from the cell, then the column, then the default.
 */
#include "fields/table_layout.hpp"

#include <algorithm>
#include <array>
#include <initializer_list>

namespace bativa::core {
namespace {

bool contains_any(std::string_view text, std::initializer_list<std::string_view> parts) {
    return std::any_of(parts.begin(), parts.end(),
                       [&](std::string_view part) { return text.find(part) != std::string_view::npos; });
}

bool starts_with_any(std::string_view text, std::initializer_list<std::string_view> parts) {
    return std::any_of(parts.begin(), parts.end(), [&](std::string_view part) { return text.starts_with(part); });
}

// A null field matches no type, so default_alignment then decides from the key alone.
bool is_type(const FieldDefinition* field, std::initializer_list<FieldType> types) {
    return field && std::find(types.begin(), types.end(), field->type) != types.end();
}

// The member `key` of `object` when it is one of `words`, else "".
using Words = std::array<std::string_view, 3>;

std::string word_member(const Json& object, const char* key, const Words& words) {
    const auto found = object.find(key);
    if (found == object.end() || !found->is_string()) return {};
    const std::string& text = found->get_ref<const std::string&>();
    // The comparison is exact and case-sensitive: "Left" or " left" reads as unset.
    return std::find(words.begin(), words.end(), text) != words.end() ? text : std::string();
}

constexpr Words kHorizontal = {"left", "center", "right"};
constexpr Words kVertical = {"top", "middle", "bottom"};
constexpr Words kDensities = {"compact", "normal", "confort"};

std::map<std::string, AlignmentOverride> overrides_from_json(const Json& stored) {
    std::map<std::string, AlignmentOverride> out;
    if (!stored.is_object()) return out;
    for (const auto& [key, value] : stored.items()) {
        if (!value.is_object()) continue;
        AlignmentOverride item{word_member(value, "h", kHorizontal), word_member(value, "v", kVertical),
                               word_member(value, "pad", kDensities)};
        // An override whose three members are all missing or unrecognised is not kept, so no key
        // maps to an all-empty override after reading.
        if (item.h.empty() && item.v.empty() && item.pad.empty()) continue;
        out.emplace(key, std::move(item));
    }
    return out;
}

Json overrides_json(const std::map<std::string, AlignmentOverride>& overrides) {
    Json out = Json::object();
    for (const auto& [key, item] : overrides) {
        Json value = Json::object();
        // Empty members are left out, so reading the result back sees them as unset.
        if (!item.h.empty()) value["h"] = item.h;
        if (!item.v.empty()) value["v"] = item.v;
        if (!item.pad.empty()) value["pad"] = item.pad;
        out[key] = std::move(value);
    }
    return out;
}

const AlignmentOverride* override_of(const std::map<std::string, AlignmentOverride>& overrides,
                                     const std::string& key) {
    const auto found = overrides.find(key);
    return found == overrides.end() ? nullptr : &found->second;
}

// The first member that is set, else the fallback.
std::string first_set(const std::string* cell, const std::string* column, std::string_view fallback) {
    // An empty string counts as unset, so an empty cell member falls through to the column's.
    if (cell && !cell->empty()) return *cell;
    if (column && !column->empty()) return *column;
    return std::string(fallback);
}

}  // namespace

TableLayoutPreference table_layout_from_json(const Json& stored) {
    TableLayoutPreference layout;
    if (!stored.is_object()) return layout;
    const std::string density = word_member(stored, "densiteGlobale", kDensities);
    if (!density.empty()) layout.density = density;
    // A missing "colonnes" or "cellules" member leaves that map empty.
    if (stored.contains("colonnes")) layout.columns = overrides_from_json(stored["colonnes"]);
    if (stored.contains("cellules")) layout.cells = overrides_from_json(stored["cellules"]);
    return layout;
}

Json table_layout_json(const TableLayoutPreference& layout) {
    // All three keys are always written, the density even when it is "normal".
    return Json{{"densiteGlobale", layout.density},
                {"colonnes", overrides_json(layout.columns)},
                {"cellules", overrides_json(layout.cells)}};
}

std::string_view default_alignment(const FieldDefinition* field, std::string_view key) {
    if (is_type(field, {FieldType::Montant, FieldType::Decimal, FieldType::Entier})) return "right";
    // For a computed field only the first list counts; if none matches, the centre tests follow,
    // so a Calcule field keyed "date_calcul" gets "center".
    if (is_type(field, {FieldType::Calcule})) {
        if (contains_any(key, {"total", "reste", "valeur", "montant", "cout", "recette", "solde", "net", "brut",
                               "prix", "part", "ecart", "arriere", "avance", "moyenne", "note", "taux", "qte",
                               "quantite", "nb", "nombre"}))
            return "right";
    } else if (contains_any(key, {"montant", "prix", "total", "reste", "solde", "tarif", "cout", "recette", "salaire",
                                  "frais", "ecolage", "acompte", "versement", "qte", "quantite", "moyenne"})) {
        // Any type other than Calcule, including a Date field or a null field, reaches this list
        // first: a Date field keyed "date_versement" contains "versement" and so gets "right".
        return "right";
    }
    if (is_type(field, {FieldType::Date, FieldType::Statut})) return "center";
    // These are prefix tests only: "ref_client" is centred, while "client_ref" matches nothing
    // below and stays left.
    if (starts_with_any(key, {"code", "ref", "reference", "numero", "num", "matricule", "immatriculation", "prefixe",
                              "identifiant"}))
        return "center";
    // "id" alone or an "id_" prefix, so a key such as "identite" is not caught here.
    if (key == "id" || key.starts_with("id_")) return "center";
    if (contains_any(key, {"date", "statut", "etat"})) return "center";
    return "left";
}

CellAlignment effective_alignment(const TableLayoutPreference& layout, std::string_view row_id,
                                  std::string_view column, std::string_view default_h) {
    // A row "42" and a column "prix" give the cell key "42::prix".
    const AlignmentOverride* cell =
        override_of(layout.cells, std::string(row_id) + "::" + std::string(column));
    const AlignmentOverride* col = override_of(layout.columns, std::string(column));
    // h, v and pad are resolved independently, so a cell overriding only v still takes h from the
    // column or from default_h.
    return {first_set(cell ? &cell->h : nullptr, col ? &col->h : nullptr, default_h),
            first_set(cell ? &cell->v : nullptr, col ? &col->v : nullptr, "middle"),
            first_set(cell ? &cell->pad : nullptr, col ? &col->pad : nullptr, layout.density)};
}

Json cell_alignment_json(const CellAlignment& alignment) {
    return Json{{"h", alignment.h}, {"v", alignment.v}, {"pad", alignment.pad}};
}

}  // namespace bativa::core
