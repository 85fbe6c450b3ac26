#pragma once
// The certificate of a passed module and the diploma of the whole training: the facts
// they carry, every text the preview and the PDF show, and the PDF itself (A4 portrait).
#include <cstdint>
#include <string>
#include <vector>

#include "pdf/result.hpp"
#include "util/json.hpp"

namespace bativa::core {

enum class TitleKind { Certificate, Diploma };

struct TitleFacts {
    TitleKind kind = TitleKind::Certificate;
    std::string learner;
    std::string module_id;  // certificate only
    double note = 0;        // certificate only, 0..20
    std::string passed_on;  // JJ/MM/AAAA
    std::string issued_on;  // JJ/MM/AAAA
    std::string reference;
};

// The certificate of `learner` from its stored result row; refused while the row is not
// a pass.
pdf::Result<TitleFacts> certificate_facts(const std::string& learner, const std::string& module_id,
                                          const Json& result);

// The diploma of `learner`, dated today with a new reference "DIPL-BTV-NNNN" (last four
// digits of `epoch_ms`); refused unless every module of the catalogue is passed in `results`.
pdf::Result<TitleFacts> diploma_facts(const std::string& learner, const Json& results, const std::string& today,
                                      std::int64_t epoch_ms);

// The facts and every text of the preview, with the PDF's file name. The page sends the
// object back to draw the PDF.
Json title_view(const TitleFacts& facts);

// The facts of a view made by title_view(); refused when they are missing.
pdf::Result<TitleFacts> facts_from_view(const Json& view);

std::vector<std::uint8_t> render_title_pdf(const TitleFacts& facts);

}  // namespace bativa::core
