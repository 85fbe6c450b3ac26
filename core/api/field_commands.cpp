/*
 * Registers the field-area commands that the form calls: date checks and masks, typed-number
 * reading and display, amounts, countries, record display keys, reference suggestions, per-field
 * presentation, badge colours, and pre-save checks. Each handler reads its named arguments
 * leniently through the command-table helpers. It then calls a field or catalogue function and
 * wraps the result as JSON with the French keys the page reads. The two check commands trim and
 * recompute a copy of the values first, and send that copy back so the page can store what was
 * actually checked.
 */
#include <algorithm>

#include "api/command_groups.hpp"
#include "catalogue/catalogue.hpp"
#include "fields/amount_field.hpp"
#include "fields/countries.hpp"
#include "fields/date_rules.hpp"
#include "fields/display_key.hpp"
#include "fields/reference_suggestions.hpp"
#include "fields/field_presentation.hpp"
#include "fields/money_format.hpp"
#include "fields/number_input.hpp"
#include "fields/save_checks.hpp"
#include "fields/status_badge.hpp"

namespace bativa::core {
namespace {

// The type name is compared with each listed type's field_type_name. A missing or unknown name
// falls back to Texte, so parse_number then drops decimals.
FieldType type_argument(const Json& arguments) {
    const std::string name = text_argument(arguments, "type");
    for (const FieldType type : {FieldType::Texte, FieldType::Select, FieldType::Statut, FieldType::Date,
                                 FieldType::Entier, FieldType::Decimal, FieldType::Montant, FieldType::Calcule,
                                 FieldType::Reference, FieldType::Textarea})
        if (name == field_type_name(type)) return type;
    return FieldType::Texte;
}

const ModuleDefinition& module_argument(const Json& arguments) {
    return module_by_id(text_argument(arguments, "module"));
}

// Returns a copy, or an empty object when the key is missing or not an object, so callers may trim
// and recompute it without touching the arguments.
Json object_argument(const Json& arguments, const char* key) {
    const Json& value = json_argument(arguments, key);
    return value.is_object() ? value : Json::object();
}

// Unlike clock_argument, a missing horloge is refused here. Missing members inside it still read
// as 1970-01-01.
CommandAnswer today(const Json& arguments) {
    const Json& clock = json_argument(arguments, "horloge");
    if (!clock.is_object()) return CommandAnswer::failure("Horloge manquante.");
    return CommandAnswer::success(today_text(static_cast<int>(number_argument(clock, "annee", 1970)),
                                             static_cast<int>(number_argument(clock, "mois", 1)),
                                             static_cast<int>(number_argument(clock, "jour", 1))));
}

CommandAnswer validate(const Json& arguments) {
    const DateCheck check = validate_date(text_argument(arguments, "texte"));
    // Both outcomes are successes: the date's verdict sits in the value's own ok. The outer ok
    // from call_core only says whether the call itself ran.
    if (check.ok) return CommandAnswer::success(Json{{"ok", true}, {"iso", check.iso}});
    return CommandAnswer::success(Json{{"ok", false}, {"message", check.message}});
}

CommandAnswer check_typing(const Json& arguments) {
    const auto message = check_date_while_typing(
        text_argument(arguments, "texte"), flag_argument(arguments, "obligatoire") ? Required::Yes : Required::No);
    // null when the text raises no complaint while typing.
    return CommandAnswer::success(message ? Json(*message) : Json(nullptr));
}

CommandAnswer mask(const Json& arguments) {
    return CommandAnswer::success(mask_date_input(text_argument(arguments, "texte")));
}

CommandAnswer segment(const Json& arguments) {
    // The position is truncated to an integer before the segment is looked up.
    const TextRange range = date_segment_at(static_cast<int>(number_argument(arguments, "position")));
    return CommandAnswer::success(Json{{"debut", range.start}, {"fin", range.end}});
}

CommandAnswer iso_french(const Json& arguments) {
    return CommandAnswer::success(iso_to_french(text_argument(arguments, "texte")));
}

CommandAnswer sortable(const Json& arguments) {
    return CommandAnswer::success(sortable_date(text_argument(arguments, "texte")));
}

// The number typed, or "" when nothing usable was typed.
CommandAnswer parse_number(const Json& arguments) {
    // Only Decimal keeps a fractional part. Every other type, including Montant and any unknown
    // type, drops it.
    const Decimals decimals = type_argument(arguments) == FieldType::Decimal ? Decimals::Allowed : Decimals::Dropped;
    const auto number = parse_typed_number(text_argument(arguments, "texte"), decimals);
    // Unusable input gives the empty text, not null, so the page can put the answer straight back
    // into the input.
    return CommandAnswer::success(number ? Json(*number) : Json(""));
}

CommandAnswer display_number(const Json& arguments) {
    const Focus focus = flag_argument(arguments, "focus") ? Focus::In : Focus::Out;
    // The focus flag chooses between the editing form and the display form of the same value.
    return CommandAnswer::success(display_typed_number(json_argument(arguments, "valeur"), type_argument(arguments), focus));
}

CommandAnswer money(const Json& arguments) {
    return CommandAnswer::success(
        money_format(json_argument(arguments, "valeur"), currency_word(text_argument(arguments, "devise"))));
}

// The keys, including camelCase deviseAffichee, are the names the page reads.
Json country_json(const Country& country) {
    return Json{{"nom", country.nom},
                {"code", country.code},
                {"indicatif", country.indicatif},
                {"devise", country.devise},
                {"deviseAffichee", country.devise_affichee}};
}

CommandAnswer country_list(const Json&) {
    Json out = Json::array();
    for (const Country& country : countries()) out.push_back(country_json(country));
    return CommandAnswer::success(std::move(out));
}

CommandAnswer country_of_code(const Json& arguments) {
    return CommandAnswer::success(country_json(country_by_code(text_argument(arguments, "code"))));
}

// The record's display key; with `module` (an id) its field order names the record.
CommandAnswer record_name(const Json& arguments) {
    const Json record = object_argument(arguments, "fiche");
    const std::string module_id = text_argument(arguments, "module");
    // An empty module id passes no module, so display_key works without a field order.
    const ModuleDefinition* module = module_id.empty() ? nullptr : &module_by_id(module_id);
    return CommandAnswer::success(display_key(record, module));
}

// {module: the referenced module's id, fiches} → [{cle, nom}]: what a reference field
// suggests, one entry per distinct display key with the words naming the record.
CommandAnswer suggestions(const Json& arguments) {
    Json out = Json::array();
    // Each suggestion is a non-const reference into the returned temporary vector, so its texts
    // can be moved out instead of copied.
    for (ReferenceSuggestion& suggestion :
         reference_suggestions(module_argument(arguments), json_argument(arguments, "fiches")))
        out.push_back({{"cle", std::move(suggestion.key)}, {"nom", std::move(suggestion.name)}});
    return CommandAnswer::success(std::move(out));
}

// Everything the form needs to present each field of a module, in `champs` order.
CommandAnswer presentation(const Json& arguments) {
    const ModuleDefinition& module = module_argument(arguments);
    // The currency word is resolved once and shared by every label, hint and width for the
    // module's fields.
    const std::string currency = currency_word(text_argument(arguments, "devise"));
    Json out = Json::array();
    for (const FieldDefinition& field : module.champs) {
        out.push_back(Json{{"cle", field.cle},
                           {"libelleComplet", full_label(field)},
                           {"libelleCourt", short_label(field, currency)},
                           {"placeholder", placeholder(field, currency)},
                           {"aide", hint(field, currency)},
                           {"infobulle", tooltip(field, currency)},
                           {"largeurLibelleEm", estimated_label_width_em(field, currency)},
                           {"demiColonne", fits_half_column(field, currency)},
                           {"estMontant", is_amount_field(field)}});
    }
    return CommandAnswer::success(std::move(out));
}

CommandAnswer badge(const Json& arguments) {
    return CommandAnswer::success(std::string(badge_colour_name(status_badge_colour(text_argument(arguments, "statut")))));
}

// Trims the texts and recomputes the values, then runs every save check:
// {ok, refus, erreurs, valeurs}.
CommandAnswer save_checks(const Json& arguments) {
    const ModuleDefinition& module = module_argument(arguments);
    Json values = object_argument(arguments, "valeurs");
    // Trimming comes before recomputing, and both come before checking. This way computed fields
    // and the checks see the same trimmed values that are sent back in valeurs.
    trim_text_values(module, values);
    recompute(module, values);
    // A missing or non-boolean peutEcrire means Denied.
    const WriteRight right = flag_argument(arguments, "peutEcrire") ? WriteRight::Granted : WriteRight::Denied;
    const SaveCheck check = check_before_save(module, values, right);
    Json errors = Json::array();
    for (const FieldError& error : check.errors) errors.push_back(Json{{"cle", error.cle}, {"message", error.message}});
    // ok is derived from the check, and refus carries any whole-record refusal alongside the
    // per-field errors.
    return CommandAnswer::success(Json{{"ok", check.ok()},
                                       {"refus", check.refusal},
                                       {"erreurs", std::move(errors)},
                                       {"valeurs", std::move(values)}});
}

CommandAnswer quick_check(const Json& arguments) {
    const ModuleDefinition& module = module_argument(arguments);
    Json values = object_argument(arguments, "valeurs");
    trim_text_values(module, values);
    recompute(module, values);
    // A message means refusal, so ok is its absence. When the check passes, message is sent as the
    // empty text rather than null.
    const auto message = check_quick_creation(module, values);
    return CommandAnswer::success(Json{{"ok", !message}, {"message", message ? *message : ""}, {"valeurs", values}});
}

}  // namespace

void add_field_commands(std::vector<CommandEntry>& entries) {
    // These names are what the page calls. They must not clash with names added by the other
    // groups, since lookup stops at the first match.
    entries.insert(entries.end(), {
        {"aujourd_hui", today},
        {"valider_date", validate},
        {"controler_date_saisie", check_typing},
        {"masquer_date", mask},
        {"segment_date", segment},
        {"date_iso_vers_fr", iso_french},
        {"date_triable", sortable},
        {"lire_nombre", parse_number},
        {"afficher_nombre", display_number},
        {"format_montant", money},
        {"pays", country_list},
        {"pays_par_code", country_of_code},
        {"cle_affichage", record_name},
        {"suggestions_reference", suggestions},
        {"presentation_champs", presentation},
        {"couleur_badge", badge},
        {"controles_enregistrement", save_checks},
        {"controle_creation_rapide", quick_check},
    });
}

}  // namespace bativa::core
