// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The daily doses of a span of years as one CF-1.8 NetCDF-4 file, for the
// climate tools (xarray, CDO, Panoply).
#include <cstdint>
#include <iosfwd>
#include <string>

#include "engine/grid_climatology.h"

namespace cie {

struct FileDescription;

// netCDF's default fill for floats, written for every dose that is not valid.
inline constexpr float kDoseFillValue = 9.9692099683868690e+36f;
// Days per chunk of the dose variable: a cell's time series reads one chunk a month.
inline constexpr std::size_t kDaysPerDoseChunk = 31;

// The first and last year the standard calendar of the file is exact for.
inline constexpr int kFirstNetcdfYear = 1583;
inline constexpr int kLastNetcdfYear = 9999;

// Writes outPath with dimensions time (one record per real day of the
// Gregorian calendar, firstYear-01-01 .. lastYear-12-31, no 30 February),
// lat (31..80) and lon (-25..35), and the float variable "dose"(time, lat,
// lon) in kJ m-2. A grid value > 0 is written as it is; 0 (no value) and
// negative values (missing) are written as kDoseFillValue, so a missing year
// file gives a year of fill. Reads the year files from dataDir one at a
// time, calling `yearStarted` (if set) before each; a line's dose on a day
// the calendar lacks is not written. Notes each missing year file on `err`.
// The global attributes come from `description` and the span
// (file_description.h).
// Returns the number of days written. Throws PlatformError for a backward
// span, a year outside kFirstNetcdfYear..kLastNetcdfYear, an overflowing
// year file, or a failed write; then nothing is left at outPath, and an
// older file there stays as it was.
int ToNetcdf(const std::string& dataDir, const std::string& outPath, int firstYear, int lastYear,
             const FileDescription& description, std::ostream& err, const YearStarted& yearStarted = {});

}  // namespace cie
