// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/year_source.h"

#include "engine/year_file.h"

namespace cie {

// Wraps a reader as a year source; each call overwrites the same grid, so a reference returned
// earlier then shows the newer year.
YearGridSource ReaderYears(YearReader& reader, const YearStarted& started) {
    return [&reader, started](std::int32_t year) -> const YearGridArray& {
        if (started) started(year);
        ReadYearFile(reader, year, [](int) {});
        return reader.Grid();
    };
}

}  // namespace cie
