// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <sstream>

#include "engine/year_reader.h"
#include "export/netcdf/daily_doses_netcdf.h"
#include "export/netcdf/file_description.h"
#include "export/netcdf/grid_stats_netcdf.h"
#include "netcdf_reader.h"
#include "support/files.h"
#include "support/output_files.h"
#include "support/random_years.h"
#include "viewer/analysis_files.h"

namespace cie {
namespace {

// Writes grid statistics to a NetCDF file and reads it back with netcdf-c to check the figures,
// the time axis, the cell bounds and the attributes. SetUp puts two sparse year files, 1970 and
// 1971, into a fresh folder and points reader_ at it. Each test computes or reads the statistics
// of a span, saves them to out_ and only then opens out_ with NcReader. The figures are compared
// with the same StatisticsRecord values the writer was given, while the expected dates are worked
// out separately by MonthStart.
class GridStatsNetcdf : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = test::FreshTestFolder();
        reader_.DataDir = dir_.string();
        // Sparse years, so that many cells have months without any dose.
        test::WriteYearFile(dir_, 1970, test::RandomYearText(1970, 70, 40));
        test::WriteYearFile(dir_, 1971, test::RandomYearText(1971, 71, 40));
        out_ = (dir_ / "grid.nc").string();
    }
    std::filesystem::path dir_;
    YearReader reader_;
    std::string out_;
};

TEST_F(GridStatsNetcdf, FiguresAreTheRecordsExactlyAndFillWhereNothingCounted) {
    // The span runs to 1972, which has no file here, so the statistics rest on 1970 and 1971
    // alone.
    const GridStatistics stats = ComputeGridStatistics(reader_, {1970, 1972});
    test::SaveOutput(out_, OutputFormat::Netcdf, [&](OutputTarget& t) { WriteGridStatsNetcdf(t, stats, {}); });
    test::NcReader nc(out_);
    ASSERT_TRUE(nc.IsOpen());
    EXPECT_EQ(nc.DimLength("time"), 12u);
    EXPECT_EQ(nc.DimNames("avg_monthly_sum"), (std::vector<std::string>{"time", "lat", "lon"}));
    EXPECT_EQ(nc.DimNames("avg_annual_sum"), (std::vector<std::string>{"lat", "lon"}));
    // 3050 is 50 latitudes (31 to 80 N) times 61 longitudes (25 W to 35 E). The monthly variables
    // hold twelve such planes, 36600 values, the period figures one.
    const std::size_t planes = 12 * 3050;
    const auto sum = nc.Values<double>("avg_monthly_sum", planes);
    const auto avg = nc.Values<float>("avg_daily_sum", planes);
    const auto min = nc.Values<float>("min_daily_sum", planes);
    const auto max = nc.Values<float>("max_daily_sum", planes);
    const auto yearSum = nc.Values<double>("avg_annual_sum", 3050);
    const auto yearAvg = nc.Values<float>("period_avg_daily_sum", 3050);
    const auto yearMin = nc.Values<float>("period_min_daily_sum", 3050);
    const auto yearMax = nc.Values<float>("period_max_daily_sum", 3050);

    std::size_t empty = 0, counted = 0;
    for (int lat = kFirstLat; lat <= kLastLat; ++lat) {
        for (int lon = kFirstLon; lon <= kLastLon; ++lon) {
            const StatisticsRecord& s = CellStatistics(stats, lat, lon);
            // Place within a plane, latitude first, as the dimension order checked above demands.
            // 31 N 25 W is 0, and 32 N 24 W is 1 * 61 + 1 = 62.
            const auto place = static_cast<std::size_t>((lat - kFirstLat) * 61 + (lon - kFirstLon));
            for (int m = 1; m <= 12; ++m) {
                // The record's month arrays are indexed from 1, the time dimension from 0.
                // February at place 62 is thus element 1 * 3050 + 62 = 3112.
                const std::size_t at = static_cast<std::size_t>(m - 1) * 3050 + place;
                SCOPED_TRACE(std::to_string(lat) + " N " + std::to_string(lon) + " E month " + std::to_string(m));
                if (s.MonthCount[m] > 0) {
                    ++counted;
                    // Exact equality, with no tolerance: sums are read back as double and the
                    // other figures as float, so a rounding on the way would show. ASSERT stops at
                    // the first wrong cell instead of reporting thousands.
                    ASSERT_EQ(sum[at], s.MonthSum[m]);
                    ASSERT_EQ(avg[at], s.MonthAvg[m]);
                    ASSERT_EQ(min[at], s.MonthMin[m]);
                    ASSERT_EQ(max[at], s.MonthMax[m]);
                } else {
                    ++empty;
                    // Sums are doubles and take netCDF's default double fill; the float figures
                    // use the dose fill value. A month without a dose must not come out as 0,
                    // which would read as a real figure.
                    ASSERT_EQ(sum[at], NC_FILL_DOUBLE);
                    ASSERT_EQ(avg[at], kDoseFillValue);
                    ASSERT_EQ(min[at], kDoseFillValue);
                    ASSERT_EQ(max[at], kDoseFillValue);
                }
            }
            // A precondition of the four comparisons below, which have no branch for fill: the
            // cell must have at least one dose somewhere in the span.
            ASSERT_GT(s.TotalCount, 0);
            ASSERT_EQ(yearSum[place], s.TotalSum);
            ASSERT_EQ(yearAvg[place], s.TotalAvg);
            ASSERT_EQ(yearMin[place], s.TotalMin);
            ASSERT_EQ(yearMax[place], s.TotalMax);
        }
    }
    // Guards the loop itself: with no gaps in the test data, or nothing but gaps, one of the
    // branches would go unchecked. The two counters share 36600 cell months.
    EXPECT_GT(empty, 1000u);
    EXPECT_GT(counted, 1000u);
}

// Days since 1958-01-01 of the first day of a month (month 13: January of the next year).
double MonthStart(int year, int month) {
    // Days before each month in a common year. The thirteenth entry makes month 13 work:
    // MonthStart(1970, 13) and MonthStart(1971, 1) are both 4748.
    static constexpr int kBefore[] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
    double days = 0;
    for (int y = 1958; y < year; ++y) days += y % 4 == 0 ? 366 : 365;  // right for 1901..2099
    // The leap day counts only from March on: 1 February 1972 is 5113 + 31 = 5144, while 1 March
    // 1972 is 5113 + 59 + 1 = 5173.
    return days + kBefore[month - 1] + (month > 2 && year % 4 == 0 ? 1 : 0);
}

TEST_F(GridStatsNetcdf, TimeIsAClimatologyOfTheSpanMonthByMonth) {
    test::SaveOutput(out_, OutputFormat::Netcdf, [&](OutputTarget& t) {
        WriteGridStatsNetcdf(t, ComputeGridStatistics(reader_, {1970, 1972}), {});
    });
    test::NcReader nc(out_);
    ASSERT_TRUE(nc.IsOpen());
    EXPECT_EQ(nc.Text("time", "climatology"), "climatology_bounds");
    EXPECT_EQ(nc.Text("time", "units"), "days since 1958-01-01");
    EXPECT_EQ(nc.DimNames("climatology_bounds"), (std::vector<std::string>{"time", "nv"}));
    const auto times = nc.Values<double>("time", 12);
    const auto bounds = nc.Values<double>("climatology_bounds", 24);
    for (int m = 1; m <= 12; ++m) {
        const auto at = static_cast<std::size_t>(m - 1);
        SCOPED_TRACE("month " + std::to_string(m));
        // The middle of the month in the first year; from its first day in
        // 1970 to the end of that month in 1972 (December: to 1 January 1973).
        EXPECT_EQ(times[at], (MonthStart(1970, m) + (m == 12 ? MonthStart(1971, 1) : MonthStart(1970, m + 1))) / 2);
        // The twelve pairs lie one after another, start before end. January's pair is 4383 (1
        // January 1970) and 5144 (1 February 1972).
        EXPECT_EQ(bounds[2 * at], MonthStart(1970, m));
        // The end bound is the first day of the following month, so the month's last day is
        // included. February ends at 5173, which takes in 29 February 1972.
        EXPECT_EQ(bounds[2 * at + 1], m == 12 ? MonthStart(1973, 1) : MonthStart(1972, m + 1));
    }
    EXPECT_EQ(times[1], MonthStart(1970, 2) + 14) << "February 1970 has 28 days";
}

TEST_F(GridStatsNetcdf, GridHasCellBoundsAndAGeographicMapping) {
    test::SaveOutput(out_, OutputFormat::Netcdf, [&](OutputTarget& t) {
        WriteGridStatsNetcdf(t, ComputeGridStatistics(reader_, {1970, 1970}), {});
    });
    test::NcReader nc(out_);
    ASSERT_TRUE(nc.IsOpen());
    const auto latBounds = nc.Values<double>("lat_bnds", 100);
    const auto lonBounds = nc.Values<double>("lon_bnds", 122);
    EXPECT_EQ(std::vector<double>(latBounds.begin(), latBounds.begin() + 4),
              (std::vector<double>{30.5, 31.5, 31.5, 32.5}));
    EXPECT_EQ(latBounds.back(), 80.5);
    EXPECT_EQ(lonBounds.front(), -25.5);
    EXPECT_EQ(lonBounds.back(), 35.5);
    EXPECT_EQ(nc.Text("lat", "bounds"), "lat_bnds");
    EXPECT_EQ(nc.Text("lon", "bounds"), "lon_bnds");
    EXPECT_EQ(nc.Text("crs", "grid_mapping_name"), "latitude_longitude");
    for (const char* var : {"avg_monthly_sum", "max_daily_sum", "avg_annual_sum", "period_min_daily_sum"})
        EXPECT_EQ(nc.Text(var, "grid_mapping"), "crs") << var;
}

TEST_F(GridStatsNetcdf, FileCarriesTheCfDescription) {
    const FileDescription description{"2026-01-02T03:04:05Z cie grid-stats grid.nc (cie 1.0)", "", "Somewhere"};
    // As the command line passes it.
    test::SaveOutput(out_, OutputFormat::Netcdf, [&](OutputTarget& t) {
        SaveGridStatistics(t, ReadGridStatistics({reader_.DataDir}, {1970, 1971}), ";", description);
    });
    test::NcReader nc(out_);
    ASSERT_TRUE(nc.IsOpen());
    struct Case {
        const char* Var;
        const char* Name;
        std::string Text;
    };
    const Case cases[] = {
        {nullptr, "Conventions", "CF-1.8"},
        {nullptr, "institution", "Somewhere"},
        {nullptr, "history", "2026-01-02T03:04:05Z cie grid-stats grid.nc (cie 1.0)"},
        {nullptr, "source", SourceText(1970, 1971)},
        {nullptr, "time_coverage_start", "1970-01-01"},
        {nullptr, "time_coverage_end", "1971-12-31"},
        {"lat", "units", "degrees_north"},
        {"lat", "axis", "Y"},
        {"lon", "units", "degrees_east"},
        {"lon", "axis", "X"},
        {"time", "standard_name", "time"},
        {"time", "calendar", "standard"},
        {"avg_monthly_sum", "units", "kJ m-2"},
        // The table's rules divide by other counts than the years: no "mean over years".
        {"avg_monthly_sum", "cell_methods", "time: sum within years"},
        {"avg_daily_sum", "cell_methods", "time: mean"},
        {"min_daily_sum", "cell_methods", "time: minimum within years time: minimum over years"},
        {"max_daily_sum", "cell_methods", "time: maximum within years time: maximum over years"},
        {"avg_annual_sum", "units", "kJ m-2"},
        {"period_max_daily_sum", "units", "kJ m-2"},
    };
    for (const auto& c : cases) EXPECT_EQ(nc.Text(c.Var, c.Name), c.Text) << (c.Var ? c.Var : "file") << ":" << c.Name;
    EXPECT_EQ(nc.Type("avg_monthly_sum"), NC_DOUBLE) << "sums stay 64-bit";
    EXPECT_EQ(nc.Type("min_daily_sum"), NC_FLOAT);
    EXPECT_EQ(nc.Number<double>("avg_monthly_sum", "_FillValue"), NC_FILL_DOUBLE);
    EXPECT_EQ(nc.Number<float>("max_daily_sum", "_FillValue"), kDoseFillValue);
    // NcReader::Text gives this marker when the attribute does not exist, so a title written as an
    // empty string would fail here.
    EXPECT_EQ(nc.Text(nullptr, "title"), "<none>") << "no title unless one is given";
}

}  // namespace
}  // namespace cie
