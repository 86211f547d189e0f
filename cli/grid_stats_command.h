// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The grid-stats command: the whole-grid climatology into a CSV or NetCDF
// file chosen by the file name's extension.
#include <ostream>
#include <string>
#include <string_view>

#include "engine/grid_climatology.h"
#include "export/netcdf/file_description.h"

namespace cie::cli {

// WriteGridStatsCsv into `path` by the rules of ReplacedFile; throws
// PlatformError when it cannot be written, leaving `path` as it was.
void SaveGridStatsCsv(const std::string& path, const GridStatistics& stats, std::string_view separator);

// Where the grid-stats command writes: a file (".nc" NetCDF, ".csv" CSV) or
// "-", CSV on `StandardOutput`.
struct GridStatsTarget {
    std::string Path;
    std::ostream* StandardOutput = nullptr;  // used only for "-"
};

// Computes the statistics of firstYear..lastYear from the year files in
// dataDir, calling `yearStarted` (if set) before each year, and saves them
// as NetCDF (global attributes from `description`) when the target ends in
// ".nc", as CSV with `separator` when it ends in ".csv" or is "-". Notes
// each missing year file on `err`. Throws PlatformError before reading
// anything for any other file name and for a target that cannot be written
// (ReplacedFile::Open), and later for the errors of the reading and the
// saving; a failure leaves the target as it was.
void GridStatsToFile(const std::string& dataDir, const GridStatsTarget& target, int firstYear, int lastYear,
                     std::string_view separator, const FileDescription& description, std::ostream& err,
                     const YearStarted& yearStarted = {});

}  // namespace cie::cli
