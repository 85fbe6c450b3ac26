// Drawing documents natively: the definitions are read from the folder named by
// BATIVA_BENCH_DIR (written by the documents benchmark of the page), one benchmark per
// file, with the PDF size reported as the "octets" counter.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>

#include "documents/document_pdf.hpp"
#include "util/json.hpp"

namespace {

using bativa::core::Json;

void render(benchmark::State& state, const Json& definition) {
    std::size_t size = 0;
    for (auto _ : state) {
        const auto bytes = bativa::core::render_document_pdf(definition);
        size = bytes.size();
        benchmark::DoNotOptimize(bytes.data());
    }
    state.counters["octets"] = static_cast<double>(size);
}

}  // namespace

int main(int argc, char** argv) {
    const char* folder = std::getenv("BATIVA_BENCH_DIR");
    if (!folder) {
        std::cerr << "BATIVA_BENCH_DIR manquant : dossier des définitions de documents\n";
        return 2;
    }
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path());
        Json definition = Json::parse(std::string(std::istreambuf_iterator<char>(in), {}), nullptr, false);
        if (!definition.is_object()) continue;
        benchmark::RegisterBenchmark(entry.path().stem().string().c_str(), render, definition)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
