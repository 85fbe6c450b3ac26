#include "api/list_rules.hpp"

#include <algorithm>
#include <initializer_list>

#include "catalogue/catalogue.hpp"
#include "fields/amount_field.hpp"
#include "util/utf8.hpp"
#include "util/value.hpp"

namespace bativa::core {
namespace {

bool contains_any(std::string_view text, std::initializer_list<std::string_view> parts) {
    return std::any_of(parts.begin(), parts.end(),
                       [&](std::string_view part) { return text.find(part) != std::string_view::npos; });
}

bool is_type(const FieldDefinition* field, std::initializer_list<FieldType> types) {
    return field && std::find(types.begin(), types.end(), field->type) != types.end();
}

// The label without its parenthesised parts, white space runs made single, trimmed.
std::string without_parentheses(std::string_view label) {
    std::string out;
    int depth = 0;
    for (const char c : label) {
        if (c == '(') ++depth;
        else if (c == ')' && depth > 0) --depth;
        else if (depth == 0) out += c;
    }
    std::string collapsed;
    for (const Utf8Char& ch : Utf8Chars(out)) {
        if (is_js_white_space(ch.code_point)) {
            if (!collapsed.empty() && collapsed.back() != ' ') collapsed += ' ';
            continue;
        }
        collapsed.append(out, ch.offset, ch.size);
    }
    return trim_js(collapsed);
}

}  // namespace

// A money column of the phone list: a "montant" field, or a computed field whose key
// names an amount (and is neither an average nor a percentage).
bool is_phone_money_column(const FieldDefinition* field) {
    if (is_type(field, {FieldType::Montant})) return true;
    if (!is_type(field, {FieldType::Calcule})) return false;
    const std::string_view key = field->cle;
    if (contains_any(key, {"moyenne", "pct"})) return false;
    return contains_any(key, {"montant", "solde", "total", "verse", "attendu", "arriere", "avance", "cout", "prix",
                              "part_"});
}

// The short column title of the phone list (at most 13 characters, or a fixed word).
std::string phone_title(std::string_view libelle) {
    const std::string label = without_parentheses(libelle);
    const std::string folded = remove_accents(to_lower(label));
    const struct {
        std::string_view start;
        std::string_view title;
    } starts[] = {{"immatriculation", "Véhicule"}, {"numero", "Réf."}};
    for (const auto& rule : starts)
        if (folded.starts_with(rule.start)) return std::string(rule.title);
    if (folded.find("n°") != std::string::npos) return "Réf.";
    const struct {
        std::string_view start;
        std::string_view title;
    } more[] = {{"categorie", "Cat."}, {"conducteur", "Conducteur"}, {"statut", "Statut"}, {"date", "Date"},
                {"montant reellement verse", "Versé"}, {"montant attendu", "Attendu"}, {"reste a verser", "Arriéré"}};
    for (const auto& rule : more)
        if (folded.starts_with(rule.start)) return std::string(rule.title);
    if (folded.find("arrier") != std::string::npos) return "Arriéré";
    const struct {
        std::string_view start;
        std::string_view title;
    } last[] = {{"solde", "Solde"}, {"cout total", "Coût"}, {"montant", "Montant"}, {"prix", "Prix"}};
    for (const auto& rule : last)
        if (folded.starts_with(rule.start)) return std::string(rule.title);
    if (code_point_count(label) <= 13) return label;
    const std::string first_word = label.substr(0, label.find(' '));
    const std::size_t length = code_point_count(first_word);
    if (length >= 4 && length <= 13) return first_word;
    return first_code_points(label, 12);
}

// The three data columns of the phone list: the first list column, further columns
// in order (one place kept for the status column, the status and the first money
// column skipped), then the money column in the last place, then the status column
// when a place is left.
std::vector<std::string> phone_columns(const ModuleDefinition& module) {
    constexpr std::size_t kPlaces = 3;
    std::vector<std::string> chosen;
    if (module.colonnes.empty()) return chosen;
    chosen.push_back(module.colonnes.front());
    std::string status;
    std::string money;
    for (std::size_t i = 1; i < module.colonnes.size(); ++i) {
        const std::string& key = module.colonnes[i];
        const FieldDefinition* field = find_field(module, key);
        if (status.empty() && is_type(field, {FieldType::Statut})) status = key;
        else if (money.empty() && is_phone_money_column(field)) money = key;
    }
    const std::size_t places = status.empty() ? kPlaces : kPlaces - 1;
    for (std::size_t i = 1; i < module.colonnes.size(); ++i) {
        const std::string& key = module.colonnes[i];
        if (key == status || key == money) continue;
        if (chosen.size() < places) chosen.push_back(key);
    }
    if (!money.empty()) {
        if (chosen.size() < places) chosen.push_back(money);
        else if (chosen.size() >= 2) chosen.back() = money;
    }
    if (!status.empty() && chosen.size() < kPlaces) chosen.push_back(status);
    return chosen;
}

// How a column's values compare: "nombre" (amount fields, entier, decimal), "date"
// (JJ/MM/AAAA as AAAA-MM-JJ) or "texte" (French collation, done by the page).
std::string_view sort_kind(const FieldDefinition* field) {
    if (!field) return "texte";
    if (is_amount_field(*field) || is_type(field, {FieldType::Entier, FieldType::Decimal})) return "nombre";
    if (field->type == FieldType::Date) return "date";
    return "texte";
}

std::string_view phone_alignment(const FieldDefinition* field) {
    if (is_phone_money_column(field) || is_type(field, {FieldType::Entier, FieldType::Decimal})) return "right";
    if (is_type(field, {FieldType::Statut, FieldType::Date})) return "center";
    return "left";
}

}  // namespace bativa::core
