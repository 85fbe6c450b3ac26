// The module screen's list rules handed to the page as data: how each list column
// sorts, aligns and is titled on a phone, which three columns a phone shows, the
// indicators as plain definitions, the sort keys of one column, the table layout
// preference as read from the preference store, and the form layout of a subset of
// fields (the quick-create dialog).
#include <algorithm>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "api/command_groups.hpp"
#include "api/list_rules.hpp"
#include "catalogue/catalogue.hpp"
#include "fields/amount_field.hpp"
#include "fields/date_rules.hpp"
#include "fields/money_format.hpp"
#include "layout/form_row_layout.hpp"
#include "layout/phone_pairing.hpp"
#include "util/value.hpp"

namespace bativa::core {
namespace {

bool is_type(const FieldDefinition* field, std::initializer_list<FieldType> types) {
    return field && std::find(types.begin(), types.end(), field->type) != types.end();
}

const char* condition_op_name(RecordCondition::Op op) {
    switch (op) {
        case RecordCondition::Op::Equals: return "egal";
        case RecordCondition::Op::NotEquals: return "different";
        case RecordCondition::Op::LowerEquals: return "egal_minuscule";
        case RecordCondition::Op::LowerNotEquals: return "different_minuscule";
    }
    return "egal";
}

Json condition_json(const RecordCondition& condition) {
    return Json{{"champ", condition.field}, {"op", condition_op_name(condition.op)}, {"valeur", condition.value}};
}

Json indicator_json(const IndicatorDefinition& indicator) {
    const char* kind = indicator.kind == IndicatorDefinition::Kind::Sum       ? "somme"
                       : indicator.kind == IndicatorDefinition::Kind::SignedSum ? "somme_signee"
                                                                               : "compte";
    Json conditions = Json::array();
    for (const RecordCondition& condition : indicator.conditions) conditions.push_back(condition_json(condition));
    Json out{{"libelle", indicator.libelle},
             {"estMontant", indicator.est_montant},
             {"genre", kind},
             {"champ", indicator.field},
             {"conditions", std::move(conditions)}};
    if (indicator.kind == IndicatorDefinition::Kind::SignedSum) out["signe"] = condition_json(indicator.sign);
    if (!indicator.unite.empty()) out["unite"] = indicator.unite;
    return out;
}

// Everything the list needs about a module, once per screen: its list columns with
// their label, type, sort kind, alignments, amount and status flags and phone title;
// the phone's three columns; the status field with its options; the indicators.
CommandAnswer list_definition(const Json& arguments) {
    const ModuleDefinition& module = module_by_id(text_argument(arguments, "module"));
    const std::vector<std::string> phone = phone_columns(module);
    Json columns = Json::array();
    for (const std::string& key : module.colonnes) {
        const FieldDefinition* field = find_field(module, key);
        columns.push_back(Json{{"cle", key},
                               {"libelle", field ? field->libelle : key},
                               {"type", field ? Json(field_type_name(field->type)) : Json(nullptr)},
                               {"tri", sort_kind(field)},
                               {"alignement", default_alignment(field, key)},
                               {"estMontant", field != nullptr && is_amount_field(*field)},
                               {"estStatut", is_type(field, {FieldType::Statut})},
                               {"titreTelephone", phone_title(field ? field->libelle : key)},
                               {"alignementTelephone", phone_alignment(field)},
                               {"monnaieTelephone", is_phone_money_column(field)}});
    }
    Json status = nullptr;
    for (const FieldDefinition& field : module.champs) {
        if (field.type != FieldType::Statut) continue;
        status = Json{{"cle", field.cle}, {"options", field.options}};
        break;
    }
    Json indicators = Json::array();
    for (const IndicatorDefinition& indicator : module.indicateurs) indicators.push_back(indicator_json(indicator));
    return CommandAnswer::success(Json{{"colonnes", std::move(columns)},
                                       {"colonnesTelephone", phone},
                                       {"statut", std::move(status)},
                                       {"indicateurs", std::move(indicators)}});
}

// How one column sorts and the sort key of each of its values, in order: {tri, cles}
// with numbers for "nombre" (missing, empty or unreadable as 0), AAAA-MM-JJ texts for
// "date" (other texts unchanged), the value as text for "texte".
CommandAnswer sort_keys(const Json& arguments) {
    const ModuleDefinition& module = module_by_id(text_argument(arguments, "module"));
    const std::string_view kind = sort_kind(find_field(module, text_argument(arguments, "colonne")));
    const Json& values = json_argument(arguments, "valeurs");
    Json keys = Json::array();
    if (values.is_array()) {
        for (const Json& value : values) {
            if (kind == "nombre") keys.push_back(number_or_zero(value));
            else if (kind == "date") keys.push_back(sortable_date(value_text(value)));
            else keys.push_back(value_text(value));
        }
    }
    return CommandAnswer::success(Json{{"tri", kind}, {"cles", std::move(keys)}});
}

bool one_of(const Json& value, std::initializer_list<std::string_view> words) {
    if (!value.is_string()) return false;
    const std::string& text = value.get_ref<const std::string&>();
    return std::find(words.begin(), words.end(), text) != words.end();
}

// An alignment override keeping only recognised `h`, `v` and `pad` members.
Json clean_override(const Json& value) {
    Json out = Json::object();
    if (!value.is_object()) return out;
    if (value.contains("h") && one_of(value["h"], {"left", "center", "right"})) out["h"] = value["h"];
    if (value.contains("v") && one_of(value["v"], {"top", "middle", "bottom"})) out["v"] = value["v"];
    if (value.contains("pad") && one_of(value["pad"], {"compact", "normal", "confort"})) out["pad"] = value["pad"];
    return out;
}

Json clean_overrides(const Json& value) {
    Json out = Json::object();
    if (!value.is_object()) return out;
    for (const auto& [key, item] : value.items()) {
        Json cleaned = clean_override(item);
        if (!cleaned.empty()) out[key] = std::move(cleaned);
    }
    return out;
}

// The table layout preference read from its stored text: per module id
// {densiteGlobale, colonnes, cellules}; an unknown density reads as "normal", unknown
// override members and empty overrides are dropped; an unreadable text gives {}.
CommandAnswer table_layouts(const Json& arguments) {
    const Json parsed = Json::parse(text_argument(arguments, "texte"), nullptr, false);
    Json out = Json::object();
    if (!parsed.is_object()) return CommandAnswer::success(std::move(out));
    for (const auto& [module_id, layout] : parsed.items()) {
        if (!layout.is_object()) continue;
        const Json density = layout.contains("densiteGlobale") ? layout["densiteGlobale"] : Json();
        const bool known = one_of(density, {"compact", "normal", "confort"});
        out[module_id] = Json{{"densiteGlobale", known ? density : Json("normal")},
                              {"colonnes", clean_overrides(layout.contains("colonnes") ? layout["colonnes"] : Json())},
                              {"cellules", clean_overrides(layout.contains("cellules") ? layout["cellules"] : Json())}};
    }
    return CommandAnswer::success(std::move(out));
}

// The form layout of the listed fields only (unknown keys skipped), in the given order.
CommandAnswer fields_layout(const Json& arguments) {
    const ModuleDefinition& module = module_by_id(text_argument(arguments, "module"));
    const std::string currency = currency_word(text_argument(arguments, "devise"));
    std::vector<FieldDefinition> fields;
    const Json& keys = json_argument(arguments, "cles");
    if (keys.is_array()) {
        for (const Json& key : keys) {
            const FieldDefinition* field = key.is_string() ? find_field(module, key.get<std::string>()) : nullptr;
            if (field) fields.push_back(*field);
        }
    }
    return CommandAnswer::success(form_layout_json(fields, currency));
}

}  // namespace

void add_list_commands(std::vector<CommandEntry>& entries) {
    entries.insert(entries.end(), {
        {"definition_liste", list_definition},
        {"cles_tri", sort_keys},
        {"lire_disposition_tableau", table_layouts},
        {"disposition_champs", fields_layout},
    });
}

}  // namespace bativa::core
