// Recompute + save checks of one record, and indicator evaluation over 5,000 records:
// the direct C++ calls, and the same work through the JSON command surface the page uses.
#include <benchmark/benchmark.h>

#include "api/core_commands.hpp"
#include "catalogue/catalogue.hpp"
#include "fields/save_checks.hpp"

namespace bativa::core {
namespace {

Json quote_record() {
    return Json{{"numero_piece", "CAI-2026-0417"}, {"date_piece", "25/11/2026"},
                {"code_chantier", "BTV-2026-001"},  {"client_nom", "M. Aimé Mabiala"},
                {"designation", "Élévation murs porteurs en parpaings de 15"},
                {"etape_travaux", "Élévation parpaings"}, {"quantite", 135},
                {"prix_unitaire", 10000}, {"montant_verse", 1000000},
                {"mode_reglement", "MTN Mobile Money"}, {"statut", "Acompte"},
                {"observations", "Main-d'œuvre élévation + linteaux."}};
}

// 5,000 cash movements with every kind of movement and status, some cancelled.
Json cash_records() {
    const char* kinds[] = {"Entrée", "Sortie", "Location matériel", "Entretien outil"};
    const char* statuses[] = {"Validé", "En service", "En panne", "À restituer", "Annulée"};
    Json records = Json::array();
    for (int i = 0; i < 5000; ++i)
        records.push_back(Json{{"reference_mvt", "CAI-2026-" + std::to_string(1000 + i)},
                               {"type_mouvement", kinds[i % 4]},
                               {"montant_mvt", 1000 + (i * 37) % 90000},
                               {"statut", statuses[i % 5]}});
    return records;
}

void RecomputeAndSaveChecks(benchmark::State& state) {
    const ModuleDefinition& module = module_by_id("module2");
    const Json base = quote_record();
    for (auto _ : state) {
        Json values = base;
        recompute(module, values);
        const SaveCheck check = check_before_save(module, values, WriteRight::Granted);
        benchmark::DoNotOptimize(check);
    }
}
BENCHMARK(RecomputeAndSaveChecks);

void SaveChecksCommand(benchmark::State& state) {
    const std::string arguments =
        Json{{"module", "module2"}, {"valeurs", quote_record()}, {"peutEcrire", true}}.dump();
    for (auto _ : state) benchmark::DoNotOptimize(call_core("controles_enregistrement", arguments));
}
BENCHMARK(SaveChecksCommand);

void IndicatorsOver5000Records(benchmark::State& state) {
    const ModuleDefinition& module = module_by_id("module5");
    const Json records = cash_records();
    for (auto _ : state)
        for (const auto& indicator : module.indicateurs)
            benchmark::DoNotOptimize(evaluate_indicator(indicator, records));
    state.SetItemsProcessed(state.iterations() * 5000);
}
BENCHMARK(IndicatorsOver5000Records)->Unit(benchmark::kMillisecond);

void IndicatorsCommandOver5000Records(benchmark::State& state) {
    const std::string arguments = Json{{"module", "module5"}, {"fiches", cash_records()}}.dump();
    for (auto _ : state) benchmark::DoNotOptimize(call_core("evaluer_indicateurs", arguments));
    state.SetItemsProcessed(state.iterations() * 5000);
}
BENCHMARK(IndicatorsCommandOver5000Records)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bativa::core

BENCHMARK_MAIN();
