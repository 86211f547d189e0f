// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The daily doses of a span of years as one CF-1.8 NetCDF-4 file, for the
// climate tools (xarray, CDO, Panoply).
#include <cstddef>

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

}  // namespace cie
