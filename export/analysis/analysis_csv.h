// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The CSV files of the region, trend and comparison commands: plain UTF-8,
// "," between fields, LF line ends, one header row, an empty field for no
// value. Numbers are the shortest text that reads back to the same double
// (or float), independent of the locale, so a script gets the exact figures.
#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/analysis_runs.h"
#include "engine/period_difference.h"
#include "engine/place_trends.h"

namespace cie {

// Shortest round-trip text; empty for no value.
std::string CsvNumber(std::optional<double> x);
std::string CsvNumber(std::optional<float> x);

// "month,avg_monthly_sum,avg_daily_sum,min_daily_sum,max_daily_sum", then
// months 1..12 and "YEAR" from a finished record; a month (or the period)
// without any valid dose has four empty fields.
void WriteRegionStatsCsv(std::ostream& out, const StatisticsRecord& s);

// "year,month,day,dose", one row per day.
void WriteRegionDailyCsv(std::ostream& out, std::span<const RegionDay> days);

// The trend header and rows 1..12 and "YEAR" of one place:
// "month,values,ls_slope_per_decade,ls_slope_low,ls_slope_high,
// theil_sen_per_decade,mann_kendall_p" (slopes in kJ/m2 per decade).
void WritePlaceTrendsCsv(std::ostream& out, const PlaceTrends& trends);

// The same with "lat,lon," in front, for every cell by latitude 31..80 and
// within it longitude -25..35; `trends` by GridCellIndex.
void WriteGridTrendsCsv(std::ostream& out, std::span<const PlaceTrends> trends);

// "lat,lon,month,a_avg_sum,b_avg_sum,b_minus_a" for every cell in the same
// order, months 1..12 and "YEAR"; `changes` by GridCellIndex.
void WriteComparisonCsv(std::ostream& out, std::span<const CellChange> changes);

}  // namespace cie
