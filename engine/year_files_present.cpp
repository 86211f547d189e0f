// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/year_files_present.h"

#include <filesystem>
#include <system_error>

#include "engine/year_file.h"
#include "engine/year_grid.h"

namespace cie {

// Tries the file of each data year in turn and stops at the first one found; a lookup that fails
// counts as no file.
bool HoldsYearFiles(const std::string& dataDir) {
    for (int year = kFirstDataYear; year <= kLastDataYear; ++year) {
        std::error_code ignored;
        if (std::filesystem::is_regular_file(YearFilePath(dataDir, year), ignored)) return true;
    }
    return false;
}

}  // namespace cie
