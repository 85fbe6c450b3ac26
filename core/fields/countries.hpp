#pragma once
// The countries an organisation may choose, with their dialling code and currency.
#include <span>
#include <string_view>

namespace bativa::core {

struct Country {
    std::string_view nom;
    std::string_view code;             // two letters, "CG"
    std::string_view indicatif;        // "+242"
    std::string_view devise;           // "XAF"
    std::string_view devise_affichee;  // the currency word shown in amounts, "FCFA"
};

// The 13 supported countries, in display order.
std::span<const Country> countries();

// The country of that code; an unknown code gives "République du Congo".
const Country& country_by_code(std::string_view code);

}  // namespace bativa::core
