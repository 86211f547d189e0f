// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/place_trends.h"

#include <vector>

namespace cie {

namespace {

template <typename Pick>
TrendFigures FitPicked(std::span<const YearSums> years, Pick pick, TrendScratch& scratch) {
    std::vector<double> x, y;
    x.reserve(years.size());
    y.reserve(years.size());
    for (const YearSums& sums : years) {
        const std::optional<double> value = pick(sums);
        if (!value) continue;
        x.push_back(static_cast<double>(sums.Year));
        y.push_back(*value);
    }
    return FitTrend(x, y, scratch);
}

}  // namespace

YearSums SumsOfYear(std::int32_t year, const StatisticsRecord& oneYear) {
    YearSums sums;
    sums.Year = year;
    for (int m = 1; m <= 12; ++m)
        if (oneYear.MonthCount[m] > 0) sums.Month[m] = oneYear.MonthSum[m];
    if (oneYear.TotalCount > 0) sums.Annual = oneYear.TotalSum;
    return sums;
}

PlaceTrends TrendsOfSums(std::span<const YearSums> years) {
    TrendScratch scratch;
    return TrendsOfSums(years, scratch);
}

PlaceTrends TrendsOfSums(std::span<const YearSums> years, TrendScratch& scratch) {
    PlaceTrends trends;
    for (int m = 1; m <= 12; ++m)
        trends.Month[m] = FitPicked(
            years, [m](const YearSums& s) { return s.Month[m]; }, scratch);
    trends.Annual = FitPicked(
        years, [](const YearSums& s) { return s.Annual; }, scratch);
    return trends;
}

}  // namespace cie
