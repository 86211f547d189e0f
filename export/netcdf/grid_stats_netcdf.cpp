// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/netcdf/grid_stats_netcdf.h"

#include <stdexcept>
#include <vector>

#include "engine/statistics.h"
#include "export/netcdf/daily_doses_netcdf.h"
#include "export/netcdf/file_description.h"
#include "export/netcdf/netcdf_file.h"

namespace cie {

namespace {

// Has to equal the fill value DefineDoseVariable gives a double variable, the type's default, or
// readers would take the empty cells for doses.
constexpr double kSumFillValue = NC_FILL_DOUBLE;

// A cell's four figures of one month (or of the span) in the file's lat x
// lon order, fill where no valid dose was counted.
struct Figures {
    // The sums stay doubles and the others floats, matching the NC_DOUBLE and NC_FLOAT variables
    // they are written to, so no value is converted on the way.
    std::vector<double> Sum;
    std::vector<float> Avg, Min, Max;
    explicit Figures(std::size_t size) : Sum(size), Avg(size), Min(size), Max(size) {}
};

using FigureVars = GridStatsNetcdfRows::Vars;

// The table's figures are no means over years: a monthly sum is divided by
// the years whose first day of the month held a dose, the annual sum by the
// years of the span, and a daily average pools every valid day of the span.
// Their cell_methods say only what holds; the rest is in their comments.
FigureVars DefineMonthFigures(NcWriter& nc, const std::vector<int>& dims, const std::vector<std::size_t>& chunks = {}) {
    // The ids are kept together because the figures are later written from one Figures with the
    // same shape. The dimensions come as (time, lat, lon), and `chunks`, when not empty, needs one
    // length for each of them.
    FigureVars v;
    v.Sum = DefineDoseVariable(nc, "avg_monthly_sum", NC_DOUBLE, dims,
                               "sum of the month's daily erythemally weighted UV doses, divided over the years",
                               "time: sum within years", chunks);
    nc.PutText(v.Sum, "comment",
               "The sum of the month's valid daily doses of every year of the span, divided by the number of years "
               "whose first day of that month held a valid dose (undivided when none did): not a mean over years.");
    v.Avg = DefineDoseVariable(nc, "avg_daily_sum", NC_FLOAT, dims,
                               "average daily erythemally weighted UV dose of the month", "time: mean", chunks);
    nc.PutText(v.Avg, "comment", "The mean of every valid daily dose of that month in the span, the years pooled.");
    v.Min = DefineDoseVariable(nc, "min_daily_sum", NC_FLOAT, dims,
                               "smallest daily erythemally weighted UV dose of the month",
                               "time: minimum within years time: minimum over years", chunks);
    v.Max = DefineDoseVariable(nc, "max_daily_sum", NC_FLOAT, dims,
                               "largest daily erythemally weighted UV dose of the month",
                               "time: maximum within years time: maximum over years", chunks);
    return v;
}

FigureVars DefinePeriodFigures(NcWriter& nc, const std::vector<int>& dims,
                               const std::vector<std::size_t>& chunks = {}) {
    // Here the dimensions are (lat, lon) alone: the span is one figure per cell, so `chunks` has
    // two lengths instead of three.
    FigureVars v;
    v.Sum = DefineDoseVariable(nc, "avg_annual_sum", NC_DOUBLE, dims,
                               "sum of the daily erythemally weighted UV doses of the span, divided by its years",
                               "time: sum within years", chunks);
    nc.PutText(v.Sum, "comment",
               "The sum of every valid daily dose of the span divided by the number of its years, missing year "
               "files included: not a mean over complete years.");
    v.Avg = DefineDoseVariable(nc, "period_avg_daily_sum", NC_FLOAT, dims,
                               "average daily erythemally weighted UV dose of the period", "time: mean", chunks);
    v.Min = DefineDoseVariable(nc, "period_min_daily_sum", NC_FLOAT, dims,
                               "smallest daily erythemally weighted UV dose of the period", "time: minimum", chunks);
    v.Max = DefineDoseVariable(nc, "period_max_daily_sum", NC_FLOAT, dims,
                               "largest daily erythemally weighted UV dose of the period", "time: maximum", chunks);
    // Without a time dimension nothing else ties these variables to their span, so each names the
    // scalar time coordinate that DefineSpanTime defines.
    for (const int var : {v.Sum, v.Avg, v.Min, v.Max}) nc.PutText(var, "coordinates", kSpanTimeName);
    return v;
}

// One flag decides all four figures, so a cell never mixes fill with real values. The caller has
// already worked out `row` even for an empty month; its placeholders, such as the minimum 9999,
// are dropped here.
void Place(Figures& f, std::size_t at, bool counted, const RowFigures& row) {
    f.Sum[at] = counted ? row.Sum : kSumFillValue;
    f.Avg[at] = counted ? row.Avg : kDoseFillValue;
    f.Min[at] = counted ? row.Min : kDoseFillValue;
    f.Max[at] = counted ? row.Max : kDoseFillValue;
}

// `start` and `count` hold one entry per dimension of the variables, three for the months and two
// for the span. One pair serves all four variables because they share their dimensions, and `f`
// must hold exactly the block's values in the file's order.
void PutFigureBlock(NcWriter& nc, const FigureVars& v, const Figures& f, const std::size_t* start,
                    const std::size_t* count) {
    nc.PutBlock(v.Sum, start, count, f.Sum.data());
    nc.PutBlock(v.Avg, start, count, f.Avg.data());
    nc.PutBlock(v.Min, start, count, f.Min.data());
    nc.PutBlock(v.Max, start, count, f.Max.data());
}

// Writes whole variables, so `f` must cover every month and cell of the grid; bands go through
// PutFigureBlock.
void PutFigures(NcWriter& nc, const FigureVars& v, const Figures& f) {
    nc.PutValues(v.Sum, f.Sum.data());
    nc.PutValues(v.Avg, f.Avg.data());
    nc.PutValues(v.Min, f.Min.data());
    nc.PutValues(v.Max, f.Max.data());
}

}  // namespace

// Works in two phases: all dimensions, variables and attributes are defined before EndDefinitions,
// and only then are values put. The complete grid is staged in memory and each variable written in
// one call. If a step throws, the NcWriter's destructor closes the file and the caller gets no
// chance to commit it.
void WriteGridStatsNetcdf(OutputTarget& target, const GridStatistics& stats, const FileDescription& description) {
    NcWriter nc(target.NetcdfPath(), target.Name());
    const int timeDim = nc.DefineDim("time", static_cast<std::size_t>(kMonths));
    const GridDims grid = DefineGridDims(nc);
    const ClimatologyTime time = DefineClimatologyTime(nc, timeDim, grid.Bounds);
    const ClimatologyTime span = DefineSpanTime(nc, grid.Bounds);
    const GridAxes axes = DefineGridAxes(nc, grid);
    const FigureVars monthVars = DefineMonthFigures(nc, {timeDim, grid.Lat, grid.Lon});
    const FigureVars periodVars = DefinePeriodFigures(nc, {grid.Lat, grid.Lon});

    DescribeFile(nc, description, stats.FirstYear, stats.LastYear);
    nc.PutText(NC_GLOBAL, "comment",
               "The statistics table's figures at every cell, by the table's rules: only daily doses greater than 0 "
               "count, every cell of the year files' 31 days of each month included. A month without any dose at a "
               "cell holds _FillValue. For means over complete years use cie climatology.");
    nc.EndDefinitions();

    PutClimatologyTime(nc, time, stats.FirstYear, stats.LastYear);
    PutSpanTime(nc, span, stats.FirstYear, stats.LastYear);
    PutGridAxes(nc, axes);

    // With 50 latitudes and 61 longitudes a plane has 3,050 cells, so the twelve monthly planes
    // need 36,600 places and the period 3,050.
    Figures monthly(static_cast<std::size_t>(kMonths * kCells)), period(static_cast<std::size_t>(kCells));
    for (int lat = kFirstLat; lat <= kLastLat; ++lat) {
        for (int lon = kFirstLon; lon <= kLastLon; ++lon) {
            // The record counts its months from 1 and the file its planes from 0, hence m for the
            // record and m - 1 for the place.
            const StatisticsRecord& s = CellStatistics(stats, lat, lon);
            for (int m = 1; m <= kMonths; ++m)
                Place(monthly, GridFilePlace(m - 1, lat, lon), s.MonthCount[m] > 0, MonthFigures(s, m));
            Place(period, GridFilePlace(0, lat, lon), s.TotalCount > 0, PeriodFigures(s));
        }
    }
    PutFigures(nc, monthVars, monthly);
    PutFigures(nc, periodVars, period);
    nc.Close();
}

// Leaves the file with its definitions ended and its coordinates written, so that PutRows has only
// figures to add. The grid is kept by reference, not copied: it must outlive this object, since
// PutRows reads its sizes.
GridStatsNetcdfRows::GridStatsNetcdfRows(OutputTarget& target, const CfGrid& grid, YearSpan years,
                                         const FileDescription& description, const std::string& source,
                                         std::size_t rowsPerChunk)
    : nc_(target.NetcdfPath(), target.Name()), grid_(grid) {
    const int timeDim = nc_.DefineDim("time", static_cast<std::size_t>(kMonths));
    const GridDims dims = DefineGridDims(nc_, grid);
    const ClimatologyTime time = DefineClimatologyTime(nc_, timeDim, dims.Bounds);
    const ClimatologyTime span = DefineSpanTime(nc_, dims.Bounds);
    const GridAxes axes = DefineGridAxes(nc_, dims);
    const std::size_t lons = grid.Longitudes.size();
    // Completes the chunk shape from its leading lengths. With 10 rows per chunk and 61
    // longitudes, {1} becomes {1, 10, 61} for the months, one month to a chunk, and {} becomes
    // {10, 61} for the span.
    const auto chunks = [&](std::vector<std::size_t> planes) {
        // An empty shape makes NcWriter::DefineVar skip the chunking call, which leaves the layout
        // to the library.
        if (rowsPerChunk == 0) return std::vector<std::size_t>{};
        planes.insert(planes.end(), {rowsPerChunk, lons});
        return planes;
    };
    months_ = DefineMonthFigures(nc_, {timeDim, dims.Lat, dims.Lon}, chunks({1}));
    span_ = DefinePeriodFigures(nc_, {dims.Lat, dims.Lon}, chunks({}));
    DescribeFile(nc_, description, years.First, years.Last, source);
    nc_.PutText(NC_GLOBAL, "comment",
                "The statistics table's figures at every cell, by the table's rules: only daily doses greater than 0 "
                "count, every day the data set holds counted in its month. A month without any dose at a cell holds "
                "_FillValue. For means over complete years use cie climatology.");
    nc_.EndDefinitions();
    PutClimatologyTime(nc_, time, years.First, years.Last);
    PutSpanTime(nc_, span, years.First, years.Last);
    PutGridAxes(nc_, axes, grid);
}

// Stages one band in memory, turns it from the records' order into the file's, and writes it as
// one block per variable. Nothing is carried over from one call to the next, so the bands need not
// come in order, but a band that is never put leaves its cells at the fill value.
void GridStatsNetcdfRows::PutRows(std::size_t firstRow, std::size_t rows, std::span<const StatisticsRecord> cells) {
    const std::size_t lons = grid_.Longitudes.size();
    // Checked before anything is staged, as the loops index `cells` unchecked. On a grid of 50
    // latitudes, 10 rows from row 40 fit and 11 do not.
    if (firstRow + rows > grid_.Latitudes.size() || cells.size() != rows * lons)
        throw std::invalid_argument("GridStatsNetcdfRows: records off the grid");
    const std::size_t planeSize = rows * lons;
    // Twelve planes and one more make the 13 that kBytesPerCell reckons with; a change here has to
    // be made there too.
    Figures monthly(static_cast<std::size_t>(kMonths) * planeSize), period(planeSize);
    // The file's planes run latitude outer, longitude inner.
    for (std::size_t row = 0; row < rows; ++row) {
        for (std::size_t lon = 0; lon < lons; ++lon) {
            // The records run longitude outer, latitude inner, the reverse of the file. In a band
            // of 2 rows and 3 longitudes, row 1 at longitude 0 is read from cells[1] and goes to
            // place 3.
            const StatisticsRecord& s = cells[lon * rows + row];
            const std::size_t place = row * lons + lon;
            // Each month's plane follows the one before: with planes of 6 cells, place 3 of March
            // (m = 3) is at 2 * 6 + 3 = 15.
            for (int m = 1; m <= kMonths; ++m)
                Place(monthly, static_cast<std::size_t>(m - 1) * planeSize + place, s.MonthCount[m] > 0,
                      MonthFigures(s, m));
            Place(period, place, s.TotalCount > 0, PeriodFigures(s));
        }
    }
    // The block takes all months and longitudes but only the band's latitudes. `firstRow` belongs
    // in the start alone, as the staged planes begin at the band's own first row.
    const std::size_t monthStart[3] = {0, firstRow, 0}, monthCount[3] = {static_cast<std::size_t>(kMonths), rows, lons};
    const std::size_t spanStart[2] = {firstRow, 0}, spanCount[2] = {rows, lons};
    PutFigureBlock(nc_, months_, monthly, monthStart, monthCount);
    PutFigureBlock(nc_, span_, period, spanStart, spanCount);
}

// Needed for a file that is to be kept: errors that come up only on closing are reported here,
// while the destructor would drop them. No rows can be put afterwards.
void GridStatsNetcdfRows::Close() { nc_.Close(); }

}  // namespace cie
