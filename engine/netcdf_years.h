// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A NetCDF data set of daily doses on the year files' own grid, read a year
// at a time into the same grid block a year file fills, so that every
// command runs on it unchanged. Its days keep their own calendar: a
// 360-day year fills 30 February, a year without 29 February leaves it
// empty, as a year file without those lines would.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/year_grid.h"
#include "engine/year_span.h"
#include "io/netcdf/cf_grid_source.h"

namespace cie {

// A data set whose grid is not the year files': what differs, as a
// CfSourceError says it.
class OtherGridError : public CfSourceError {
public:
    using CfSourceError::CfSourceError;
};

// Whether the grid is the year files' 1-degree grid of 31..80 N, 25 W..35 E.
bool IsYearFilesGrid(const CfGrid& grid);
// The days of `year`: [first, last) indexes into `days` (in time order).
std::pair<std::size_t, std::size_t> DaysOfYear(const std::vector<CfDate>& days, std::int32_t year);
// The first to the last year of a data set's days; empty without days.
std::optional<YearSpan> YearsOfDays(const std::vector<CfDate>& days);
// What names a data set in messages: its file, or the first of several and how many.
std::string DataSetName(const CfSourceDescription& data);
// What an OtherGridError says of a data set whose grid is not that one.
std::string OtherGridText(const CfSourceDescription& data);

class NetcdfYears {
public:
    // Opens the files as one data set (CfGridSource::Open) and checks that
    // its grid is the year files' grid. Throws OtherGridError saying what
    // differs, CfSourceError when the files are no such data set.
    static std::shared_ptr<const NetcdfYears> Open(std::vector<std::string> files, std::string_view variable = {});

    const CfSourceDescription& Description() const { return source_.Description(); }
    // The first to the last year holding a day; empty when none is on the grid's calendar.
    std::optional<YearSpan> Years() const;
    bool HasYear(std::int32_t year) const;
    // Clears `grid` and fills it with the year's days (kJ/m2, missing 0).
    // netcdf-c serialises the reads, so several threads may fill at once.
    void FillYear(std::int32_t year, YearGridArray& grid) const;
    // What names the data set in messages: its file, or the first of several and how many.
    std::string Name() const;

    explicit NetcdfYears(CfGridSource source);

private:
    CfGridSource source_;
};

}  // namespace cie
