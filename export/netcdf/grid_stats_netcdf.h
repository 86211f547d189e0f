// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The whole-grid climatology as a NetCDF file: for every cell, the figures
// the statistics table shows for that cell over the same span of years.
#include "engine/grid_climatology.h"
#include "io/output_target.h"

namespace cie {

struct FileDescription;

// The figures as a CF-1.8 NetCDF-4 file, a climatology: dimensions time (12
// climatological times, one per month, with climatology_bounds from the
// first to the last year of the span), lat and lon; avg_monthly_sum,
// avg_daily_sum, min_daily_sum, max_daily_sum per month and avg_annual_sum,
// period_avg_daily_sum, period_min_daily_sum, period_max_daily_sum for the
// whole span. Sums are doubles, the others floats, holding the record's
// values exactly; a month (or a span) without any valid dose at a cell holds
// _FillValue in all four instead of the table's 0 / 0 / 9999 / -9999. The
// global attributes come from `description` and the span. Writes `target`'s
// NetCDF file and closes it; the caller commits the target. Throws
// PlatformError when it cannot be written.
void WriteGridStatsNetcdf(OutputTarget& target, const GridStatistics& stats, const FileDescription& description);

}  // namespace cie
