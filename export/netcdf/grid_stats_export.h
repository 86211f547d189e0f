#pragma once
// The whole-grid climatology as a NetCDF file: for every cell, the figures
// the statistics table shows for that cell over the same span of years.
#include <string>

#include "engine/grid_climatology.h"

namespace cie {

// The figures as a CF-1.8 NetCDF-4 file with dimensions month (12), lat
// and lon: avg_monthly_sum, avg_daily_sum, min_daily_sum, max_daily_sum per
// month and avg_annual_sum, period_avg_daily_sum, period_min_daily_sum,
// period_max_daily_sum for the whole span. Sums are doubles, the others
// floats, holding the record's values exactly; a month (or a span) without
// any valid dose at a cell holds _FillValue in all four instead of the
// table's 0 / 0 / 9999 / -9999. `dataDir` goes into the source attribute.
// Throws PlatformError when it cannot be written, leaving nothing at `path`.
void SaveGridStatsNetcdf(const std::string& path, const GridStatistics& stats, const std::string& dataDir);

}  // namespace cie
