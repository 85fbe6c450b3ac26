#include <array>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "fields/field_presentation.hpp"
#include "fields/money_format.hpp"
#include "util/utf8.hpp"

namespace bativa::core {
namespace {

using Text = std::u32string;
using TextView = std::u32string_view;

constexpr std::size_t kCutLength = 24;      // longer labels lose what follows , ; or :
constexpr std::size_t kWordsLength = 22;    // longer labels keep their first words
constexpr std::size_t kMinKeptLength = 6;   // a word passing kWordsLength stops only past this
constexpr std::size_t kMinShortLength = 5;  // shorter kept words leave the long label

// Word characters of the abbreviation rules: ASCII letters, digits and "_" only, so an
// accented letter counts as a separator.
bool is_word_char(char32_t c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

bool is_boundary(TextView text, std::size_t i) {
    const bool before = i > 0 && is_word_char(text[i - 1]);
    const bool after = i < text.size() && is_word_char(text[i]);
    return before != after;
}

std::size_t skip_spaces(TextView text, std::size_t i) {
    while (i < text.size() && is_js_white_space(text[i])) ++i;
    return i;
}

Text trim(TextView text) {
    const std::size_t start = skip_spaces(text, 0);
    std::size_t end = text.size();
    while (end > start && is_js_white_space(text[end - 1])) --end;
    return Text(text.substr(start, end - start));
}

char32_t ascii_upper(char32_t c) { return c >= 'a' && c <= 'z' ? c - 0x20 : c; }

// Length of the currency code at text[i] (FCFA, XAF, XOF, CDF, USD, EUR, or F CFA with
// any white space between F and CFA; any case), or 0.
std::size_t currency_code_at(TextView text, std::size_t i) {
    auto matches = [&](std::size_t at, std::u32string_view code) {
        if (at + code.size() > text.size()) return false;
        for (std::size_t k = 0; k < code.size(); ++k)
            if (ascii_upper(text[at + k]) != code[k]) return false;
        return true;
    };
    for (const std::u32string_view code : {U"XAF", U"XOF", U"CDF", U"USD", U"EUR"})
        if (matches(i, code)) return code.size();
    if (!matches(i, U"F")) return 0;
    const std::size_t cfa = skip_spaces(text, i + 1);
    return matches(cfa, U"CFA") ? cfa + 3 - i : 0;
}

// True when the text holds a currency code as a word of its own.
bool mentions_currency(TextView text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::size_t length = currency_code_at(text, i);
        if (length > 0 && is_boundary(text, i) && is_boundary(text, i + length)) return true;
    }
    return false;
}

// Removes every parenthesised currency code, "(FCFA)", "( xaf )", "(F CFA)".
Text remove_currency_codes(TextView text) {
    Text out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '(') {
            const std::size_t code = skip_spaces(text, i + 1);
            const std::size_t length = currency_code_at(text, code);
            const std::size_t close = skip_spaces(text, code + length);
            if (length > 0 && close < text.size() && text[close] == ')') {
                i = close;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

// Removes every parenthesised part (up to the next ")") that `accept` takes, with the
// white space before it.
template <typename Accept>
Text remove_parenthesised(TextView text, Accept accept) {
    Text out;
    std::size_t copied = 0;  // text[copied..] is not in `out` yet
    std::size_t search = 0;
    while (true) {
        const std::size_t open = text.find(U'(', search);
        if (open == TextView::npos) break;
        const std::size_t close = text.find(U')', open + 1);
        if (close == TextView::npos) break;
        search = close + 1;
        if (!accept(text.substr(open + 1, close - open - 1))) continue;
        std::size_t start = open;
        while (start > copied && is_js_white_space(text[start - 1])) --start;
        out.append(text.substr(copied, start - copied));
        copied = close + 1;
    }
    out.append(text.substr(copied));
    return out;
}

// How far an abbreviation rule reaches.
enum class Reach {
    Prefix,  // starts at a word boundary and takes the white space that follows
    Word,    // a whole word: word boundaries on both sides
};

// Written in lower case; " " stands for one or more white-space characters, "'" for a
// straight or typographic apostrophe, "é" also matches "e" and "à" also "a".
struct AbbreviationRule {
    Reach reach;
    std::array<std::u32string_view, 4> variants;  // tried in order; unused ones empty
    std::u32string_view replacement;
};

constexpr AbbreviationRule kAbbreviations[] = {
    {Reach::Prefix, {U"numéro d'"}, U"N° "},
    {Reach::Prefix, {U"numéro de la"}, U"N° "},
    {Reach::Prefix, {U"numéro du"}, U"N° "},
    {Reach::Prefix, {U"numéro de"}, U"N° "},
    {Reach::Prefix, {U"numéro"}, U"N° "},
    {Reach::Prefix,
     {U"date d'expiration de l'", U"date d'expiration de la", U"date d'expiration du", U"date d'expiration"},
     U"Fin "},
    {Reach::Prefix, {U"date de mise en"}, U"Date "},
    {Reach::Prefix, {U"date prévue de"}, U"Date "},
    {Reach::Prefix, {U"montant total"}, U"Total "},
    {Reach::Prefix, {U"montant restant à"}, U"Reste à "},
    {Reach::Prefix, {U"montant du"}, U""},
    {Reach::Prefix, {U"montant de la"}, U""},
    {Reach::Prefix, {U"montant des"}, U""},
    {Reach::Prefix, {U"quantité totale"}, U"Qté "},
    {Reach::Prefix, {U"nombre total de"}, U"Nb "},
    {Reach::Prefix, {U"nombre de"}, U"Nb "},
    {Reach::Prefix, {U"référence du", U"référence de la", U"référence d'", U"référence"}, U"Réf. "},
    {Reach::Prefix, {U"récapitulative"}, U""},
    {Reach::Word, {U"déductibles admises"}, U"déductibles"},
    {Reach::Prefix, {U"réelle du"}, U""},
    {Reach::Word, {U"calculée", U"calculé"}, U""},
    {Reach::Prefix, {U"actuellement"}, U""},
    {Reach::Word, {U"concernée", U"concernés", U"concernées", U"concerné"}, U""},
    {Reach::Word, {U"officielle", U"officiel"}, U""},
    {Reach::Word, {U"constatée", U"constatés", U"constatées", U"constaté"}, U""},
    {Reach::Word, {U"enregistrée", U"enregistrés", U"enregistrées", U"enregistré"}, U""},
};

bool letter_matches(char32_t pattern, char32_t c) {
    if (pattern == '\'') return c == '\'' || c == U'\u2019';
    const char32_t lower = to_lower(c);
    if (pattern == U'é') return lower == U'é' || lower == 'e';
    if (pattern == U'à') return lower == U'à' || lower == 'a';
    return lower == pattern;
}

// The end of `phrase` matched at text[start], or npos.
std::size_t match_phrase(TextView text, std::size_t start, std::u32string_view phrase) {
    std::size_t i = start;
    for (const char32_t p : phrase) {
        if (p == ' ') {
            const std::size_t after = skip_spaces(text, i);
            if (after == i) return TextView::npos;
            i = after;
            continue;
        }
        if (i >= text.size() || !letter_matches(p, text[i])) return TextView::npos;
        ++i;
    }
    return i;
}

// The end of the rule's match at text[start], or npos.
std::size_t match_rule(TextView text, std::size_t start, const AbbreviationRule& rule) {
    if (!is_boundary(text, start)) return TextView::npos;
    for (const std::u32string_view variant : rule.variants) {
        if (variant.empty()) break;
        const std::size_t end = match_phrase(text, start, variant);
        if (end == TextView::npos) continue;
        if (rule.reach == Reach::Prefix) return skip_spaces(text, end);
        if (is_boundary(text, end)) return end;
    }
    return TextView::npos;
}

// Replaces every match of the rule, scanning left to right.
Text apply_rule(TextView text, const AbbreviationRule& rule) {
    Text out;
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t end = match_rule(text, i, rule);
        if (end == TextView::npos) {
            out += text[i++];
            continue;
        }
        out.append(rule.replacement);
        i = end;
    }
    return out;
}

// Two or more white-space characters become one space.
Text collapse_spaces(TextView text) {
    Text out;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t end = skip_spaces(text, i);
        if (end - i >= 2) {
            out += ' ';
            i = end;
            continue;
        }
        out += text[i++];
    }
    return out;
}

Text abbreviate(TextView label) {
    Text text = remove_parenthesised(label, mentions_currency);
    text = remove_parenthesised(text, [](TextView) { return true; });
    for (const AbbreviationRule& rule : kAbbreviations) text = apply_rule(text, rule);
    return collapse_spaces(text);
}

std::vector<Text> split_words(TextView text) {
    std::vector<Text> words;
    for (std::size_t i = skip_spaces(text, 0); i < text.size(); i = skip_spaces(text, i)) {
        const std::size_t start = i;
        while (i < text.size() && !is_js_white_space(text[i])) ++i;
        words.emplace_back(text.substr(start, i - start));
    }
    return words;
}

bool is_connector(TextView word) {
    Text lower;
    for (const char32_t c : word) lower += c == U'\u2019' ? U'\'' : to_lower(c);
    for (const std::u32string_view connector :
         {U"de", U"du", U"des", U"la", U"le", U"les", U"d'", U"l'", U"et", U"ou", U"en", U"à", U"pour"})
        if (lower == connector) return true;
    return false;
}

// The first words of a long label, within kWordsLength characters, without a trailing
// connector word; the label itself when too little would be kept.
Text first_words(const Text& label) {
    Text kept;
    for (const Text& word : split_words(label)) {
        Text candidate = kept.empty() ? word : kept + U' ' + word;
        if (utf16_length(candidate) > kWordsLength && utf16_length(kept) >= kMinKeptLength) break;
        kept = std::move(candidate);
    }
    if (utf16_length(kept) < kMinShortLength) return label;
    const std::size_t last_space = kept.rfind(U' ');
    if (last_space != Text::npos && is_connector(TextView(kept).substr(last_space + 1)))
        kept.resize(last_space);
    return kept;
}

bool key_contains_any(const std::string& key, std::initializer_list<std::string_view> parts) {
    for (const std::string_view part : parts)
        if (key.find(part) != std::string::npos) return true;
    return false;
}

// Amount-like fields carry the currency word after their short label.
bool is_amount_like(const FieldDefinition& field, TextView label) {
    if (field.type == FieldType::Montant) return true;
    if (field.type != FieldType::Calcule) return false;
    if (key_contains_any(field.cle, {"moyenne", "pct", "pourcent"})) return false;
    return mentions_currency(label) ||
           key_contains_any(field.cle, {"montant", "solde", "total", "part_", "reste", "arriere", "avance",
                                        "cout", "prix"});
}

}  // namespace

std::string short_label(const FieldDefinition& field, std::string_view currency) {
    const Text full = decode_utf8(full_label(field));
    const Text base = trim(remove_currency_codes(full));
    Text label = abbreviate(base);
    if (utf16_length(label) > kCutLength) {
        const std::size_t cut = label.find_first_of(U",;:");
        if (cut != Text::npos) label.resize(cut);
    }
    label = trim(label);
    if (!label.empty()) label[0] = to_upper(label[0]);
    if (utf16_length(label) > kWordsLength) label = first_words(label);
    if (label.empty()) label = base;
    if (!is_amount_like(field, full)) return encode_utf8(label);
    return encode_utf8(trim(remove_currency_codes(label))) + " (" + currency_word(currency) + ")";
}

}  // namespace bativa::core
