// The module screen's list rules handed to the page as data: how each list column
// sorts, aligns and is titled on a phone, which three columns a phone shows, the
// indicators as plain definitions, the sort keys of one column, the table layout
// preference as read from the preference store and resolved for drawing, and the form
// layout of a subset of fields (the quick-create dialog).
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
        case RecordCondition::Op::FoldedEquals: return "egal_replie";
        case RecordCondition::Op::FoldedNotEquals: return "different_replie";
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

// The table layout preference read from its stored text: per module id
// {densiteGlobale, colonnes, cellules}; an unknown density reads as "normal", unknown
// override members and empty overrides are dropped; an unreadable text gives {}.
CommandAnswer table_layouts(const Json& arguments) {
    const Json parsed = Json::parse(text_argument(arguments, "texte"), nullptr, false);
    Json out = Json::object();
    if (!parsed.is_object()) return CommandAnswer::success(std::move(out));
    for (const auto& [module_id, layout] : parsed.items()) {
        if (layout.is_object()) out[module_id] = table_layout_json(table_layout_from_json(layout));
    }
    return CommandAnswer::success(std::move(out));
}

// One module's table layout resolved for drawing: {colonnes, cellules} where `colonnes`
// gives every field's and list column's alignment {h, v, pad} and `cellules` the
// alignment of every overridden cell ("{row id}::{column key}", the header row's cells
// included). A cell missing from `cellules` takes its column's.
CommandAnswer resolved_layout(const Json& arguments) {
    const ModuleDefinition& module = module_by_id(text_argument(arguments, "module"));
    const TableLayoutPreference layout = table_layout_from_json(json_argument(arguments, "disposition"));
    const auto default_h = [&](const std::string& key) { return default_alignment(find_field(module, key), key); };
    Json columns = Json::object();
    const auto add_column = [&](const std::string& key) {
        columns[key] = cell_alignment_json(effective_alignment(layout, "", key, default_h(key)));
    };
    for (const FieldDefinition& field : module.champs) add_column(field.cle);
    for (const std::string& key : module.colonnes) add_column(key);
    Json cells = Json::object();
    for (const auto& [cell_key, item] : layout.cells) {
        const std::size_t split = cell_key.rfind("::");
        if (split == std::string::npos) continue;
        const std::string row = cell_key.substr(0, split);
        const std::string column = cell_key.substr(split + 2);
        cells[cell_key] = cell_alignment_json(effective_alignment(layout, row, column, default_h(column)));
    }
    return CommandAnswer::success(Json{{"colonnes", std::move(columns)}, {"cellules", std::move(cells)}});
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
        {"disposition_resolue", resolved_layout},
        {"disposition_champs", fields_layout},
    });
}

}  // namespace bativa::core
