// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The trends of every cell (or one cell) of any regular grid, read a slab of
// days at a time: the same yearly sums and fits as GridTrends over a
// GridClimate (engine/grid_analyses.h), to the bit on the year files' grid.
//
// Memory, whatever the size of the grid or the number of years, a band of
// latitudes at a time within kBandBytes: StreamedYears' for each cell of the
// band (engine/streamed_climate.h), its yearly sums (the twelve months' and
// the year's, 13 x years doubles) and its finished trends
// (sizeof(PlaceTrends)); TrendBytesPerCell. A band's sums are fitted once
// its years are done, handed on by StreamedTrendBands and dropped, so
// nothing grows with the grid. StreamedTrends keeps the whole grid's trends
// (sizeof(PlaceTrends), about 2.4 kB, a cell); given one cell, it reads and
// fits only that cell's row of latitudes.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "engine/climate_rules.h"
#include "engine/place_trends.h"
#include "engine/streamed_climate.h"
#include "engine/year_span.h"

namespace cie {

// What a band keeps of each of its cells over `years` besides StreamedYears' work.
std::size_t TrendBytesPerCell(YearSpan years);

// Told the trends of the rows [firstRow, firstRow + rows) of every column,
// trends[column * rows + row - firstRow], band after band in order of rows.
using TrendBand = std::function<void(std::size_t firstRow, std::size_t rows, std::span<const PlaceTrends> trends)>;

// The trends of every cell over `years`, a band of latitudes at a time
// within `bandBytes` (RowsPerBand with TrendBytesPerCell), each band handed
// to `band` once fitted. Each year is finished and the cells fitted on
// `threads` threads; the figures depend neither on how many nor on the bands.
// `yearStarted` (may be empty) hears of the years once per band.
void StreamedTrendBands(const DaySlabs& series, YearSpan years, const ClimateRules& rules, std::size_t slabDays,
                        int threads, const std::function<void(std::int32_t year)>& yearStarted, std::size_t bandBytes,
                        const TrendBand& band);

// The trends of every cell over `years`, cells in the series' order; or,
// given `onlyCell`, of that cell alone (one element).
std::vector<PlaceTrends> StreamedTrends(const DaySlabs& series, YearSpan years, const ClimateRules& rules,
                                        std::size_t slabDays = kSlabDays, int threads = 1,
                                        const std::function<void(std::int32_t year)>& yearStarted = {},
                                        std::optional<std::size_t> onlyCell = std::nullopt,
                                        std::size_t bandBytes = kBandBytes);

}  // namespace cie
