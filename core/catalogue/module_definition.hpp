#pragma once
// The shape of the catalogue: product configuration, module, field and indicator
// definitions. The data itself lives in catalogue.cpp.
#include <string>
#include <vector>

#include "util/json.hpp"

namespace bativa::core {

struct ProductConfiguration {
    std::string nom;
    std::string finalite;
    std::string identifiant_paquet;
    std::string version;
    std::string prefixe_court;
};

enum class FieldType { Texte, Select, Statut, Date, Entier, Decimal, Montant, Calcule, Reference, Textarea };

// "texte", "select", ... as stored in definitions and sent to the page.
const char* field_type_name(FieldType type);

// The value a new record starts with.
enum class AutoRule {
    None,
    Code,   // prefix + "-" + local year + "-" + last four digits of the UTC milliseconds
    Today,  // today's date, JJ/MM/AAAA
};

// A computed field's formula. Operands are field keys; each is read as a number,
// empty or non-numeric counting as 0.
struct Formula {
    enum class Kind {
        None,
        ClampedDifference,        // max(0, a − b)
        ClampedProduct,           // max(0, a × b)
        ClampedProductMinus,      // max(0, max(0, a × b) − c)
    };
    Kind kind = Kind::None;
    std::string a, b, c;
};

struct FieldDefinition {
    std::string cle;
    std::string libelle;
    FieldType type = FieldType::Texte;
    bool obligatoire = false;
    bool court = false;
    AutoRule auto_rule = AutoRule::None;
    std::string auto_prefix;           // for AutoRule::Code
    std::vector<std::string> options;  // select / statut, in display order
    std::string reference;             // referenced table, for FieldType::Reference
    Formula calcule;                   // for FieldType::Calcule
    bool refuse_negatif = false;       // a "decimal" below 0 is refused on save, as an "entier" is
};

// One test on a record's value, all tests of an indicator must hold.
struct RecordCondition {
    enum class Op {
        Equals,               // text of the value == value (case and accents included)
        NotEquals,            // text of the value != value
        FoldedEquals,         // text of the value, case and accents folded, == value (folded)
        FoldedNotEquals,      // text of the value, case and accents folded, != value (folded)
    };
    std::string field;
    Op op = Op::Equals;
    std::string value;
};

struct IndicatorDefinition {
    enum class Kind {
        Sum,        // sum of `field` over the records meeting every condition
        Count,      // number of records meeting every condition (none: every record)
        SignedSum,  // over the records meeting every condition, `field` added when `sign`
                    // holds, subtracted otherwise
    };
    std::string libelle;
    bool est_montant = false;
    Kind kind = Kind::Count;
    std::string field;
    std::vector<RecordCondition> conditions;
    RecordCondition sign;
    std::string unite;  // shown after a non-money result; empty in the catalogue
};

struct DocumentEntry {
    std::string id;
    std::string nom;
    std::string format = "A4";
    bool signable = true;
};

struct ModuleDefinition {
    std::string id;
    std::string nom;
    std::string nom_court;
    std::string icone;
    std::string table;
    std::string objet_central;
    std::vector<FieldDefinition> champs;
    std::vector<std::string> colonnes;
    std::string tri_colonne;
    std::string tri_sens;  // "asc" or "desc"
    std::vector<IndicatorDefinition> indicateurs;
    std::vector<DocumentEntry> documents;
    std::vector<Json> exemples;  // three sample value maps, computed fields left out
};

}  // namespace bativa::core
