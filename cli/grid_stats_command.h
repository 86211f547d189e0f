#pragma once
// The grid-stats command: the whole-grid climatology into a CSV or NetCDF
// file chosen by the file name's extension.
#include <ostream>
#include <string>
#include <string_view>

#include "engine/grid_climatology.h"

namespace cie::cli {

// WriteGridStatsCsv into `path` through a temporary file; throws
// PlatformError when it cannot be written, leaving nothing at `path`.
void SaveGridStatsCsv(const std::string& path, const GridStatistics& stats, std::string_view separator);

// Computes the statistics of firstYear..lastYear from the year files in
// dataDir and saves them as NetCDF when outPath ends in ".nc", as CSV with
// `separator` when it ends in ".csv". Notes each missing year file on `err`.
// Throws PlatformError before reading anything for any other file name and
// for a target whose folder is missing or that is a folder, and later for
// the errors of the reading and the saving; a failure leaves nothing at outPath.
void GridStatsToFile(const std::string& dataDir, const std::string& outPath, int firstYear, int lastYear,
                     std::string_view separator, std::ostream& err);

}  // namespace cie::cli
