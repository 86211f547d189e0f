// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/streamed_trends.h"

#include <cmath>
#include <limits>
#include <stdexcept>

#include "engine/parts.h"

namespace cie {

namespace {

// A cell's year as 13 doubles: the months' sums (index m - 1) and the
// annual sum (index 12), NaN where the rules give none.
constexpr std::size_t kSums = 13;

void Store(const YearValues& y, double* sums) {
    const YearSums s = SumsOf(y);
    for (int m = 1; m <= 12; ++m) sums[m - 1] = s.Month[m].value_or(std::numeric_limits<double>::quiet_NaN());
    sums[12] = s.Annual.value_or(std::numeric_limits<double>::quiet_NaN());
}

std::optional<double> Held(double v) { return std::isnan(v) ? std::nullopt : std::optional<double>(v); }

}  // namespace

std::vector<PlaceTrends> StreamedTrends(const DaySlabs& series, YearSpan years, const ClimateRules& rules,
                                        std::size_t slabDays, int threads,
                                        const std::function<void(std::int32_t year)>& yearStarted,
                                        std::optional<std::size_t> onlyCell) {
    if (onlyCell && *onlyCell >= series.Cells()) throw std::out_of_range("StreamedTrends: no such cell");
    const std::size_t kept = onlyCell ? 1 : series.Cells();
    const std::size_t spanYears =
        years.First <= years.Last ? static_cast<std::size_t>(years.Last - years.First) + 1 : 0;
    // [year][kept cell][13]
    std::vector<double> sums(spanYears * kept * kSums, std::numeric_limits<double>::quiet_NaN());
    StreamedYears(series, years, rules, slabDays, threads, yearStarted, [&](std::size_t cell, const YearValues& y) {
        if (onlyCell && cell != *onlyCell) return;
        const std::size_t at = onlyCell ? 0 : cell;
        Store(y, sums.data() + (static_cast<std::size_t>(y.Year - years.First) * kept + at) * kSums);
    });
    std::vector<PlaceTrends> trends(kept);
    const int parts = std::max(threads, 1);
    RunInParts(parts, [&](int part) {
        TrendScratch scratch;
        std::vector<YearSums> cellYears(spanYears);
        for (auto c = static_cast<std::size_t>(part); c < kept; c += static_cast<std::size_t>(parts)) {
            for (std::size_t i = 0; i < spanYears; ++i) {
                const double* s = sums.data() + (i * kept + c) * kSums;
                YearSums& y = cellYears[i];
                y.Year = years.First + static_cast<std::int32_t>(i);
                for (int m = 1; m <= 12; ++m) y.Month[m] = Held(s[m - 1]);
                y.Annual = Held(s[12]);
            }
            trends[c] = TrendsOfSums(cellYears, scratch, rules.Serial);
        }
    });
    return trends;
}

}  // namespace cie
