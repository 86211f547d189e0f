#pragma once
// The whole-grid climatology as a file: for every cell, the figures the
// statistics table shows for that cell over the same span of years.
#include <iosfwd>
#include <string>
#include <string_view>

#include "engine/grid_climatology.h"

namespace cie {

// The CSV header row, fields joined by the separator.
std::string GridStatsCsvHeader(std::string_view separator);

// The header row, then for each latitude 31..80 and, within it, each
// longitude -25..35: twelve rows for months 1..12 and one "YEAR" row.
// Fields: latitude, longitude, month, average monthly (annual) sum, average
// daily sum, minimum and maximum daily sum, the figures as FormatDose gives
// them (9999 / -9999 where no valid dose was found, as the table shows).
// Rows end with CR LF. `separator` is ";" or ",".
void WriteGridStatsCsv(std::ostream& out, const GridStatistics& stats, std::string_view separator);

// WriteGridStatsCsv into `path` through a temporary file; throws
// PlatformError when it cannot be written, leaving nothing at `path`.
void SaveGridStatsCsv(const std::string& path, const GridStatistics& stats, std::string_view separator);

// The same figures as a CF-1.8 NetCDF-4 file with dimensions month (12), lat
// and lon: avg_monthly_sum, avg_daily_sum, min_daily_sum, max_daily_sum per
// month and avg_annual_sum, period_avg_daily_sum, period_min_daily_sum,
// period_max_daily_sum for the whole span. Sums are doubles, the others
// floats, holding the record's values exactly; a month (or a span) without
// any valid dose at a cell holds _FillValue in all four instead of the
// table's 0 / 0 / 9999 / -9999. `dataDir` goes into the source attribute.
// Throws PlatformError when it cannot be written, leaving nothing at `path`.
void SaveGridStatsNetcdf(const std::string& path, const GridStatistics& stats, const std::string& dataDir);

// The grid-stats command: computes the statistics of firstYear..lastYear
// from the year files in dataDir and
// saves them as NetCDF when outPath ends in ".nc", as CSV with `separator`
// when it ends in ".csv". Notes each missing year file on `err`. Throws
// PlatformError before reading anything for any other file name and for a
// target whose folder is missing or that is a folder, and later for the
// errors of the reading and the saving; a failure leaves nothing at outPath.
void GridStatsToFile(const std::string& dataDir, const std::string& outPath, int firstYear, int lastYear,
                     std::string_view separator, std::ostream& err);

}  // namespace cie
