// SPDX-License-Identifier: GPL-3.0-or-later
// grid-stats of a data set on a grid of its own is read and written a band
// of latitudes at a time: bands of one row or a few give the file of one
// band, CSV byte for byte and NetCDF value for value, the NetCDF variables
// chunked by the bands; the figures follow the table's rules at a cell
// worked out by hand.
#include <netcdf.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "band_files.h"
#include "cf_fixture.h"
#include "engine/streamed_statistics.h"
#include "export/netcdf/grid_stats_netcdf.h"
#include "io/netcdf/cf_grid_source.h"
#include "io/output_target.h"
#include "support/files.h"
#include "viewer/analysis_files.h"

namespace cie::test {
namespace {

namespace fs = std::filesystem;

constexpr YearSpan kYears{2000, 2002};

// Seven falling latitudes by five longitudes over 2000-2001 of a span of
// three years, a dose missing now and then, and at 46 N 100 E on the first
// of January and February 2001 and from 2001-03-02 on.
CfFixture SevenByFive() {
    CfFixture f;
    f.Lats = {46, 45, 44, 43, 42, 41, 40};
    f.Lons = {100, 101, 102, 103, 104};
    f.Times.clear();
    for (int d = 0; d < 731; ++d) f.Times.push_back(d);
    f.Fill = -1;
    for (std::size_t d = 3; d < 731; d += 17) f.Overrides.push_back({{d, d % 7, d % 5}, -1});
    for (std::size_t d = 366 + 60; d < 731; ++d) f.Overrides.push_back({{d, 0, 0}, -1});
    for (const std::size_t first : {std::size_t{366}, std::size_t{397}}) f.Overrides.push_back({{first, 0, 0}, -1});
    return f;
}

std::string Save(const CfGridSource& source, const fs::path& file, std::size_t bandBytes) {
    OutputTarget target(file.string(), file.extension() == ".nc" ? OutputFormat::Netcdf : OutputFormat::Csv);
    SaveGridStatistics(target, source, kYears, ";", {"2027-01-04T10:00:00Z cie: a test", "", ""}, {}, bandBytes);
    target.Commit();
    return file.string();
}

// The figures at 46 N 100 E (file lat 0, lon 0) by the table's rules, from the fixture's doses.
struct HandFigures {
    double JanuarySum, MarchSum, SpanSum;
    float AprilMax;
};

HandFigures ByHand() {
    const auto dose = [](std::size_t day) {
        return static_cast<double>(static_cast<float>(FixtureDose(day, 46, 100)));
    };
    const auto missing = [](std::size_t day) {
        return (day >= 3 && (day - 3) % 17 == 0 && (day % 7) == 0 && (day % 5) == 0) || day >= 366 + 60 || day == 366 ||
               day == 397;
    };
    HandFigures h{};
    double jan = 0, march = 0, all = 0;
    for (std::size_t d = 0; d < 731; ++d) {
        if (missing(d)) continue;
        all += dose(d);
        const bool leap = d < 366;
        const std::size_t inYear = leap ? d : d - 366;
        if (inYear < 31) jan += dose(d);
        const std::size_t marchStart = leap ? 60 : 59;
        if (inYear >= marchStart && inYear < marchStart + 31) march += dose(d);
    }
    // January: 2000's day 1 held a dose, 2001's not: one year. March: both
    // years' day 1 (2001-03-01 is day 366 + 59, before the gap). The span: 3 years.
    h.JanuarySum = jan / 1;
    h.MarchSum = march / 2;
    h.SpanSum = all / 3;
    h.AprilMax = static_cast<float>(FixtureDose(91 + 29, 46, 100));
    return h;
}

TEST(GridStatsBands, BandsOfAnyHeightWriteTheFileOfOneBand) {
    const fs::path dir = FreshTestFolder();
    const fs::path data = dir / "doses.nc";
    WriteCfFixture(SevenByFive(), data);
    const CfGridSource source = CfGridSource::Open({data.string()});
    const DaySlabs series = SlabsOf(source);
    // The least budget that holds three rows a band in NetCDF, which stages a band's figures.
    const std::size_t staging = GridStatsNetcdfRows::kBytesPerCell;
    const std::size_t low =
        BudgetFor(3, [&](std::size_t bytes) { return StatisticsRowsPerBand(series, kSlabDays, bytes, staging); });
    ASSERT_EQ(StatisticsRowsPerBand(series, kSlabDays, low, staging), 3u);
    ASSERT_EQ(StatisticsRowsPerBand(series, kSlabDays, low), 3u) << "CSV stages nothing: as many rows or more";
    const std::string csv = ReadBytes(Save(source, dir / "whole.csv", kBandBytes));
    ASSERT_NE(csv.find("\n40;100;1;"), std::string::npos) << csv.substr(0, 400);
    const std::string nc = Save(source, dir / "whole.nc", kBandBytes);
    for (const auto& [name, bytes, rows] :
         {std::tuple{"one row", std::size_t{1}, std::size_t{1}}, std::tuple{"three rows", low, std::size_t{3}}}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(ReadBytes(Save(source, dir / (std::string(name) + ".csv"), bytes)), csv);
        const std::string banded = Save(source, dir / (std::string(name) + ".nc"), bytes);
        for (const char* var : {"avg_monthly_sum", "avg_daily_sum", "min_daily_sum", "max_daily_sum", "avg_annual_sum",
                                "period_avg_daily_sum", "period_min_daily_sum", "period_max_daily_sum"})
            EXPECT_EQ(NetcdfValues(banded, var), NetcdfValues(nc, var)) << var;
        std::vector<std::size_t> chunks;
        NetcdfValues(banded, "avg_monthly_sum", &chunks);
        EXPECT_EQ(chunks, (std::vector<std::size_t>{1, rows, 5})) << "a band fills whole chunks";
    }

    // 46 N is the file's last latitude ascending: [month][lat 6][lon 0].
    const HandFigures want = ByHand();
    const std::vector<double> sums = NetcdfValues(nc, "avg_monthly_sum"), maxima = NetcdfValues(nc, "max_daily_sum");
    const auto at = [](int month) { return static_cast<std::size_t>(month - 1) * 35 + 6 * 5; };
    EXPECT_DOUBLE_EQ(sums[at(1)], want.JanuarySum);
    EXPECT_DOUBLE_EQ(sums[at(3)], want.MarchSum);
    EXPECT_EQ(static_cast<float>(maxima[at(4)]), want.AprilMax);
    EXPECT_DOUBLE_EQ(NetcdfValues(nc, "avg_annual_sum")[6 * 5], want.SpanSum);
}

}  // namespace
}  // namespace cie::test
