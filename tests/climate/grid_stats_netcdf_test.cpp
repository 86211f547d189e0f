#include <gtest/gtest.h>

#include <sstream>

#include "support/files.h"
#include "support/random_years.h"
#include "engine/year_reader.h"
#include "cli/grid_stats_command.h"
#include "export/netcdf/grid_stats_export.h"
#include "export/netcdf/netcdf_export.h"
#include "netcdf_reader.h"

namespace cie {
namespace {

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
    const GridStatistics stats = ComputeGridStatistics(reader_, 1970, 1972);
    SaveGridStatsNetcdf(out_, stats, dir_.string());
    test::NcReader nc(out_);
    ASSERT_TRUE(nc.IsOpen());
    EXPECT_EQ(nc.DimLength("month"), 12u);
    EXPECT_EQ(nc.Values<int>("month", 12), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    EXPECT_EQ(nc.DimNames("avg_monthly_sum"), (std::vector<std::string>{"month", "lat", "lon"}));
    EXPECT_EQ(nc.DimNames("avg_annual_sum"), (std::vector<std::string>{"lat", "lon"}));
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
            const auto place = static_cast<std::size_t>((lat - kFirstLat) * 61 + (lon - kFirstLon));
            for (int m = 1; m <= 12; ++m) {
                const std::size_t at = static_cast<std::size_t>(m - 1) * 3050 + place;
                SCOPED_TRACE(std::to_string(lat) + " N " + std::to_string(lon) + " E month " + std::to_string(m));
                if (s.MonthCount[m] > 0) {
                    ++counted;
                    ASSERT_EQ(sum[at], s.MonthSum[m]);
                    ASSERT_EQ(avg[at], s.MonthAvg[m]);
                    ASSERT_EQ(min[at], s.MonthMin[m]);
                    ASSERT_EQ(max[at], s.MonthMax[m]);
                } else {
                    ++empty;
                    ASSERT_EQ(sum[at], NC_FILL_DOUBLE);
                    ASSERT_EQ(avg[at], kDoseFillValue);
                    ASSERT_EQ(min[at], kDoseFillValue);
                    ASSERT_EQ(max[at], kDoseFillValue);
                }
            }
            ASSERT_GT(s.TotalCount, 0);
            ASSERT_EQ(yearSum[place], s.TotalSum);
            ASSERT_EQ(yearAvg[place], s.TotalAvg);
            ASSERT_EQ(yearMin[place], s.TotalMin);
            ASSERT_EQ(yearMax[place], s.TotalMax);
        }
    }
    EXPECT_GT(empty, 1000u);
    EXPECT_GT(counted, 1000u);
}

TEST_F(GridStatsNetcdf, FileCarriesTheCfDescription) {
    std::ostringstream err;
    cli::GridStatsToFile(reader_.DataDir, out_, 1970, 1971, ";", err);  // as the command line passes it
    EXPECT_EQ(err.str(), "");
    test::NcReader nc(out_);
    ASSERT_TRUE(nc.IsOpen());
    struct Case {
        const char* var;
        const char* name;
        std::string text;
    };
    const Case cases[] = {
        {nullptr, "Conventions", "CF-1.8"},
        {nullptr, "title", "Monthly statistics of the daily erythemally weighted UV dose over Europe, 1970-1971"},
        {"lat", "units", "degrees_north"},
        {"lat", "axis", "Y"},
        {"lon", "units", "degrees_east"},
        {"lon", "axis", "X"},
        {"month", "long_name", "month of the year"},
        {"avg_monthly_sum", "units", "kJ m-2"},
        {"avg_monthly_sum", "cell_methods", "time: sum within years time: mean over years"},
        {"avg_daily_sum", "cell_methods", "time: mean"},
        {"min_daily_sum", "cell_methods", "time: minimum"},
        {"max_daily_sum", "cell_methods", "time: maximum"},
        {"avg_annual_sum", "units", "kJ m-2"},
        {"period_max_daily_sum", "units", "kJ m-2"},
    };
    for (const auto& c : cases) EXPECT_EQ(nc.Text(c.var, c.name), c.text) << (c.var ? c.var : "file") << ":" << c.name;
    EXPECT_EQ(nc.Type("avg_monthly_sum"), NC_DOUBLE) << "sums stay 64-bit";
    EXPECT_EQ(nc.Type("min_daily_sum"), NC_FLOAT);
    EXPECT_EQ(nc.Number<double>("avg_monthly_sum", "_FillValue"), NC_FILL_DOUBLE);
    EXPECT_EQ(nc.Number<float>("max_daily_sum", "_FillValue"), kDoseFillValue);
    EXPECT_EQ(nc.Number<int>(nullptr, "first_year"), 1970);
    EXPECT_EQ(nc.Number<int>(nullptr, "last_year"), 1971);
}

}  // namespace
}  // namespace cie
