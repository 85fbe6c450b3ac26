#pragma once
// The form row layout of wide screens: fields flow in rows of at most four, each
// with an integer share of its row's width.
#include <vector>

#include "catalogue/module_definition.hpp"
#include "layout/width_profile.hpp"

namespace bativa::core {

struct FieldLayout {
    WidthProfile profil;
    int poids_base;    // 10, 20, 30, 40 or 100
    int pourcentage;   // share of the row, 10..100; a row's shares add up to 100
    int ligne_index;   // row number, from 0
};

// Integer percentages for the weights of one row, in order: nothing for no weight;
// 100 for one; equal shares (the first taking the rest) when the weights sum to 0 or
// less; the weights themselves when they sum to 100; otherwise shares proportional to
// the weights, each at least 10, with missing or excess points spread to reach 100
// (excess taken back over at most four passes).
std::vector<int> row_percentages(const std::vector<int>& weights);

// One layout per field, in the given order: fields are placed in rows (a full-width
// field alone, at most four fields and 100 weight points a row), lone narrow fields
// are then merged with or fed by the previous row, and each row is shared out.
std::vector<FieldLayout> form_row_layout(const std::vector<FieldDefinition>& fields);

}  // namespace bativa::core
