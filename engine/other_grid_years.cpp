// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/other_grid_years.h"

#include <stdexcept>
#include <vector>

#include "engine/netcdf_years.h"

namespace cie {

// Reads single cells or single days from a data set on its own grid and lays them out by calendar
// date. DaysOfYear first turns a year into a range of day indexes; the reads then use those
// indexes directly, as they count from the start of the data set. The refusal text is built once
// from source_, which therefore has to stay declared before refusal_.
OtherGridYears::OtherGridYears(std::shared_ptr<const CfGridSource> source)
    : source_(std::move(source)), refusal_(OtherGridText(source_->Description())) {}

std::optional<YearSpan> OtherGridYears::Years() const { return YearsOfDays(Description().Days); }

bool OtherGridYears::HasYear(std::int32_t year) const {
    const auto [first, last] = DaysOfYear(Description().Days, year);
    return first < last;
}

std::string OtherGridYears::Name() const { return DataSetName(Description()); }

CellDoses OtherGridYears::CellYear(std::size_t row, std::size_t column, std::int32_t year) const {
    const CfGrid& grid = Grid();
    // Checked before the year is looked up, so a cell off the grid throws even for a year without
    // days.
    if (row >= grid.Latitudes.size() || column >= grid.Longitudes.size())
        throw std::out_of_range("OtherGridYears::CellYear: no such cell");
    CellDoses doses{};
    const auto [first, last] = DaysOfYear(Description().Days, year);
    // No days means no read: the doses stay at their initial 0.
    if (first == last) return doses;
    std::vector<float> values(last - first);
    source_->ReadCell(row, column, first, values.size(), values);
    const std::vector<CfDate>& days = Description().Days;
    for (std::size_t i = 0; i < values.size(); ++i) {
        const CfDate& date = days[first + i];
        // A day no cell of a year file holds (none on the calendars read) adds nothing.
        if (!IsGridMonth(date.Month) || !IsGridDay(date.Day)) continue;
        // Placed by date, not by position, so a gap in the source's days does not shift the later
        // ones.
        doses[static_cast<std::size_t>(date.Month - 1)][static_cast<std::size_t>(date.Day - 1)] = values[i];
    }
    return doses;
}

std::vector<float> OtherGridYears::DayDoses(std::int32_t year, int month, int day) const {
    const std::vector<CfDate>& days = Description().Days;
    const auto [first, last] = DaysOfYear(days, year);
    // Searches the dates alone and reads doses only on a match, so a missing date costs no read.
    for (std::size_t i = first; i < last; ++i) {
        if (days[i].Month != month || days[i].Day != day) continue;
        std::vector<float> doses(Grid().Cells());
        source_->ReadDays(i, 1, doses);
        return doses;
    }
    return {};
}

MonthsWithData OtherGridYears::MonthsHeld(std::int32_t year) const {
    MonthsWithData held;
    const std::vector<CfDate>& days = Description().Days;
    const auto [first, last] = DaysOfYear(days, year);
    // A single day is enough to mark its month; the month need not be complete.
    for (std::size_t i = first; i < last; ++i)
        if (IsGridMonth(days[i].Month)) held.Month[days[i].Month - 1] = true;
    return held;
}

CellPlace OtherGridYears::Place(std::size_t row, std::size_t column) const {
    // at() makes a row or column off the grid throw std::out_of_range, as CellYear does.
    return {row, column, Grid().Latitudes.at(row), Grid().Longitudes.at(column)};
}

}  // namespace cie
