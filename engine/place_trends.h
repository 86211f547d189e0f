// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The yearly sums of one place (a cell or a region) and their trends over a
// span of years, for each month and for the whole year.
#include <cstdint>
#include <optional>
#include <span>

#include "engine/statistics.h"
#include "engine/trend.h"

namespace cie {

// kJ/m2: the plain sum of one year's valid doses in each month and over the
// year; empty where the year counted no valid dose (a month of polar night,
// a missing year file), so that such a year drops out of the trend instead
// of pulling it to 0.
struct YearSums {
    std::int32_t Year = 0;
    MonthArray<std::optional<double>> Month{};
    std::optional<double> Annual;
};

// From a record that accumulated exactly that one year, not finished.
YearSums SumsOfYear(std::int32_t year, const StatisticsRecord& oneYear);

struct PlaceTrends {
    MonthArray<TrendFigures> Month{};
    TrendFigures Annual;
};

// FitTrend of each month's sum and of the annual sum against the year, each
// over the years where that sum has a value. `years` in increasing year order.
PlaceTrends TrendsOfSums(std::span<const YearSums> years);
PlaceTrends TrendsOfSums(std::span<const YearSums> years, TrendScratch& scratch);

}  // namespace cie
