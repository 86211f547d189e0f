// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A NetCDF data set on a grid of its own (not the year files'), as the
// steps read it: one cell's year at a time, a strided read of its days,
// never the grid. The commands of the year files' grid refuse it.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/cell_years.h"
#include "engine/year_span.h"
#include "io/netcdf/cf_grid_source.h"

namespace cie {

class OtherGridYears {
public:
    explicit OtherGridYears(std::shared_ptr<const CfGridSource> source);

    const CfGridSource& Source() const { return *source_; }
    const std::shared_ptr<const CfGridSource>& SharedSource() const { return source_; }
    const CfSourceDescription& Description() const { return source_->Description(); }
    const CfGrid& Grid() const { return Description().Grid; }
    std::optional<YearSpan> Years() const;
    bool HasYear(std::int32_t year) const;
    // What names the data set in messages.
    std::string Name() const;
    // Why the commands of the year files' grid do not read it.
    const std::string& Refusal() const { return refusal_; }

    // The cell's doses of `year` (kJ/m2, missing 0), laid out as a year file
    // gives a cell: a 360-day year fills 30 February, a year without
    // 29 February leaves it 0. Throws std::out_of_range for a cell off the grid.
    CellDoses CellYear(std::size_t row, std::size_t column, std::int32_t year) const;
    // Every cell's dose of one date (kJ/m2, missing 0), [lon][lat] of the
    // ascending grid, latitude fastest; empty when the data set has no such
    // day. One day of the grid is read, nothing more.
    std::vector<float> DayDoses(std::int32_t year, int month, int day) const;
    // The months of `year` the data set has days of: what it witnesses, as
    // a year file witnesses the months its lines cover.
    MonthsWithData MonthsHeld(std::int32_t year) const;
    // The centre of a cell, degrees north and east.
    CellPlace Place(std::size_t row, std::size_t column) const;

private:
    std::shared_ptr<const CfGridSource> source_;
    std::string refusal_;
};

}  // namespace cie
