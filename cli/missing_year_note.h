// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The note the whole-grid and analysis commands give for a year without a file.
#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>

#include "engine/year_file.h"
#include "engine/year_source.h"

namespace cie::cli {

// Tells `err` when the year has no file in dataDir, before it is read.
inline void NoteMissingYearFile(const std::string& dataDir, std::int32_t year, std::ostream& err) {
    const std::string yearFile = YearFilePath(dataDir, year);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(yearFile, ec))
        err << "cie: no year file " << yearFile << ": the year adds no dose\n";
}

// A YearStarted that notes a missing year file, then tells `yearStarted` (if any).
inline YearStarted NotingMissingYearFiles(const std::string& dataDir, std::ostream& err,
                                          const YearStarted& yearStarted) {
    return [&dataDir, &err, yearStarted](std::int32_t year) {
        NoteMissingYearFile(dataDir, year, err);
        if (yearStarted) yearStarted(year);
    };
}

}  // namespace cie::cli
