// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How the runs over a span of years get each year's grid: read here and now
// by one reader, or read ahead on threads (YearPrefetch). The runs ask for
// the years in order and add them the same way whichever it is.
#include <cstdint>
#include <functional>

#include "engine/year_grid.h"
#include "engine/year_reader.h"

namespace cie {

// Called with each year just before its grid is read or handed out.
using YearStarted = std::function<void(std::int32_t year)>;

// Reads the year's file and hands back the grid holding it (a missing year
// file gives an empty grid). Errors of the reading pass through the runs.
using YearGridSource = std::function<const YearGridArray&(std::int32_t year)>;

// Reads each asked year with `reader` into its grid, after `started` (if
// any) has seen the year. `reader` must outlive the source.
YearGridSource ReaderYears(YearReader& reader, const YearStarted& started = {});

}  // namespace cie
