// SPDX-License-Identifier: GPL-3.0-or-later
#include <vector>

#include "engine/statistics.h"
#include "export/netcdf/daily_doses_netcdf.h"
#include "export/netcdf/file_description.h"
#include "export/netcdf/grid_stats_netcdf.h"
#include "export/netcdf/netcdf_file.h"
#include "text/calendar.h"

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

std::size_t FilePlace(int plane, int lat, int lon) {
    return static_cast<std::size_t>((plane * kLats + (lat - kFirstLat)) * kLons + (lon - kFirstLon));
}

struct FigureVars {
    int Sum = -1, Avg = -1, Min = -1, Max = -1;
};

int DefineFigure(NcWriter& nc, const char* name, nc_type type, const std::vector<int>& dims,
                 const std::string& longName, const char* cellMethods) {
    const int var = nc.DefineVar(name, type, dims);
    if (type == NC_DOUBLE)
        nc.DefineFill(var, kSumFillValue);
    else
        nc.DefineFill(var, kDoseFillValue);
    nc.PutText(var, "long_name", longName);
    nc.PutText(var, "units", "kJ m-2");
    nc.PutText(var, "cell_methods", cellMethods);
    PlaceOnGrid(nc, var);
    return var;
}

FigureVars DefineMonthFigures(NcWriter& nc, const std::vector<int>& dims) {
    FigureVars v;
    v.Sum = DefineFigure(nc, "avg_monthly_sum", NC_DOUBLE, dims,
                         "average monthly sum of the daily erythemally weighted UV dose",
                         "time: sum within years time: mean over years");
    v.Avg = DefineFigure(nc, "avg_daily_sum", NC_FLOAT, dims, "average daily erythemally weighted UV dose of the month",
                         "time: mean within years time: mean over years");
    v.Min =
        DefineFigure(nc, "min_daily_sum", NC_FLOAT, dims, "smallest daily erythemally weighted UV dose of the month",
                     "time: minimum within years time: minimum over years");
    v.Max = DefineFigure(nc, "max_daily_sum", NC_FLOAT, dims, "largest daily erythemally weighted UV dose of the month",
                         "time: maximum within years time: maximum over years");
    return v;
}

FigureVars DefinePeriodFigures(NcWriter& nc, const std::vector<int>& dims) {
    FigureVars v;
    v.Sum = DefineFigure(nc, "avg_annual_sum", NC_DOUBLE, dims,
                         "average annual sum of the daily erythemally weighted UV dose",
                         "time: sum within years time: mean over years");
    v.Avg = DefineFigure(nc, "period_avg_daily_sum", NC_FLOAT, dims,
                         "average daily erythemally weighted UV dose of the period", "time: mean");
    v.Min = DefineFigure(nc, "period_min_daily_sum", NC_FLOAT, dims,
                         "smallest daily erythemally weighted UV dose of the period", "time: minimum");
    v.Max = DefineFigure(nc, "period_max_daily_sum", NC_FLOAT, dims,
                         "largest daily erythemally weighted UV dose of the period", "time: maximum");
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

// The climatological time axis: one time per month, in the middle of that
// month of the first year, with bounds from its first day in the first year
// to the first day of the next month in the last year. Days since
// 1958-01-01, as the daily file counts them.
struct ClimatologyTimes {
    std::vector<double> Times, Bounds;
};

ClimatologyTimes MonthsOfSpan(int firstYear, int lastYear) {
    const double origin = EncodeDate(1958, 1, 1);
    const auto monthStart = [&](int year, int month) {
        return month > kMonths ? EncodeDate(year + 1, 1, 1) - origin : EncodeDate(year, month, 1) - origin;
    };
    ClimatologyTimes t;
    for (int m = 1; m <= kMonths; ++m) {
        t.Times.push_back((monthStart(firstYear, m) + monthStart(firstYear, m + 1)) / 2);
        t.Bounds.push_back(monthStart(firstYear, m));
        t.Bounds.push_back(monthStart(lastYear, m + 1));
    }
    return t;
}

}  // namespace

void WriteGridStatsNetcdf(OutputTarget& target, const GridStatistics& stats, const FileDescription& description) {
    NcWriter nc(target.NetcdfPath(), target.Name());
    const int timeDim = nc.DefineDim("time", static_cast<std::size_t>(kMonths));
    const GridDims grid = DefineGridDims(nc);
    const int timeVar = DefineTimeAxis(nc, timeDim, "climatology", "climatology_bounds");
    const int climatologyVar = nc.DefineVar("climatology_bounds", NC_DOUBLE, {timeDim, grid.Bounds});
    const GridAxes axes = DefineGridAxes(nc, grid);
    const FigureVars monthVars = DefineMonthFigures(nc, {timeDim, grid.Lat, grid.Lon});
    const FigureVars periodVars = DefinePeriodFigures(nc, {grid.Lat, grid.Lon});

    DescribeFile(nc, description, stats.FirstYear, stats.LastYear);
    nc.PutText(NC_GLOBAL, "comment",
               "Only daily doses greater than 0 count. An average monthly sum is the sum of a month's doses over the "
               "years divided by the number of years whose first day of that month held a dose (undivided when there "
               "is none); the average annual sum is divided by the number of years of the span, missing year files "
               "included. A month without any dose at a cell holds _FillValue.");
    nc.EndDefinitions();

    const ClimatologyTimes times = MonthsOfSpan(stats.FirstYear, stats.LastYear);
    nc.PutValues(timeVar, times.Times.data());
    nc.PutValues(climatologyVar, times.Bounds.data());
    PutGridAxes(nc, axes);

    Figures monthly(static_cast<std::size_t>(kMonths * kCells)), period(static_cast<std::size_t>(kCells));
    for (int lat = kFirstLat; lat <= kLastLat; ++lat) {
        for (int lon = kFirstLon; lon <= kLastLon; ++lon) {
            const StatisticsRecord& s = CellStatistics(stats, lat, lon);
            for (int m = 1; m <= kMonths; ++m)
                Place(monthly, FilePlace(m - 1, lat, lon), s.MonthCount[m] > 0, MonthFigures(s, m));
            Place(period, FilePlace(0, lat, lon), s.TotalCount > 0, PeriodFigures(s));
        }
    }
    PutFigures(nc, monthVars, monthly);
    PutFigures(nc, periodVars, period);
    nc.Close();
}

}  // namespace cie
