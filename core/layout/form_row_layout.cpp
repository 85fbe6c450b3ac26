/*
 * Lays out a form's fields in rows for wide screens. form_row_layout gives each field a profile
 * and base weight, walk_rows cuts the weight list into rows in order, rebalance_rows then fixes
 * rows holding one narrow field, and row_percentages shares out each row. Rows hold field indexes,
 * so layouts come back in field order with row number and share filled in.
 */
#include "layout/form_row_layout.hpp"

#include <algorithm>
#include <cstddef>
#include <numeric>

namespace bativa::core {
namespace {

using Row = std::vector<std::size_t>;  // indexes into the field list

constexpr int kFullWidth = 100;
constexpr int kMinimumShare = 10;
constexpr int kLoneFieldMaxWeight = 30;
// A merged row may pass 100 points up to this bound: 40+40 plus a lone 30 makes 110 and merges,
// 100 plus a lone 20 makes 120 and does not.
constexpr int kMergedRowMaxWeight = 115;
constexpr std::size_t kMaxFieldsPerRow = 4;
constexpr int kExcessPasses = 4;

int row_weight(const Row& row, const std::vector<int>& weights) {
    int sum = 0;
    for (const std::size_t i : row) sum += weights[i];
    return sum;
}

// Rows in definition order: a full-width field alone, others while the row keeps
// at most 4 fields and 100 points.
std::vector<Row> walk_rows(const std::vector<int>& weights) {
    std::vector<Row> rows;
    Row current;
    int current_weight = 0;
    for (std::size_t i = 0; i < weights.size(); ++i) {
        const int w = weights[i];
        const bool full = w >= kFullWidth;
        // With 20,20,20,20,20 the fifth field finds four fields in the row and starts a new one,
        // though the row weighs only 80.
        const bool overflows = current_weight + w > kFullWidth || current.size() >= kMaxFieldsPerRow;
        if (!current.empty() && (full || overflows)) {
            rows.push_back(current);
            current.clear();
            current_weight = 0;
        }
        if (full) {
            rows.push_back({i});
            continue;
        }
        current.push_back(i);
        current_weight += w;
    }
    if (!current.empty()) rows.push_back(current);
    return rows;
}

// A row holding one narrow field joins the previous row when it fits there, or else
// takes the previous row's last field.
void rebalance_rows(std::vector<Row>& rows, const std::vector<int>& weights) {
    std::size_t r = 1;
    while (r < rows.size()) {
        Row& row = rows[r];
        Row& previous = rows[r - 1];
        const bool lone_narrow = row.size() == 1 && weights[row.front()] <= kLoneFieldMaxWeight;
        // Checking the front is enough, since a full-width field always sits alone in its row.
        const bool previous_open = !previous.empty() && weights[previous.front()] < kFullWidth;
        if (!lone_narrow || !previous_open) {
            ++r;
            continue;
        }
        if (previous.size() < kMaxFieldsPerRow &&
            row_weight(previous, weights) + weights[row.front()] <= kMergedRowMaxWeight) {
            previous.push_back(row.front());
            // No increment after erasing: the next row now sits at r and is compared with the
            // grown previous row.
            rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(r));
            continue;
        }
        // A previous row of one field is left whole; otherwise rows {20,20,20,20},{20} become
        // {20,20,20},{20,20}.
        if (previous.size() >= 2) {
            row.insert(row.begin(), previous.back());
            previous.pop_back();
        }
        ++r;
    }
}

// floor(a / b) for b > 0.
long long floor_div(long long a, long long b) {
    const long long q = a / b;
    // Truncation rounds toward zero, so -7 / 2 gives -4 here, not -3, and negative weights keep a
    // remainder in [0, sum).
    return (a % b != 0 && a < 0) ? q - 1 : q;
}

}  // namespace

std::vector<int> row_percentages(const std::vector<int>& weights) {
    const std::size_t n = weights.size();
    if (n == 0) return {};
    if (n == 1) return {100};
    const long long sum = std::accumulate(weights.begin(), weights.end(), 0LL);
    if (sum <= 0) {
        std::vector<int> shares(n, 100 / static_cast<int>(n));
        shares.front() += 100 - 100 / static_cast<int>(n) * static_cast<int>(n);
        return shares;
    }
    if (sum == 100) return weights;

    // share = w × 100 / sum = whole + remainder / sum, with 0 ≤ remainder < sum.
    std::vector<int> shares(n);
    std::vector<long long> remainders(n);
    for (std::size_t i = 0; i < n; ++i) {
        const long long scaled = static_cast<long long>(weights[i]) * 100;
        const long long whole = floor_div(scaled, sum);
        remainders[i] = scaled - whole * sum;
        // The floor at 10 can push the total over 100: a weight 6 in a row summing to 106 gets 5,
        // raised to 10.
        shares[i] = static_cast<int>(std::max<long long>(whole, kMinimumShare));
    }
    const int total = std::accumulate(shares.begin(), shares.end(), 0);

    std::vector<std::size_t> order(n);
    std::iota(order.begin(), order.end(), std::size_t{0});
    if (total < 100) {
        // Missing points go by largest remainder, ties to the larger weight, then, through the
        // stable sort, to the earlier field. With 40,40,30 (sum 110) the wholes 36,36,27 have
        // remainders 40,40,30, so the first field gets the point: 37,36,27.
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            if (remainders[a] != remainders[b]) return remainders[a] > remainders[b];
            return weights[a] > weights[b];
        });
        // The modulo cycles when more points are missing than there are fields; seven weights of
        // 10 leave 2 points for the first two.
        for (int k = 0; k < 100 - total; ++k) ++shares[order[static_cast<std::size_t>(k) % n]];
        return shares;
    }
    // Excess comes off the largest shares first, never below 10. With 6,40,60 (sum 106) the shares
    // 10,37,56 carry 3 points of excess: the first pass lowers 56 and 37, the second lowers 55 to
    // 54.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return shares[a] > shares[b]; });
    int excess = total - 100;
    for (int pass = 0; pass < kExcessPasses && excess > 0; ++pass) {
        for (const std::size_t i : order) {
            if (excess == 0) break;
            if (shares[i] <= kMinimumShare) continue;
            --shares[i];
            --excess;
        }
    }
    return shares;
}

std::vector<FieldLayout> form_row_layout(const std::vector<FieldDefinition>& fields) {
    std::vector<FieldLayout> layouts(fields.size());
    std::vector<int> weights(fields.size());
    for (std::size_t i = 0; i < fields.size(); ++i) {
        layouts[i].profil = width_profile(fields[i]);
        layouts[i].poids_base = weights[i] = base_weight(layouts[i].profil);
    }
    std::vector<Row> rows = walk_rows(weights);
    rebalance_rows(rows, weights);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        std::vector<int> row_weights;
        for (const std::size_t i : rows[r]) row_weights.push_back(weights[i]);
        const std::vector<int> shares = row_percentages(row_weights);
        for (std::size_t k = 0; k < rows[r].size(); ++k) {
            layouts[rows[r][k]].pourcentage = shares[k];
            layouts[rows[r][k]].ligne_index = static_cast<int>(r);
        }
    }
    return layouts;
}

}  // namespace bativa::core
