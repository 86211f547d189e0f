// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The daily doses of a span of years as one CF-1.8 NetCDF-4 file, for the
// climate tools (xarray, CDO, Panoply).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/streamed_climate.h"
#include "engine/year_source.h"
#include "engine/year_span.h"
#include "io/output_target.h"

namespace cie {

struct FileDescription;

// netCDF's default fill for floats, written for every dose that is not valid.
inline constexpr float kDoseFillValue = 9.9692099683868690e+36f;
// Days per chunk of the dose variable: a cell's time series reads one chunk a month.
inline constexpr std::size_t kDaysPerDoseChunk = 31;

// The first and last year the standard calendar of the file is exact for.
inline constexpr int kFirstNetcdfYear = 1583;
inline constexpr int kLastNetcdfYear = 9999;

// Writes `target`'s NetCDF file with dimensions time (one record per real
// day of the Gregorian calendar, first year's 1 January .. last year's 31
// December, no 30 February), lat (31..80) and lon (-25..35), and the float
// variable "dose"(time, lat, lon) in kJ m-2, asking `source` for each year
// of the span in turn. A grid value > 0 is written as it is; 0 (no value)
// and negative values (missing) are written as kDoseFillValue, so a missing
// year file gives a year of fill; a line's dose on a day the calendar lacks
// is not written. The global attributes come from `description` and the
// span (file_description.h). Closes the file; the caller commits the target.
// Returns the number of days written. Throws PlatformError for a backward
// span, a year outside kFirstNetcdfYear..kLastNetcdfYear, an error of the
// source, or a failed write.
int WriteDailyDosesNetcdf(OutputTarget& target, YearSpan years, const YearGridSource& source,
                          const FileDescription& description);

// The most a copy of a data set on a grid of its own reads at once: as
// many days of the whole grid as fit (at most kDaysPerDoseChunk, at least one).
inline constexpr std::size_t kCopyBytes = std::size_t{256} << 20;

// The days the copy reads and writes at once for a grid of `cells` cells.
std::size_t CopySlabDays(std::size_t cells);

// A copy of the days of `series` within `years` on its own grid and in its
// own calendar, without regridding: `target`'s NetCDF file with time (the
// record dimension, one record per day the series holds in the span, in
// days since the first of them at 00:00 in the series' own calendar, named
// as CF names it, bounds a day wide), lat and lon (`grid`, ascending, cell bounds halfway between the
// centres) and the float variable "dose"(time, lat, lon) in kJ m-2, each
// dose > 0 as the series gives it and every other one kJ m-2 kDoseFillValue.
// Read and written a slab of CopySlabDays days of the whole grid at a time,
// in chunks of that many days and of latitudes of about 4 MiB: memory is
// that slab and one chunk, whatever the span. `yearStarted` (may be empty)
// is told of each year as its first day is read; `source` becomes the
// source attribute. Closes the file; the caller commits the target. Returns
// the days written. Throws PlatformError when no day of the series lies in
// the span or the file cannot be written.
std::size_t WriteGridDosesNetcdf(OutputTarget& target, const DaySlabs& series, const CfGrid& grid, YearSpan years,
                                 const FileDescription& description, const std::string& source,
                                 const std::function<void(std::int32_t year)>& yearStarted = {});

}  // namespace cie
