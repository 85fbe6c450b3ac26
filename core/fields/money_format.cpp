/*
 * Writes an amount as a rounded, space-grouped integer followed by a currency word, using the
 * number-format helpers for the digits and their grouping.
 */
#include "fields/money_format.hpp"

#include <cmath>

#include "fields/number_format.hpp"
#include "util/value.hpp"

namespace bativa::core {
namespace {

// JavaScript's Math.round: the nearest integer, halves towards +infinity (-2500.5 → -2500).
double round_half_up(double x) {
    const double floor = std::floor(x);
    // Comparing x - floor with 0.5, instead of flooring x + 0.5, keeps 0.49999999999999994 at 0.
    return x - floor >= 0.5 ? floor + 1 : floor;
}

}  // namespace

std::string currency_word(std::string_view devise) {
    std::string word = trim_js(devise);
    return word.empty() ? std::string(kDefaultCurrencyWord) : word;
}

std::string money_format(const Json& value, std::string_view currency) {
    const auto number = js_number(value);
    const double amount = number && std::isfinite(*number) ? round_half_up(*number) : 0;
    // -0.4 rounds to 0 here, which is not below 0, so it shows "0 FCFA" with no sign.
    std::string text = amount < 0 ? "-" : "";
    text += group_thousands(whole_number_digits(amount));
    text += ' ';
    text += currency_word(currency);
    return text;
}

}  // namespace bativa::core
