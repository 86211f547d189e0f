// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The statistics of every grid cell at once over a span of years, each year
// file read only once. Every cell's record is what AccumulateLocation and
// FinishStatistics give for that cell over the same span.
#include <cstdint>
#include <vector>

#include "engine/statistics.h"
#include "engine/year_grid.h"
#include "engine/year_reader.h"
#include "engine/year_source.h"
#include "engine/year_span.h"

namespace cie {

// A cell's place in GridStatistics::Cells: grid order, latitude fastest.
// lat 31..80 N, lon -25..35 E, checked by the caller.
inline int GridCellIndex(int lat, int lon) { return (lon - kFirstLon) * kLats + (lat - kFirstLat); }

struct GridStatistics {
    std::int32_t FirstYear = 0;
    std::int32_t LastYear = 0;
    std::vector<StatisticsRecord> Cells;  // kCells records, by GridCellIndex
};

inline const StatisticsRecord& CellStatistics(const GridStatistics& stats, int lat, int lon) {
    return stats.Cells[static_cast<std::size_t>(GridCellIndex(lat, lon))];
}

// Reads the years of the span from the reader's data folder into its grid,
// one after the other, and returns every cell's finished statistics with
// YearCount = the years of the span (a backward span reads nothing and
// leaves the sums undivided, as Read years does). A missing year file adds
// nothing but still counts in YearCount. Leaves the last year in the grid.
// Errors of ReadYearFile (FloatingPointOverflow) pass through.
GridStatistics ComputeGridStatistics(YearReader& reader, YearSpan years, const YearStarted& yearStarted = {});
// The same from the grids `source` hands out for the years of the span.
GridStatistics GridStatisticsOf(YearSpan years, const YearGridSource& source);

// Every cell's running figures field by field (cell index fastest), so that
// one day's slab of doses adds in a loop the compiler vectorises. Records go
// in and come out once, however many years are added between.
class GridColumns {
public:
    explicit GridColumns(const std::vector<StatisticsRecord>& cells);
    // Adds the year held in `grid` to every cell, in the same per-cell order
    // as AccumulateLocation.
    void AddYear(const YearGridArray& grid);
    void StoreInto(std::vector<StatisticsRecord>& cells) const;

private:
    std::vector<std::int32_t> TotalCount_, MonthCount_, MonthYears_;  // month figures: [(m - 1) * cells + c]
    std::vector<double> TotalSum_, MonthSum_;
    std::vector<float> TotalMax_, TotalMin_, MonthMax_, MonthMin_;
};

// The unfinished step alone: adds the year held in `grid` to every cell,
// in the same per-cell order as AccumulateLocation. `cells` holds kCells.
void AccumulateGrid(const YearGridArray& grid, std::vector<StatisticsRecord>& cells);

}  // namespace cie
