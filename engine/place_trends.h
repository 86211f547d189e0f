// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The yearly sums of one place (a cell or a region) and their trends over a
// span of years, for each month and for the whole year.
#include <cstdint>
#include <optional>
#include <span>

#include "engine/climate_month.h"
#include "engine/statistics.h"
#include "engine/trend.h"

namespace cie {

// kJ/m2: the sum of each month and of the year, where the rules give it one
// (a complete month; a year of twelve complete months), so that a month of
// missing days drops out of the trend instead of pulling it down.
struct YearSums {
    std::int32_t Year = 0;
    MonthArray<std::optional<double>> Month{};
    std::optional<double> Annual;
};

YearSums SumsOf(const YearValues& year);

struct PlaceTrends {
    MonthArray<TrendFigures> Month{};
    TrendFigures Annual;
    // The seasonal Kendall test of the twelve months taken together (Hirsch,
    // Slack and Smith 1982): a trend common to the months, robust to the
    // seasonal cycle.
    std::optional<double> SeasonalKendallP;
};

// FitTrend of each month's sum and of the annual sum against the year, each
// over the years where that sum has a value. `years` in increasing year order.
PlaceTrends TrendsOfSums(std::span<const YearSums> years, SerialCorrelation serial = SerialCorrelation::None);
PlaceTrends TrendsOfSums(std::span<const YearSums> years, TrendScratch& scratch,
                         SerialCorrelation serial = SerialCorrelation::None);
// The same of a place's finished years.
PlaceTrends TrendsOfYears(std::span<const YearValues> years, TrendScratch& scratch,
                          SerialCorrelation serial = SerialCorrelation::None);

}  // namespace cie
