// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/place_trends.h"

#include <vector>

namespace cie {

namespace {

// Fits a trend to the one sum `pick` chooses from each year. Years where it gives nothing are
// dropped from x and y together, so the two stay paired and a gap keeps its true width: values in
// 2001 and 2004 alone give x = 2001, 2004.
template <typename Pick>
TrendFigures FitPicked(std::span<const YearSums> years, Pick pick, TrendScratch& scratch, SerialCorrelation serial) {
    std::vector<double> x, y;
    x.reserve(years.size());
    y.reserve(years.size());
    for (const YearSums& sums : years) {
        const std::optional<double> value = pick(sums);
        if (!value) continue;
        x.push_back(static_cast<double>(sums.Year));
        y.push_back(*value);
    }
    return FitTrend(x, y, scratch, serial);
}

}  // namespace

YearSums SumsOf(const YearValues& year) {
    YearSums sums;
    sums.Year = year.Year;
    // An incomplete month keeps its empty optional, which is what makes FitPicked skip it; its
    // partial sum is not copied.
    for (int m = 1; m <= 12; ++m)
        if (year.Month[m].Complete) sums.Month[m] = year.Month[m].Sum;
    sums.Annual = year.Annual;
    return sums;
}

// For a single place; the overload below lets a caller reuse one scratch over many places.
PlaceTrends TrendsOfSums(std::span<const YearSums> years, SerialCorrelation serial) {
    TrendScratch scratch;
    return TrendsOfSums(years, scratch, serial);
}

PlaceTrends TrendsOfSums(std::span<const YearSums> years, TrendScratch& scratch, SerialCorrelation serial) {
    PlaceTrends trends;
    KendallScore seasons[12];
    for (int m = 1; m <= 12; ++m) {
        trends.Month[m] = FitPicked(
            years, [m](const YearSums& s) { return s.Month[m]; }, scratch, serial);
        // `seasons` counts from 0 while Month is indexed from 1. The seasonal test below combines
        // these twelve scores, so it needs no second pass over the years.
        seasons[m - 1] = trends.Month[m].Kendall;
    }
    trends.Annual = FitPicked(
        years, [](const YearSums& s) { return s.Annual; }, scratch, serial);
    trends.SeasonalKendallP = SeasonalKendallP(SeasonalScore(seasons));
    return trends;
}

PlaceTrends TrendsOfYears(std::span<const YearValues> years, TrendScratch& scratch, SerialCorrelation serial) {
    std::vector<YearSums> sums;
    sums.reserve(years.size());
    for (const YearValues& y : years) sums.push_back(SumsOf(y));
    return TrendsOfSums(sums, scratch, serial);
}

}  // namespace cie
