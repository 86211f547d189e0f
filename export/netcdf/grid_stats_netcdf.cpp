#include <vector>

#include "export/netcdf/grid_stats_export.h"
#include "export/netcdf/netcdf_export.h"
#include "export/netcdf/netcdf_file.h"

namespace cie {

namespace {

constexpr double kSumFillValue = NC_FILL_DOUBLE;

// A cell's four figures of one month (or of the span) in the file's lat x
// lon order, fill where no valid dose was counted.
struct Figures {
    std::vector<double> sum;
    std::vector<float> avg, min, max;
    explicit Figures(std::size_t size) : sum(size), avg(size), min(size), max(size) {}
};

std::size_t FilePlace(int plane, int lat, int lon) {
    return static_cast<std::size_t>((plane * kLats + (lat - kFirstLat)) * kLons + (lon - kFirstLon));
}

struct FigureVars {
    int sum = -1, avg = -1, min = -1, max = -1;
};

int DefineFigure(NcWriter& nc, const char* name, nc_type type, const std::vector<int>& dims, const std::string& longName,
                 const char* cellMethods) {
    const int var = nc.DefineVar(name, type, dims);
    if (type == NC_DOUBLE) nc.Check(nc_def_var_fill(nc.Id(), var, NC_FILL, &kSumFillValue));
    else nc.Check(nc_def_var_fill(nc.Id(), var, NC_FILL, &kDoseFillValue));
    nc.PutText(var, "long_name", longName);
    nc.PutText(var, "units", "kJ m-2");
    nc.PutText(var, "cell_methods", cellMethods);
    return var;
}

FigureVars DefineMonthFigures(NcWriter& nc, const std::vector<int>& dims) {
    FigureVars v;
    v.sum = DefineFigure(nc, "avg_monthly_sum", NC_DOUBLE, dims,
                         "average monthly sum of the daily erythemally weighted UV dose", "time: sum within years time: mean over years");
    v.avg = DefineFigure(nc, "avg_daily_sum", NC_FLOAT, dims, "average daily erythemally weighted UV dose of the month",
                         "time: mean");
    v.min = DefineFigure(nc, "min_daily_sum", NC_FLOAT, dims, "smallest daily erythemally weighted UV dose of the month",
                         "time: minimum");
    v.max = DefineFigure(nc, "max_daily_sum", NC_FLOAT, dims, "largest daily erythemally weighted UV dose of the month",
                         "time: maximum");
    return v;
}

FigureVars DefinePeriodFigures(NcWriter& nc, const std::vector<int>& dims) {
    FigureVars v;
    v.sum = DefineFigure(nc, "avg_annual_sum", NC_DOUBLE, dims, "average annual sum of the daily erythemally weighted UV dose",
                         "time: sum within years time: mean over years");
    v.avg = DefineFigure(nc, "period_avg_daily_sum", NC_FLOAT, dims,
                         "average daily erythemally weighted UV dose of the period", "time: mean");
    v.min = DefineFigure(nc, "period_min_daily_sum", NC_FLOAT, dims,
                         "smallest daily erythemally weighted UV dose of the period", "time: minimum");
    v.max = DefineFigure(nc, "period_max_daily_sum", NC_FLOAT, dims,
                         "largest daily erythemally weighted UV dose of the period", "time: maximum");
    return v;
}

void Place(Figures& f, std::size_t at, bool counted, double sum, float avg, float min, float max) {
    f.sum[at] = counted ? sum : kSumFillValue;
    f.avg[at] = counted ? avg : kDoseFillValue;
    f.min[at] = counted ? min : kDoseFillValue;
    f.max[at] = counted ? max : kDoseFillValue;
}

void PutFigures(NcWriter& nc, const FigureVars& v, const Figures& f) {
    nc.Check(nc_put_var_double(nc.Id(), v.sum, f.sum.data()));
    nc.Check(nc_put_var_float(nc.Id(), v.avg, f.avg.data()));
    nc.Check(nc_put_var_float(nc.Id(), v.min, f.min.data()));
    nc.Check(nc_put_var_float(nc.Id(), v.max, f.max.data()));
}

}  // namespace

void SaveGridStatsNetcdf(const std::string& path, const GridStatistics& stats, const std::string& dataDir) {
    ReplacedFile file;
    file.Open(path, ReplaceMode::ByName);
    SaveGridStatsNetcdf(file, path, stats, dataDir);
}

void SaveGridStatsNetcdf(ReplacedFile& file, const std::string& path, const GridStatistics& stats, const std::string& dataDir) {
    NcWriter nc(file.TempPath(), path);
    const int monthDim = nc.DefineDim("month", static_cast<std::size_t>(kMonths));
    const int latDim = nc.DefineDim("lat", static_cast<std::size_t>(kLats));
    const int lonDim = nc.DefineDim("lon", static_cast<std::size_t>(kLons));
    const int monthVar = nc.DefineVar("month", NC_INT, {monthDim});
    nc.PutText(monthVar, "long_name", "month of the year");
    nc.PutText(monthVar, "units", "1");
    const int latVar = nc.DefineVar("lat", NC_DOUBLE, {latDim});
    DescribeLatitude(nc, latVar);
    const int lonVar = nc.DefineVar("lon", NC_DOUBLE, {lonDim});
    DescribeLongitude(nc, lonVar);
    const FigureVars monthVars = DefineMonthFigures(nc, {monthDim, latDim, lonDim});
    const FigureVars periodVars = DefinePeriodFigures(nc, {latDim, lonDim});

    const std::string span = std::to_string(stats.FirstYear) + "-" + std::to_string(stats.LastYear);
    nc.PutText(NC_GLOBAL, "Conventions", "CF-1.8");
    nc.PutText(NC_GLOBAL, "title", "Monthly statistics of the daily erythemally weighted UV dose over Europe, " + span);
    nc.PutText(NC_GLOBAL, "source",
               "Gridded climatology of daily erythemal UV doses, one text file per year, read from the data folder " +
                   dataDir);
    nc.PutText(NC_GLOBAL, "history", "Written by cie grid-stats");
    nc.PutInt(NC_GLOBAL, "first_year", stats.FirstYear);
    nc.PutInt(NC_GLOBAL, "last_year", stats.LastYear);
    nc.PutText(NC_GLOBAL, "comment",
               "Only daily doses greater than 0 count. An average monthly sum is the sum of a month's doses over the "
               "years divided by the number of years whose first day of that month held a dose (undivided when there "
               "is none); the average annual sum is divided by the number of years of the span, missing year files "
               "included. A month without any dose at a cell holds _FillValue.");
    nc.EndDefinitions();

    std::vector<int> months;
    for (int m = 1; m <= kMonths; ++m) months.push_back(m);
    nc.Check(nc_put_var_int(nc.Id(), monthVar, months.data()));
    const std::vector<double> lats = GridLatitudes(), lons = GridLongitudes();
    nc.Check(nc_put_var_double(nc.Id(), latVar, lats.data()));
    nc.Check(nc_put_var_double(nc.Id(), lonVar, lons.data()));

    Figures monthly(static_cast<std::size_t>(kMonths * kCells)), period(static_cast<std::size_t>(kCells));
    for (int lat = kFirstLat; lat <= kLastLat; ++lat) {
        for (int lon = kFirstLon; lon <= kLastLon; ++lon) {
            const StatisticsRecord& s = CellStatistics(stats, lat, lon);
            for (int m = 1; m <= kMonths; ++m)
                Place(monthly, FilePlace(m - 1, lat, lon), s.MonthCount[m] > 0, s.MonthSum[m], s.MonthAvg[m], s.MonthMin[m],
                      s.MonthMax[m]);
            Place(period, FilePlace(0, lat, lon), s.TotalCount > 0, s.TotalSum, s.TotalAvg, s.TotalMin, s.TotalMax);
        }
    }
    PutFigures(nc, monthVars, monthly);
    PutFigures(nc, periodVars, period);
    nc.Close();
    file.Commit();
}

}  // namespace cie
