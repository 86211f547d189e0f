// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/dose_source.h"

#include "engine/year_file.h"

namespace cie {

// Answers which years exist and what to call them for whichever kind of source is set. The data
// set on its own grid is asked first, then the NetCDF one, then the folder, and YearsWithin and
// HoldsYears build on the same choice.
bool HasYear(const DoseSource& source, std::int32_t year) {
    if (source.OtherGrid) return source.OtherGrid->HasYear(year);
    return source.Netcdf ? source.Netcdf->HasYear(year) : HasYearFile(source.DataDir, year);
}

std::optional<YearSpan> YearsWithin(const DoseSource& source, YearSpan asked) {
    if (!source.Netcdf && !source.OtherGrid) return YearFilesWithin(source.DataDir, asked);
    std::optional<YearSpan> present;
    // The 64-bit counter lets the loop end even if Last is the largest 32-bit year.
    for (std::int64_t y = asked.First; y <= asked.Last; ++y) {
        const auto year = static_cast<std::int32_t>(y);
        if (!HasYear(source, year)) continue;
        // Gaps stay inside the result: with only 1960 and 1963 present it is 1960 to 1963.
        if (!present) present = YearSpan{year, year};
        present->Last = year;
    }
    return present;
}

YearSpan SourceYears(const DoseSource& source) {
    // A data set that reports no years falls through to the default span.
    if (source.OtherGrid)
        if (const std::optional<YearSpan> years = source.OtherGrid->Years()) return *years;
    if (source.Netcdf)
        if (const std::optional<YearSpan> years = source.Netcdf->Years()) return *years;
    return kDataYears;
}

bool HoldsYears(const DoseSource& source) { return YearsWithin(source, SourceYears(source)).has_value(); }

std::string YearLocation(const DoseSource& source, std::int32_t year) {
    if (source.OtherGrid) return source.OtherGrid->Name() + " (year " + std::to_string(year) + ")";
    if (source.Netcdf) return source.Netcdf->Name() + " (year " + std::to_string(year) + ")";
    return YearFilePath(source.DataDir, year);
}

}  // namespace cie
