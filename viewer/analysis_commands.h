// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The analyses over the year files of a data folder, as the window and cie
// run them: each year file is read once, a few years ahead on threads of
// their own, and added in year order, so every figure is the one reading the
// years one after the other gives. A backward span reads nothing. Errors of
// the reading (FloatingPointOverflow) come out at their year, before
// anything is written.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/climate_rules.h"
#include "engine/dose_source.h"
#include "engine/grid_cell.h"
#include "engine/grid_climatology.h"
#include "engine/grid_places.h"
#include "engine/normals.h"
#include "engine/period_difference.h"
#include "engine/place_trends.h"
#include "engine/polar_night.h"
#include "engine/region.h"
#include "engine/region_climate.h"
#include "engine/year_source.h"
#include "engine/year_span.h"

namespace cie {

// Where an analysis reads its years, and whom it tells on the way.
struct AnalysisSource {
    DoseSource Data;
    // Told of each year just before it is added, on the calling thread; may be empty.
    std::function<void(std::int32_t year)> YearStarted = {};
    // Told of a year the source lacks (it adds no dose), with the year's
    // file (YearLocation), before YearStarted; may be empty.
    std::function<void(const std::string& yearFile)> YearFileMissing = {};
};

// Calls `run` with the grids of `years` from the source's year files, read
// ahead, the source told of each year as it is handed out. Every command
// below reads through it.
void ReadAhead(const AnalysisSource& source, YearSpan years, const std::function<void(const YearGridSource&)>& run);

// Every cell's statistics as the table gives them (grid-stats): the
// table's rules, not the analyses'.
GridStatistics ReadGridStatistics(const AnalysisSource& source, YearSpan years);

// The analyses, by the rules of engine/climate_rules.h.
// A region's daily series and its months and years.
RegionClimate ReadRegionClimate(const AnalysisSource& source, const Region& region, YearSpan years,
                                const ClimateRules& rules);
// A region's normals over the span.
Normals RegionNormals(const RegionClimate& climate, const ClimateRules& rules);
// The trends of the yearly sums of one cell, of a region's mean, of every
// cell (by GridCellIndex, fitted on one thread per processor).
PlaceTrends ReadCellTrends(const AnalysisSource& source, GridCell cell, YearSpan years, const ClimateRules& rules);
PlaceTrends ReadRegionTrends(const AnalysisSource& source, const Region& region, YearSpan years,
                             const ClimateRules& rules);
std::vector<PlaceTrends> ReadGridTrends(const AnalysisSource& source, YearSpan years, const ClimateRules& rules);
// B - A at every cell, by GridCellIndex: the years of A are read, then those of B.
std::vector<CellChange> ReadPeriodComparison(const AnalysisSource& source, YearSpan a, YearSpan b,
                                             const ClimateRules& rules);
// The days of polar night at every cell, told from the span's years.
PolarNightDays ReadPolarNight(const AnalysisSource& source, YearSpan years, const ClimateRules& rules);
// Every cell's normals over the span, by GridCellIndex.
std::vector<Normals> ReadClimatology(const AnalysisSource& source, YearSpan years, const ClimateRules& rules);
// The trends of every cell of a NetCDF data set of any grid, read a slab of
// days at a time (engine/streamed_trends.h), cells in the source's order,
// or of the one cell `only` when given; `yearStarted` (may be empty) told
// of each year.
std::vector<PlaceTrends> ReadGridTrends(const CfGridSource& source, YearSpan years, const ClimateRules& rules,
                                        const std::function<void(std::int32_t year)>& yearStarted = {},
                                        std::optional<GridIndex> only = std::nullopt);
// Likewise B - A at every cell (engine/streamed_comparison.h), cells in the
// source's order.
std::vector<CellChange> ReadPeriodComparison(const CfGridSource& source, YearSpan a, YearSpan b,
                                             const ClimateRules& rules,
                                             const std::function<void(std::int32_t year)>& yearStarted = {});
// Likewise a region's days and years (engine/streamed_region.h); `region`
// holds a cell of the grid.
RegionClimate ReadRegionClimate(const CfGridSource& source, const Region& region, YearSpan years,
                                const ClimateRules& rules,
                                const std::function<void(std::int32_t year)>& yearStarted = {});

}  // namespace cie
