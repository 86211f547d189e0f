// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The trends of every cell (or one cell) of any regular grid, read a slab of
// days at a time: the same yearly sums and fits as GridTrends over a
// GridClimate (engine/grid_analyses.h), to the bit on the year files' grid.
//
// Memory: StreamedYears' (engine/streamed_climate.h), and the only state
// kept per year, each cell's twelve monthly sums and annual sum: 13 x years
// x cells doubles (104 bytes a cell and year; one cell's alone when only
// one is asked for). The fits then need a cell's series at a time per thread.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "engine/climate_rules.h"
#include "engine/place_trends.h"
#include "engine/streamed_climate.h"
#include "engine/year_span.h"

namespace cie {

// The trends of every cell over `years`, cells in the series' order; or,
// given `onlyCell`, of that cell alone (one element). Each year is finished
// and the cells fitted on `threads` threads; the figures do not depend on
// how many.
std::vector<PlaceTrends> StreamedTrends(const DaySlabs& series, YearSpan years, const ClimateRules& rules,
                                        std::size_t slabDays = kSlabDays, int threads = 1,
                                        const std::function<void(std::int32_t year)>& yearStarted = {},
                                        std::optional<std::size_t> onlyCell = std::nullopt);

}  // namespace cie
