// Recompute + save checks of one record: the direct C++ calls, and the same work through
// the JSON command surface the page uses.
#include <benchmark/benchmark.h>

#include "api/core_commands.hpp"
#include "catalogue/catalogue.hpp"
#include "fields/save_checks.hpp"

namespace bativa::core {
namespace {

// Builds one quote record holding only inputs: montant_total and reste_a_payer are absent, so
// recompute must add them (135 × 10000 = 1350000, minus 1000000 paid = 350000).
Json quote_record() {
    return Json{{"numero_piece", "CAI-2026-0417"}, {"date_piece", "25/11/2026"},
                {"code_chantier", "BTV-2026-001"},  {"client_nom", "M. Aimé Mabiala"},
                {"designation", "Élévation murs porteurs en parpaings de 15"},
                {"etape_travaux", "Élévation parpaings"}, {"quantite", 135},
                {"prix_unitaire", 10000}, {"montant_verse", 1000000},
                {"mode_reglement", "MTN Mobile Money"}, {"statut", "Acompte"},
                {"observations", "Main-d'œuvre élévation + linteaux."}};
}

void RecomputeAndSaveChecks(benchmark::State& state) {
    const ModuleDefinition& module = module_by_id("module2");
    const Json base = quote_record();
    for (auto _ : state) {
        // Copying base inside the loop gives every iteration the same uncomputed input; the copy's
        // cost is part of the measured time.
        Json values = base;
        recompute(module, values);
        const SaveCheck check = check_before_save(module, values, WriteRight::Granted);
        benchmark::DoNotOptimize(check);
    }
}
BENCHMARK(RecomputeAndSaveChecks);

void SaveChecksCommand(benchmark::State& state) {
    // The argument text is serialized once, outside the timed loop, so each iteration times only
    // the call_core command on that string.
    const std::string arguments =
        Json{{"module", "module2"}, {"valeurs", quote_record()}, {"peutEcrire", true}}.dump();
    for (auto _ : state) benchmark::DoNotOptimize(call_core("controles_enregistrement", arguments));
}
BENCHMARK(SaveChecksCommand);

}  // namespace
}  // namespace bativa::core

BENCHMARK_MAIN();
