// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Two periods compared at every cell of any regular grid, read a slab of
// days at a time: the same changes as ComparePeriods over two GridClimates
// (engine/grid_analyses.h), to the bit on the year files' grid.
//
// Memory, a band of latitudes at a time within kBandBytes: what
// StreamedYears works in for each cell of the band, and each cell's yearly
// sums of both periods (13 doubles a year: the t-test needs them all), its
// running normals of both (2 x sizeof(NormalsTally)) and its change
// (sizeof(CellChange)); ComparisonBytesPerCell. Each band is handed on when
// done, so nothing grows with the grid. Every band reads its latitudes of
// the days of period A, then those of period B.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "engine/climate_rules.h"
#include "engine/period_difference.h"
#include "engine/streamed_climate.h"
#include "engine/year_span.h"

namespace cie {

// What a cell of a band keeps beyond StreamedYears' work for periods a and b.
std::size_t ComparisonBytesPerCell(YearSpan a, YearSpan b);
// The rows of latitudes a band of the comparison takes within `bandBytes`.
std::size_t ComparisonRowsPerBand(const DaySlabs& series, YearSpan a, YearSpan b, const ClimateRules& rules,
                                  std::size_t slabDays, std::size_t bandBytes = kBandBytes);

// Told the changes of the rows [firstRow, firstRow + rows) of every column,
// changes[column * rows + row - firstRow], band after band in order of rows.
using ChangeBand = std::function<void(std::size_t firstRow, std::size_t rows, std::span<const CellChange> changes)>;

// B - A at every cell, band by band (ComparisonRowsPerBand), each band's
// changes worked out on `threads` threads (the figures do not depend on how
// many). `yearStarted` (may be empty) hears of each year of each period
// once per band.
void StreamedComparisonBands(const DaySlabs& series, YearSpan a, YearSpan b, const ClimateRules& rules,
                             std::size_t slabDays, int threads,
                             const std::function<void(std::int32_t year)>& yearStarted, std::size_t bandBytes,
                             const ChangeBand& band);

// The same kept for the whole grid, cells in the series' order.
std::vector<CellChange> StreamedComparison(const DaySlabs& series, YearSpan a, YearSpan b, const ClimateRules& rules,
                                           std::size_t slabDays = kSlabDays, int threads = 1,
                                           const std::function<void(std::int32_t year)>& yearStarted = {},
                                           std::size_t bandBytes = kBandBytes);

}  // namespace cie
