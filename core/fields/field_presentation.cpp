/*
 * Derives how a field appears in a form from its definition. full_label and short_label feed the
 * placeholder, hint, tooltip and label-width estimate, and fits_half_column combines that width
 * with the field type. Each function tries its rules in a fixed order and takes the first that
 * applies, so reordering the ifs changes the results. Label widths are estimated by adding
 * per-character widths, not measured.
 */
#include "fields/field_presentation.hpp"

#include <optional>

#include "util/utf8.hpp"
#include "util/value.hpp"

namespace bativa::core {
namespace {

constexpr std::string_view kSampleTelephone = "06 123 45 67";
constexpr double kHalfColumnMaxWidthEm = 8.6;
// Counted in UTF-16 code units, as utf16_length returns them. A Select with any longer option
// takes a full row.
constexpr std::size_t kHalfColumnMaxOptionLength = 20;

bool key_mentions_telephone(const std::string& key) {
    const std::string lower = to_lower(key);
    for (const std::string_view part : {"telephone", "tel", "whatsapp"})
        if (lower.find(part) != std::string::npos) return true;
    return false;
}

// The first parenthesised part of the label that is not a currency code or "auto",
// trimmed, or nothing.
std::optional<std::string> explanatory_part(const std::string& label) {
    // Scans each '(' in turn. An unmatched '(' ends the search and an empty "()" is skipped. The
    // first non-empty part decides: a currency code or "auto" in any case gives nothing, and later
    // parts are not tried. Example: "Délai () (semaines)" skips "()" and gives "semaines".
    for (std::size_t open = label.find('('); open != std::string::npos; open = label.find('(', open + 1)) {
        const std::size_t close = label.find(')', open + 1);
        if (close == std::string::npos) return std::nullopt;
        if (close == open + 1) continue;
        const std::string part = trim_js(std::string_view(label).substr(open + 1, close - open - 1));
        const std::string lower = to_lower(part);
        for (const std::string_view excluded : {"fcfa", "xaf", "xof", "cdf", "auto"})
            if (lower == excluded) return std::nullopt;
        return part;
    }
    return std::nullopt;
}

// Width in hundredths of an em of one character of a label.
int character_width(char32_t c) {
    // Order matters. M and W are capitals, but they match the widest set first and get 92. Any
    // character not listed, such as most lowercase letters, digits other than 1, and Œ, counts 56.
    constexpr std::u32string_view kWidest = U"MW@#%";
    constexpr std::u32string_view kAccentedCapitals = U"ÀÂÄÇÉÈÊËÎÏÔÖÙÛÜ";
    constexpr std::u32string_view kNarrow = U"il1!.,;:'\u2019|()[] ";
    constexpr std::u32string_view kSlim = U"frtj-/";
    if (kWidest.find(c) != std::u32string_view::npos) return 92;
    if ((c >= 'A' && c <= 'Z') || kAccentedCapitals.find(c) != std::u32string_view::npos) return 68;
    if (c == 'm' || c == 'w') return 78;
    if (kNarrow.find(c) != std::u32string_view::npos) return 32;
    if (kSlim.find(c) != std::u32string_view::npos) return 42;
    return 56;
}

bool type_fits_half_column(const FieldDefinition& field) {
    switch (field.type) {
        case FieldType::Date:
        case FieldType::Montant:
        case FieldType::Entier:
        case FieldType::Decimal:
        case FieldType::Calcule:
        case FieldType::Statut: return true;
        case FieldType::Select:
            for (const std::string& option : field.options)
                if (utf16_length(option) > kHalfColumnMaxOptionLength) return false;
            return true;
        case FieldType::Texte: return field.court;
        case FieldType::Reference:
        case FieldType::Textarea: return false;
    }
    // Reached only for a type value outside the listed cases.
    return false;
}

}  // namespace

std::string full_label(const FieldDefinition& field) {
    // valid_utf8 keeps malformed bytes in the label or key out of every text built from it.
    std::string label = valid_utf8(trim_js(field.libelle));
    return label.empty() ? valid_utf8(field.cle) : label;
}

std::string placeholder(const FieldDefinition& field, std::string_view currency_word) {
    // Type rules come first, so a Montant field keyed "telephone" still gets the amount example.
    if (field.type == FieldType::Montant) return "Ex. 25 000";
    if (field.type == FieldType::Entier) return "Ex. 1";
    if (field.type == FieldType::Decimal) return "Ex. 10,5";
    if (key_mentions_telephone(field.cle)) return "Ex. " + std::string(kSampleTelephone);
    if (field.type == FieldType::Textarea) return "Précisions ou notes (facultatif)";
    // The whole short label is lowered, currency word included: "Reste à encaisser (FCFA)" gives
    // "Saisir reste à encaisser (fcfa)".
    return "Saisir " + to_lower(short_label(field, currency_word));
}

std::string hint(const FieldDefinition& field, std::string_view currency_word) {
    // An explanatory part of the label takes precedence over every type rule: "Délai (en jours)"
    // gives "En jours".
    if (auto part = explanatory_part(full_label(field))) return capitalise_first(*part);
    if (field.type == FieldType::Montant) return "Chiffres uniquement (espaces auto)";
    if (field.type == FieldType::Calcule) return "Calcul automatique en temps réel";
    if (field.type == FieldType::Select || field.type == FieldType::Statut) return "Choisir une option";
    if (field.type == FieldType::Textarea) return "Notes facultatives";
    return "Renseigner : " + to_lower(short_label(field, currency_word));
}

std::string tooltip(const FieldDefinition& field, std::string_view currency_word) {
    return full_label(field) + " — " + hint(field, currency_word);
}

double estimated_label_width_em(const FieldDefinition& field, std::string_view currency_word) {
    std::string label = short_label(field, currency_word);
    if (field.obligatoire) label += " *";
    // Summed as integers in hundredths, so the result has at most two decimals. For a required
    // "Qté": 68+42+56 for the letters plus 32+56 for " *" gives 254, so 2.54.
    int hundredths = 0;
    for (const Utf8Char& c : Utf8Chars(label)) hundredths += character_width(c.code_point);
    return hundredths / 100.0;
}

bool fits_half_column(const FieldDefinition& field, std::string_view currency_word) {
    // Both the label width and the type must allow it. "Montant marché" fails on width alone, at
    // 12.32 em.
    return estimated_label_width_em(field, currency_word) <= kHalfColumnMaxWidthEm &&
           type_fits_half_column(field);
}

}  // namespace bativa::core
