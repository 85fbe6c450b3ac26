/*
 * Holds a fixed table of countries and looks them up by two-letter code, with a default entry when
 * the code is unknown.
 */
#include "fields/countries.hpp"

#include <array>

namespace bativa::core {
namespace {

// XAF and XOF countries both display "FCFA"; only the Democratic Republic of the Congo shows its
// ISO code.
constexpr std::array<Country, 13> kCountries = {{
    {"Cameroun", "CM", "+237", "XAF", "FCFA"},
    {"République centrafricaine", "CF", "+236", "XAF", "FCFA"},
    {"République du Congo", "CG", "+242", "XAF", "FCFA"},
    {"Gabon", "GA", "+241", "XAF", "FCFA"},
    {"Tchad", "TD", "+235", "XAF", "FCFA"},
    {"Bénin", "BJ", "+229", "XOF", "FCFA"},
    {"Burkina Faso", "BF", "+226", "XOF", "FCFA"},
    {"Côte d'Ivoire", "CI", "+225", "XOF", "FCFA"},
    {"Mali", "ML", "+223", "XOF", "FCFA"},
    {"Niger", "NE", "+227", "XOF", "FCFA"},
    {"Sénégal", "SN", "+221", "XOF", "FCFA"},
    {"Togo", "TG", "+228", "XOF", "FCFA"},
    {"République démocratique du Congo", "CD", "+243", "CDF", "CDF"},
}};

// This is an index into kCountries, so it depends on table order: moving an entry changes the
// fallback country.
constexpr std::size_t kFallbackCountry = 2;  // République du Congo

}  // namespace

std::span<const Country> countries() { return kCountries; }

// Exact, case-sensitive match: "cg" is unknown and gets the fallback.
const Country& country_by_code(std::string_view code) {
    for (const Country& country : kCountries)
        if (country.code == code) return country;
    return kCountries[kFallbackCountry];
}

}  // namespace bativa::core
