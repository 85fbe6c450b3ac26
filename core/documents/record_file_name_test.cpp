#include "documents/record_file_name.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue/catalogue.hpp"

namespace bativa::core {
namespace {

TEST(RecordFileName, CodeAndDisplayKeyThroughTheSafeNameRule) {
    struct Case {
        const char* module;
        Json record;
        std::string name;
    };
    const std::vector<Case> cases = {
        {"module2", {{"numero_piece", "CAI-2026-0417"}, {"designation", "Élévation parpaings"}},
         "CAI-2026-0417 - Elevation parpaings.pdf"},
        {"module4", {{"reference_paie", "EQU-2026-0042"}, {"nom_complet", "Jean-Paul N'Goma"}},
         "EQU-2026-0042 - Jean-Paul N_Goma.pdf"},
        // A site and a delivery note are named by their code: it is said once.
        {"module1", {{"code_chantier", "CHA-2026-0417"}, {"client_nom", "Mme Okemba"}}, "CHA-2026-0417.pdf"},
        {"module3", {{"reference_bon", " MAT-2026-0001 "}}, "MAT-2026-0001.pdf"},
        // Signs a file name cannot hold, dots in a row, a long designation.
        {"module5", {{"reference_mvt", "CAI-2026-0001"}, {"designation", "Achat: 2 sacs / ciment... (urgent)"}},
         "CAI-2026-0001 - Achat_ 2 sacs _ ciment. _urgent_.pdf"},
        {"module2", {{"numero_piece", "CAI-1"}, {"designation", std::string(80, 'x')}},
         "CAI-1 - " + std::string(60, 'x') + ".pdf"},
        // Without a code: the reference on documents (the first 8 characters of the id).
        {"module1", {{"id", "3f2a9c1e-77b0-4c1d"}}, "3f2a9c1e.pdf"},
        {"module1", Json::object(), "module1.pdf"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(record_file_name(module_by_id(c.module), c.record), c.name) << c.record.dump();
}

}  // namespace
}  // namespace bativa::core
