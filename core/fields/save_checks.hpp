#pragma once
// The checks a record passes before it is saved from the form, and the shorter check
// of a record created on the fly beside a reference field.
#include <optional>
#include <string>
#include <vector>

#include "catalogue/module_definition.hpp"
#include "util/json.hpp"

namespace bativa::core {

enum class WriteRight { Denied, Granted };

// One failing field: its key and the message shown under it.
struct FieldError {
    std::string cle;
    std::string message;
};

struct SaveCheck {
    std::string refusal;             // role refusal; empty when the role may write
    std::vector<FieldError> errors;  // every failing field, in `champs` order
    bool ok() const { return refusal.empty() && errors.empty(); }
};

// The values as they are saved: every "texte", "textarea" and "reference" text loses the
// white space around it (inner spaces and line breaks stay); other values are untouched.
void trim_text_values(const ModuleDefinition& module, Json& values);

// The first failing check of one field, or nothing: required and empty; else a date
// that fails full validation; else an "entier", a "montant" or a "decimal" marked
// `refuse_negatif` that reads below 0.
std::optional<std::string> field_save_error(const FieldDefinition& field, const Json& values);

// The checks before a save. Without the right to write, only the refusal "Rôle Lecteur :
// enregistrement refusé (lecture seule)."; otherwise every field is checked in `champs`
// order. `values` must carry freshly recomputed computed fields: recompute them first.
SaveCheck check_before_save(const ModuleDefinition& module, const Json& values, WriteRight right);

// The quick-creation check: the first failure only, as one message ("Le champ « … » est
// obligatoire." or "<libelle> : <date message>"); negative numbers are not refused.
// `values` must carry freshly recomputed computed fields: recompute them first.
std::optional<std::string> check_quick_creation(const ModuleDefinition& module, const Json& values);

}  // namespace bativa::core
