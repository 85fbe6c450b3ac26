/*
 * Google Test checks of the catalogue's public functions: lookups by id and table, the internal
 * consistency of every definition, automatic codes, new-record defaults, recompute and the sample
 * records. Every test reads the same static catalogue, so a change to one definition in
 * catalogue.cpp can break several groups at once. Many expectations compare dump() strings rather
 * than Json values, which also pins key order and whether a value is a number or text.
 */
#include "catalogue/catalogue.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace bativa::core {
namespace {

// Used to check that every name a definition uses points at a real field of the same module.
bool has_field(const ModuleDefinition& module, const std::string& cle) {
    return find_field(module, cle) != nullptr;
}

// sample_record fills in the computed fields, which the stored exemples lack, so tests of figures
// go through it.
Json recomputed_samples(const ModuleDefinition& module) {
    Json records = Json::array();
    for (std::size_t i = 0; i < module.exemples.size(); ++i) records.push_back(sample_record(module, i));
    return records;
}

// ---------------------------------------------------------------------------- lookups

TEST(Catalogue, ModulesComeInCatalogueOrderAndAreFoundByIdAndTable) {
    struct Case {
        const char* id;
        const char* table;
    };
    // Listed in catalogue order, so the loop checks position as well as lookup.
    const Case cases[] = {
        {"module1", "chantiers_maconnerie"}, {"module2", "devis_encaissements"},
        {"module3", "materiaux_chantier"},   {"module4", "equipe_manoeuvres"},
        {"module5", "outillage_caisse"},
    };
    ASSERT_EQ(catalogue().size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].id);
        EXPECT_EQ(catalogue()[i].id, cases[i].id);
        EXPECT_EQ(catalogue()[i].table, cases[i].table);
        // Address comparison proves the lookups return the catalogue's own elements, not copies.
        EXPECT_EQ(&module_by_id(cases[i].id), &catalogue()[i]);
        EXPECT_EQ(module_by_table(cases[i].table), &catalogue()[i]);
    }
}

TEST(Catalogue, UnknownIdFallsBackToFirstModuleAndUnknownTableGivesNothing) {
    // Matching is exact: a different case, a trailing space or a table name used as id all fall
    // back to module1.
    for (const char* id : {"", "module6", "Module1", "chantiers_maconnerie", "module1 "})
        EXPECT_EQ(module_by_id(id).id, "module1") << id;
    // Table lookup has no fallback; near misses give nullptr.
    for (const char* table : {"", "Chantiers_maconnerie", "module1", "journal", "outillage_caisse "})
        EXPECT_EQ(module_by_table(table), nullptr) << table;
}

TEST(Catalogue, FieldTypeNames) {
    const std::pair<FieldType, const char*> cases[] = {
        {FieldType::Texte, "texte"},     {FieldType::Select, "select"},     {FieldType::Statut, "statut"},
        {FieldType::Date, "date"},       {FieldType::Entier, "entier"},     {FieldType::Decimal, "decimal"},
        {FieldType::Montant, "montant"}, {FieldType::Calcule, "calcule"},   {FieldType::Reference, "reference"},
        {FieldType::Textarea, "textarea"},
    };
    // Pins the lowercase name each FieldType maps to.
    for (const auto& [type, name] : cases) EXPECT_STREQ(field_type_name(type), name);
}

// ---------------------------------------------------------------------------- definitions

// Every name that a definition uses must designate something that exists.
TEST(Catalogue, DefinitionsOnlyNameExistingFieldsAndTables) {
    for (const ModuleDefinition& module : catalogue()) {
        SCOPED_TRACE(module.id);
        // insert().second is false for a repeated key, which flags a duplicate within one module.
        std::set<std::string> keys;
        for (const FieldDefinition& field : module.champs) {
            SCOPED_TRACE(field.cle);
            EXPECT_TRUE(keys.insert(field.cle).second) << "duplicate key";
            const bool choice = field.type == FieldType::Select || field.type == FieldType::Statut;
            EXPECT_EQ(!field.options.empty(), choice);
            // References must name a table and non-references must not; that table must then
            // resolve to a module.
            EXPECT_EQ(field.type == FieldType::Reference, !field.reference.empty());
            if (field.type == FieldType::Reference) {
                EXPECT_NE(module_by_table(field.reference), nullptr);
            }
            EXPECT_EQ(field.auto_rule == AutoRule::Code, !field.auto_prefix.empty());
            EXPECT_EQ(field.type == FieldType::Calcule, field.calcule.kind != Formula::Kind::None);
            // Every field is required except the computed ones and the closing note.
            EXPECT_EQ(field.obligatoire, field.type != FieldType::Calcule && field.cle != "observations");
        }
        // Second pass: formula operands must be fields of the same module; c is checked only for
        // the one kind that reads it.
        for (const FieldDefinition& field : module.champs) {
            if (field.type != FieldType::Calcule) continue;
            EXPECT_TRUE(has_field(module, field.calcule.a)) << field.cle;
            EXPECT_TRUE(has_field(module, field.calcule.b)) << field.cle;
            if (field.calcule.kind == Formula::Kind::ClampedProductMinus) {
                EXPECT_TRUE(has_field(module, field.calcule.c)) << field.cle;
            }
        }
        // Every module shows exactly six columns and sorts by an existing field in descending
        // order.
        EXPECT_EQ(module.colonnes.size(), 6u);
        for (const std::string& column : module.colonnes) EXPECT_TRUE(has_field(module, column)) << column;
        EXPECT_TRUE(has_field(module, module.tri_colonne));
        EXPECT_EQ(module.tri_sens, "desc");
        EXPECT_EQ(module.indicateurs.size(), 4u);
        for (const IndicatorDefinition& indicator : module.indicateurs) {
            SCOPED_TRACE(indicator.libelle);
            // est_montant marks sums and signed sums; Count indicators must leave it false.
            EXPECT_EQ(indicator.est_montant, indicator.kind != IndicatorDefinition::Kind::Count);
            if (indicator.kind != IndicatorDefinition::Kind::Count) {
                EXPECT_TRUE(has_field(module, indicator.field));
            }
            for (const RecordCondition& condition : indicator.conditions)
                EXPECT_TRUE(has_field(module, condition.field)) << condition.field;
        }
        ASSERT_FALSE(module.documents.empty());
        // The document helper sets neither format nor signable, so these lines check their
        // defaults.
        for (const DocumentEntry& document : module.documents) {
            EXPECT_EQ(document.format, "A4");
            EXPECT_TRUE(document.signable);
        }
        // Three samples per module, which the sample tests index as ranks 1 to 3.
        EXPECT_EQ(module.exemples.size(), 3u);
    }
}

// Module5's summary has eight labels: all its fields except the optional note. The hand-built
// module's fields keep obligatoire at its default, so the fallback applies: five fields give the
// first four, two give both, none gives an empty string.
TEST(Catalogue, RequiredFieldSummaryListsRequiredLabelsElseTheFirstFour) {
    EXPECT_EQ(required_field_summary(module_by_id("module5")),
              "Réf. caisse, Date opération, Type mouvement, Code chantier, Motif ou outil, Mode règlement, "
              "Montant, Statut");

    ModuleDefinition none_required;
    for (const char* label : {"Un", "Deux", "Trois", "Quatre", "Cinq"}) {
        FieldDefinition field;
        field.cle = label;
        field.libelle = label;
        none_required.champs.push_back(field);
    }
    EXPECT_EQ(required_field_summary(none_required), "Un, Deux, Trois, Quatre");
    none_required.champs.resize(2);
    EXPECT_EQ(required_field_summary(none_required), "Un, Deux");
    EXPECT_EQ(required_field_summary(ModuleDefinition{}), "");
}

// ---------------------------------------------------------------------------- automatic codes

TEST(AutomaticCode, KeepsTheLastFourDigitsWithTheirLeadingZeros) {
    struct Case {
        int year;
        std::int64_t epoch_ms;
        const char* expected;
    };
    // An epoch_ms ending in 0417 keeps 0417 and one ending in 0000 keeps 0000; 42 has under four
    // digits and stays 42 unpadded; year 987 is padded to four digits.
    const Case cases[] = {
        {2026, 1772000000417, "CHA-2026-0417"},
        {2026, 1772000000000, "CHA-2026-0000"},
        {2026, 1772000009999, "CHA-2026-9999"},
        {2026, 10000, "CHA-2026-0000"},
        {2026, 5000, "CHA-2026-5000"},
        {2026, 42, "CHA-2026-42"},  // fewer than four digits: what there is
        {2026, 0, "CHA-2026-0"},
        {987, 1772000000417, "CHA-0987-0417"},
        {5, 1772000000417, "CHA-0005-0417"},
    };
    for (const Case& c : cases) {
        Clock clock;
        clock.year = c.year;
        clock.epoch_ms = c.epoch_ms;
        EXPECT_EQ(automatic_code("CHA", clock), c.expected) << c.year << " " << c.epoch_ms;
    }
}

// ---------------------------------------------------------------------------- new-record defaults

Clock march_ninth_2026() {
    Clock clock;
    clock.year = 2026;
    clock.month = 3;
    clock.day = 9;
    clock.epoch_ms = 1773050400417;
    return clock;
}

TEST(NewRecordDefaults, SiteStartsWithCodeTodayFirstOptionsAndZeroRemainder) {
    // Inputs start as empty strings while the computed reste_a_payer is the number 0, since
    // defaults are recomputed; both dates take the clock's day in dd/mm/yyyy form.
    const Json expected = {
        {"code_chantier", "CHA-2026-0417"},
        {"client_nom", ""},
        {"telephone", ""},
        {"type_ouvrage", "Maison parpaings"},
        {"quartier", ""},
        {"date_debut", "09/03/2026"},
        {"date_fin_prevue", "09/03/2026"},
        {"surface_m2", ""},
        {"montant_attendu", ""},
        {"montant_verse", ""},
        {"reste_a_payer", 0},
        {"statut", "En cours"},
        {"observations", ""},
    };
    const Json values = new_record_defaults(module_by_id("module1"), march_ninth_2026());
    EXPECT_EQ(values.dump(), expected.dump());  // same keys, same order, same value types
}

TEST(NewRecordDefaults, QuotesAndCashUseTheCaiPrefixOtherModulesTheirOwn) {
    const std::pair<const char*, const char*> cases[] = {
        {"module2", "numero_piece"}, {"module3", "reference_bon"}, {"module4", "reference_paie"},
        {"module5", "reference_mvt"}};
    // module2 and module5 share the CAI prefix, so their expected codes are identical.
    const char* prefixes[] = {"CAI-2026-0417", "MAT-2026-0417", "EQU-2026-0417", "CAI-2026-0417"};
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const ModuleDefinition& module = module_by_id(cases[i].first);
        const Json values = new_record_defaults(module, march_ninth_2026());
        EXPECT_EQ(values[cases[i].second], prefixes[i]) << module.id;
        // One key per field, computed ones included.
        ASSERT_EQ(values.size(), module.champs.size());
        for (const FieldDefinition& field : module.champs) {
            if (field.type == FieldType::Calcule) {
                // dump() gives "0" only for the number zero, not for the text "0".
                EXPECT_EQ(values[field.cle].dump(), "0") << field.cle;
            }
            if (field.type == FieldType::Date) {
                EXPECT_EQ(values[field.cle], "09/03/2026") << field.cle;
            }
        }
    }
}

// Day 2, month 1 and year 987 show that each part is zero-padded, to two, two and four digits.
TEST(NewRecordDefaults, DatesArePaddedToJjMmAaaa) {
    Clock clock;
    clock.year = 987;
    clock.month = 1;
    clock.day = 2;
    EXPECT_EQ(new_record_defaults(module_by_id("module4"), clock)["date_paie"], "02/01/0987");
}

// ---------------------------------------------------------------------------- recompute

TEST(Recompute, ProductAndRemainderAreClampedAtZero) {
    struct Case {
        Json quantite, prix, verse;
        const char* total;
        const char* reste;
    };
    // Each case feeds quantite, prix_unitaire and montant_verse to module2's two formulas. Numbers
    // inside strings are read, surrounding spaces allowed; empty, null or non-numeric text counts
    // as 0; 2.5 × 1000.5 = 2501.25, and minus 1 paid gives 2500.25.
    const Case cases[] = {
        {135, 10000, 1000000, "1350000", "350000"},
        {135, 10000, 2000000, "1350000", "0"},  // overpaid: no credit
        {"135", " 10000 ", "1000000", "1350000", "350000"},
        {"", 10000, "", "0", "0"},
        {nullptr, 10000, 0, "0", "0"},
        {"abc", 10000, "12 FCFA", "0", "0"},  // non-numeric counts as 0
        {-5, 1000, 0, "0", "0"},
        {-5, 1000, -3000, "0", "3000"},     // the remainder starts from the clamped product
        {"2.5", "1000.5", 1, "2501.25", "2500.25"},
        {"Infinity", 0, 0, "0", "0"},       // ∞ × 0 is not a number: 0
    };
    const ModuleDefinition& quotes = module_by_id("module2");
    for (const Case& c : cases) {
        Json values = {{"quantite", c.quantite}, {"prix_unitaire", c.prix}, {"montant_verse", c.verse}};
        SCOPED_TRACE(values.dump());
        recompute(quotes, values);
        EXPECT_EQ(values["montant_total"].dump(), c.total);
        EXPECT_EQ(values["reste_a_payer"].dump(), c.reste);
    }
}

TEST(Recompute, SiteRemainderIsAClampedDifference) {
    const ModuleDefinition& sites = module_by_id("module1");
    Json values = {{"montant_attendu", 3800000}, {"montant_verse", 2100000}};
    recompute(sites, values);
    EXPECT_EQ(values["reste_a_payer"], 1700000);
    // After montant_verse rises above montant_attendu, 3800000 − 4000000 clamps to 0.
    values["montant_verse"] = 4000000;
    recompute(sites, values);
    EXPECT_EQ(values["reste_a_payer"].dump(), "0");
}

TEST(Recompute, OverwritesStaleComputedValuesAndKeepsOtherKeys) {
    // montant_total starts as the text "1" and reste_a_payer as 999; both are replaced by numbers
    // (6 × 5000 = 30000, 30000 − 20000 = 10000) while id and est_exemple keep their places.
    Json values = {{"id", "abc"},           {"quantite", 6},  {"prix_unitaire", 5000},
                   {"montant_total", "1"}, {"montant_verse", 20000}, {"reste_a_payer", 999},
                   {"est_exemple", false}};
    recompute(module_by_id("module4"), values);
    const Json expected = {{"id", "abc"},           {"quantite", 6},  {"prix_unitaire", 5000},
                           {"montant_total", 30000}, {"montant_verse", 20000}, {"reste_a_payer", 10000},
                           {"est_exemple", false}};
    // Comparing dumps checks that the updated keys keep their original positions.
    EXPECT_EQ(values.dump(), expected.dump());
}

TEST(Recompute, LeavesValuesThatAreNotAnObjectAlone) {
    // An array, null, a string and a number are each left untouched, without an exception.
    for (Json values : {Json::array({1, 2}), Json(nullptr), Json("texte"), Json(3)}) {
        const Json before = values;
        EXPECT_NO_THROW(recompute(module_by_id("module2"), values));
        EXPECT_EQ(values, before);
    }
}

// ---------------------------------------------------------------------------- samples

TEST(Samples, UseTheModuleFieldsInFormOrderWithoutComputedValues) {
    // Stored samples hold only the non-computed fields, in champs order; choice values must be
    // listed options, numeric fields integers and other fields non-empty strings.
    for (const ModuleDefinition& module : catalogue()) {
        std::vector<std::string> expected_keys;
        for (const FieldDefinition& field : module.champs)
            if (field.type != FieldType::Calcule) expected_keys.push_back(field.cle);
        for (const Json& sample : module.exemples) {
            SCOPED_TRACE(module.id + " " + sample.dump());
            ASSERT_TRUE(sample.is_object());
            std::vector<std::string> keys;
            for (const auto& item : sample.items()) keys.push_back(item.key());
            EXPECT_EQ(keys, expected_keys);
            for (const FieldDefinition& field : module.champs) {
                // Skips absent keys, though the key-order comparison above already requires all of
                // them.
                if (!sample.contains(field.cle)) continue;
                const Json& value = sample[field.cle];
                switch (field.type) {
                    case FieldType::Select:
                    case FieldType::Statut:
                        EXPECT_TRUE(value.is_string() &&
                                    std::find(field.options.begin(), field.options.end(),
                                              value.get<std::string>()) != field.options.end())
                            << field.cle;
                        break;
                    case FieldType::Entier:
                    case FieldType::Decimal:
                    case FieldType::Montant: EXPECT_TRUE(value.is_number_integer()) << field.cle; break;
                    default: EXPECT_TRUE(value.is_string() && !value.get<std::string>().empty()) << field.cle;
                }
            }
        }
    }
}

TEST(Samples, ComputedValuesMatchTheRecordedFigures) {
    struct Case {
        const char* module;
        const char* field;
        std::int64_t rank1, rank2, rank3;
    };
    // Expected computed values by rank; a 0 remainder means that sample was paid in full or
    // overpaid.
    const Case cases[] = {
        {"module1", "reste_a_payer", 1700000, 600000, 1300000},
        {"module2", "montant_total", 1350000, 1200000, 2100000},
        {"module2", "reste_a_payer", 350000, 350000, 1200000},
        {"module3", "montant_total", 675000, 368000, 589000},
        {"module3", "reste_a_payer", 0, 0, 189000},
        {"module4", "montant_total", 60000, 30000, 45000},
        {"module4", "reste_a_payer", 0, 10000, 0},
    };
    for (const Case& c : cases) {
        const Json records = recomputed_samples(module_by_id(c.module));
        SCOPED_TRACE(std::string(c.module) + " " + c.field);
        ASSERT_EQ(records.size(), 3u);
        EXPECT_EQ(records[0].at(c.field), c.rank1);
        EXPECT_EQ(records[1].at(c.field), c.rank2);
        EXPECT_EQ(records[2].at(c.field), c.rank3);
    }
    // Index 3 is past the three samples, so sample_record returns null rather than failing.
    EXPECT_TRUE(sample_record(module_by_id("module1"), 3).is_null());
}

// Unlike the stored samples, the returned record also has the computed keys, each in its champs
// position.
TEST(Samples, RecordKeepsFormOrderWithComputedFieldsInPlace) {
    const ModuleDefinition& quotes = module_by_id("module2");
    const Json record = sample_record(quotes, 0);
    std::vector<std::string> keys;
    for (const auto& item : record.items()) keys.push_back(item.key());
    std::vector<std::string> expected;
    for (const FieldDefinition& field : quotes.champs) expected.push_back(field.cle);
    EXPECT_EQ(keys, expected);
}

TEST(Samples, PeopleAndSitesAgreeAcrossModules) {
    const ModuleDefinition& sites = module_by_id("module1");
    std::set<std::string> site_codes;
    for (const Json& site : sites.exemples) site_codes.insert(site["code_chantier"].get<std::string>());
    // The three site samples must have distinct codes, which the reference check at the end relies
    // on.
    EXPECT_EQ(site_codes.size(), 3u);

    // The quote of rank N is for the client of the site of rank N.
    const ModuleDefinition& quotes = module_by_id("module2");
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(quotes.exemples[i]["client_nom"], sites.exemples[i]["client_nom"]) << i;
        EXPECT_EQ(quotes.exemples[i]["code_chantier"], sites.exemples[i]["code_chantier"]) << i;
    }
    const std::vector<std::string> civilities = {"M.", "Mme", "M."};
    // Each site's client name starts with its expected civility and holds at least two spaces,
    // that is a civility followed by at least two name words.
    for (std::size_t i = 0; i < 3; ++i) {
        const std::string name = sites.exemples[i]["client_nom"];
        EXPECT_EQ(name.substr(0, name.find(' ')), civilities[i]) << name;
        EXPECT_GE(std::count(name.begin(), name.end(), ' '), 2) << "civility and a full name: " << name;
    }

    // The first cash movement names the first site's client by civility and surname.
    const std::string client = sites.exemples[0]["client_nom"];
    // rfind keeps the leading space, so this is the civility plus the last word of the name.
    const std::string civility_surname = client.substr(0, client.find(' ')) + client.substr(client.rfind(' '));
    EXPECT_EQ(module_by_id("module5").exemples[0]["designation"],
              "Acompte tranche élévation reçu de " + civility_surname);

    // Every reference designates a sample site.
    for (const ModuleDefinition& module : catalogue())
        for (const FieldDefinition& field : module.champs) {
            // Every reference field of every sample must hold one of the three site codes.
            if (field.type != FieldType::Reference) continue;
            for (const Json& sample : module.exemples)
                EXPECT_EQ(site_codes.count(sample[field.cle].get<std::string>()), 1u) << module.id;
        }
}

}  // namespace
}  // namespace bativa::core
