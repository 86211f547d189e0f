// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/mann_kendall.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace cie {

namespace {

// P(|Z| >= z) for a standard normal Z.
double TwoSidedNormal(double z) { return std::erfc(std::abs(z) / std::numbers::sqrt2); }

// KendallScoreOf calls this for the whole series and again for each group of t equal values. A
// group of one gives 0 and so changes nothing; a tied pair gives 2 * 1 * 9 = 18, which takes
// exactly 1 off the variance once it is divided by 18.
double TieTerm(double t) { return t * (t - 1) * (2 * t + 5); }

// The normal approximation with continuity correction.
std::optional<double> NormalP(double s, double variance) {
    // Written as a negation so that a NaN variance is refused along with 0, which is what a series
    // of equal values has.
    if (!(variance > 0)) return std::nullopt;
    // S = 0 has to leave here: the correction below would move it to 1 and give a p-value below 1.
    if (s == 0) return 1.0;
    // Moves S one step towards 0, so S = 5 counts as 4 and S = -5 as -4.
    const double corrected = s > 0 ? s - 1 : s + 1;
    return TwoSidedNormal(corrected / std::sqrt(variance));
}

// Ranks 1..n of `values`, ties given their mean rank.
std::vector<double> Ranks(std::span<const double> values) {
    std::vector<std::size_t> order(values.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Sorts indexes rather than values, so that each rank can be written back at its value's place
    // in time. The order among equal values does not matter, as they share one rank. A NaN would
    // break the ordering std::sort relies on.
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return values[a] < values[b]; });
    std::vector<double> ranks(values.size());
    for (std::size_t start = 0; start < order.size();) {
        std::size_t end = start + 1;
        while (end < order.size() && values[order[end]] == values[order[start]]) ++end;
        // Positions start..end - 1 hold the ranks start + 1..end: a pair at positions 1 and 2 gets
        // (2 + 3) / 2 = 2.5.
        const double mean = (static_cast<double>(start + 1) + static_cast<double>(end)) / 2.0;
        for (std::size_t k = start; k < end; ++k) ranks[order[k]] = mean;
        start = end;
    }
    return ranks;
}

}  // namespace

KendallScore KendallScoreOf(std::span<const double> values, double resolution) {
    KendallScore score;
    score.Values = static_cast<int>(values.size());
    // Whole steps of the resolution make the test for ties exact: at 1e-4, both 12.30001 and
    // 12.30004 become 123000.
    std::vector<std::int64_t> steps(values.size());
    for (std::size_t i = 0; i < values.size(); ++i)
        steps[i] = static_cast<std::int64_t>(std::llround(values[i] / resolution));
    for (std::size_t i = 0; i < steps.size(); ++i)
        for (std::size_t j = i + 1; j < steps.size(); ++j) score.S += (steps[j] > steps[i]) - (steps[j] < steps[i]);
    // Sorting brings ties together for the variance but loses the time order, so S has to be
    // summed before it. For 1, 3, 2 the pairs give S = 1 + 1 - 1 = 1, and the variance is 3 * 2 *
    // 11 / 18 = 3.67.
    std::sort(steps.begin(), steps.end());
    const auto n = static_cast<double>(steps.size());
    double variance = TieTerm(n);
    for (std::size_t start = 0; start < steps.size();) {
        std::size_t end = start + 1;
        while (end < steps.size() && steps[end] == steps[start]) ++end;
        if (end - start > 1) score.Ties = true;
        variance -= TieTerm(static_cast<double>(end - start));
        start = end;
    }
    score.Variance = variance / 18.0;
    return score;
}

double ExactKendallTail(int n, double s) {
    // Permutations of n by their number of inversions D (Mahonian numbers);
    // S = N - 2D with N = n(n-1)/2 pairs, so S >= s when D <= (N - s) / 2.
    const int pairs = n * (n - 1) / 2;
    std::vector<double> count(static_cast<std::size_t>(pairs + 1), 0.0);
    count[0] = 1;
    // Placing the k-th item among k - 1 others adds 0 to k - 1 inversions, so each count spreads
    // over k places. For n = 3 the counts end as 1, 2, 2, 1.
    for (int k = 2; k <= n; ++k) {
        std::vector<double> next(count.size(), 0.0);
        for (std::size_t d = 0; d < count.size(); ++d)
            for (int add = 0; add < k && d + static_cast<std::size_t>(add) < count.size(); ++add)
                next[d + static_cast<std::size_t>(add)] += count[d];
        count.swap(next);
    }
    double total = 0, tail = 0;
    for (std::size_t d = 0; d < count.size(); ++d) {
        total += count[d];
        // With n = 3 and s = 3 only d = 0 qualifies, which makes the tail 1 / 6.
        if (pairs - 2 * static_cast<double>(d) >= s) tail += count[d];
    }
    return tail / total;
}

std::optional<double> KendallP(const KendallScore& score) {
    if (score.Values < 3 || !(score.Variance > 0)) return std::nullopt;
    // The distribution is symmetric, so one tail is doubled. Both tails include S = 0, hence the
    // cap: for n = 4 and S = 0 the tail is 15 / 24, which doubles to 1.25.
    if (score.Values <= kExactKendallValues && !score.Ties && !score.SerialCorrected)
        return std::min(1.0, 2.0 * ExactKendallTail(score.Values, std::abs(score.S)));
    return NormalP(score.S, score.Variance);
}

std::optional<KendallScore> HamedRaoCorrected(KendallScore score, std::span<const double> years,
                                              std::span<const double> values, double slopePerYear) {
    const std::size_t n = values.size();
    // Set before the early returns, so that KendallP uses the normal approximation even when the
    // variance stays as it was.
    score.SerialCorrected = true;
    if (n < 3) return score;
    std::vector<double> detrended(n);
    // A trend left in would itself look like autocorrelation. Counting from the first year only
    // shifts every value equally, which leaves the ranks alone. `years` must run parallel to
    // `values`.
    for (std::size_t i = 0; i < n; ++i) detrended[i] = values[i] - slopePerYear * (years[i] - years[0]);
    const std::vector<double> ranks = Ranks(detrended);
    double mean = 0;
    for (const double r : ranks) mean += r;
    mean /= static_cast<double>(n);
    double c0 = 0;
    for (const double r : ranks) c0 += (r - mean) * (r - mean);
    // When all ranks are tied there is no autocorrelation to divide out, and the variance stays as
    // given.
    if (!(c0 > 0)) return score;
    // Lags whose autocorrelation is significant at 5 % (two-sided, 1.96 / sqrt n).
    const double bound = 1.959963984540054 / std::sqrt(static_cast<double>(n));
    const auto dn = static_cast<double>(n);
    double sum = 0;
    // Stops at k = n - 3, since the weight m(m - 1)(m - 2) is 0 for any longer lag.
    for (std::size_t k = 1; k + 2 < n; ++k) {
        double ck = 0;
        for (std::size_t t = 0; t + k < n; ++t) ck += (ranks[t] - mean) * (ranks[t + k] - mean);
        const double rho = ck / c0;
        if (std::abs(rho) <= bound) continue;
        const auto m = static_cast<double>(n - k);
        sum += m * (m - 1) * (m - 2) * rho;
    }
    // For n = 10 with only lag 1 significant at rho = 0.7, the sum is 504 * 0.7 = 352.8 and the
    // ratio 1 + 2 / 720 * 352.8 = 1.98.
    const double ratio = 1 + 2 / (dn * (dn - 1) * (dn - 2)) * sum;
    // Strong negative autocorrelation can bring the ratio to 0 or below, which no variance can be
    // scaled by.
    if (!(ratio > 0)) return std::nullopt;
    score.Variance *= ratio;
    return score;
}

KendallScore SeasonalScore(std::span<const KendallScore> seasons) {
    KendallScore total;
    for (const KendallScore& s : seasons) {
        // A season of one value has no pairs to compare, so it must not raise the count of values
        // either.
        if (s.Values < 2) continue;
        total.Values += s.Values;
        total.S += s.S;
        // Adding the variances treats the seasons as independent of each other; no covariance
        // between them enters.
        total.Variance += s.Variance;
        total.Ties = total.Ties || s.Ties;
    }
    return total;
}

// Bypasses KendallP on purpose of its input: Values is a total over seasons whose values are not
// compared with one another, so the exact distribution for one series of that length would not
// apply.
std::optional<double> SeasonalKendallP(const KendallScore& total) { return NormalP(total.S, total.Variance); }

}  // namespace cie
