// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/netcdf/grid_stats_netcdf.h"

#include <vector>

#include "engine/statistics.h"
#include "export/netcdf/daily_doses_netcdf.h"
#include "export/netcdf/file_description.h"
#include "export/netcdf/netcdf_file.h"

namespace cie {

namespace {

constexpr double kSumFillValue = NC_FILL_DOUBLE;

// A cell's four figures of one month (or of the span) in the file's lat x
// lon order, fill where no valid dose was counted.
struct Figures {
    std::vector<double> Sum;
    std::vector<float> Avg, Min, Max;
    explicit Figures(std::size_t size) : Sum(size), Avg(size), Min(size), Max(size) {}
};

struct FigureVars {
    int Sum = -1, Avg = -1, Min = -1, Max = -1;
};

// The table's figures are no means over years: a monthly sum is divided by
// the years whose first day of the month held a dose, the annual sum by the
// years of the span, and a daily average pools every valid day of the span.
// Their cell_methods say only what holds; the rest is in their comments.
FigureVars DefineMonthFigures(NcWriter& nc, const std::vector<int>& dims) {
    FigureVars v;
    v.Sum = DefineDoseVariable(nc, "avg_monthly_sum", NC_DOUBLE, dims,
                               "sum of the month's daily erythemally weighted UV doses, divided over the years",
                               "time: sum within years");
    nc.PutText(v.Sum, "comment",
               "The sum of the month's valid daily doses of every year of the span, divided by the number of years "
               "whose first day of that month held a valid dose (undivided when none did): not a mean over years.");
    v.Avg = DefineDoseVariable(nc, "avg_daily_sum", NC_FLOAT, dims,
                               "average daily erythemally weighted UV dose of the month", "time: mean");
    nc.PutText(v.Avg, "comment", "The mean of every valid daily dose of that month in the span, the years pooled.");
    v.Min = DefineDoseVariable(nc, "min_daily_sum", NC_FLOAT, dims,
                               "smallest daily erythemally weighted UV dose of the month",
                               "time: minimum within years time: minimum over years");
    v.Max = DefineDoseVariable(nc, "max_daily_sum", NC_FLOAT, dims,
                               "largest daily erythemally weighted UV dose of the month",
                               "time: maximum within years time: maximum over years");
    return v;
}

FigureVars DefinePeriodFigures(NcWriter& nc, const std::vector<int>& dims) {
    FigureVars v;
    v.Sum = DefineDoseVariable(nc, "avg_annual_sum", NC_DOUBLE, dims,
                               "sum of the daily erythemally weighted UV doses of the span, divided by its years",
                               "time: sum within years");
    nc.PutText(v.Sum, "comment",
               "The sum of every valid daily dose of the span divided by the number of its years, missing year "
               "files included: not a mean over complete years.");
    v.Avg = DefineDoseVariable(nc, "period_avg_daily_sum", NC_FLOAT, dims,
                               "average daily erythemally weighted UV dose of the period", "time: mean");
    v.Min = DefineDoseVariable(nc, "period_min_daily_sum", NC_FLOAT, dims,
                               "smallest daily erythemally weighted UV dose of the period", "time: minimum");
    v.Max = DefineDoseVariable(nc, "period_max_daily_sum", NC_FLOAT, dims,
                               "largest daily erythemally weighted UV dose of the period", "time: maximum");
    for (const int var : {v.Sum, v.Avg, v.Min, v.Max}) nc.PutText(var, "coordinates", kSpanTimeName);
    return v;
}

void Place(Figures& f, std::size_t at, bool counted, const RowFigures& row) {
    f.Sum[at] = counted ? row.Sum : kSumFillValue;
    f.Avg[at] = counted ? row.Avg : kDoseFillValue;
    f.Min[at] = counted ? row.Min : kDoseFillValue;
    f.Max[at] = counted ? row.Max : kDoseFillValue;
}

void PutFigures(NcWriter& nc, const FigureVars& v, const Figures& f) {
    nc.PutValues(v.Sum, f.Sum.data());
    nc.PutValues(v.Avg, f.Avg.data());
    nc.PutValues(v.Min, f.Min.data());
    nc.PutValues(v.Max, f.Max.data());
}

}  // namespace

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

    Figures monthly(static_cast<std::size_t>(kMonths * kCells)), period(static_cast<std::size_t>(kCells));
    for (int lat = kFirstLat; lat <= kLastLat; ++lat) {
        for (int lon = kFirstLon; lon <= kLastLon; ++lon) {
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

}  // namespace cie
