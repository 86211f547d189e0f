// SPDX-License-Identifier: GPL-3.0-or-later
// The climatology and the comparison of a data set on a grid of its own are
// read and written a band of latitudes at a time: bands of one row or a few
// give the file of one band, CSV byte for byte and NetCDF value for value,
// the NetCDF variables chunked by the bands (the normals not compressed).
#include <netcdf.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "band_files.h"
#include "cf_fixture.h"
#include "engine/streamed_comparison.h"
#include "io/netcdf/cf_grid_source.h"
#include "io/output_target.h"
#include "support/files.h"
#include "viewer/analysis_files.h"

namespace cie::test {
namespace {

namespace fs = std::filesystem;

// Seven falling latitudes by five longitudes over `days` days from 2000,
// a dose missing now and then.
CfFixture SevenByFive(int days = 731) {
    CfFixture f;
    f.Lats = {46, 45, 44, 43, 42, 41, 40};
    f.Lons = {100, 101, 102, 103, 104};
    f.Times.clear();
    for (int d = 0; d < days; ++d) f.Times.push_back(d);
    f.Fill = -1;
    for (std::size_t d = 3; d < static_cast<std::size_t>(days); d += 17) f.Overrides.push_back({{d, d % 7, d % 5}, -1});
    return f;
}

std::string Save(const CfGridSource& source, const fs::path& file, std::size_t bandBytes) {
    OutputTarget target(file.string(), file.extension() == ".nc" ? OutputFormat::Netcdf : OutputFormat::Csv);
    SaveClimatology(target, source, {2000, 2001}, ClimateRules{}, ";", {"2027-01-04T10:00:00Z cie: a test", "", ""}, {},
                    bandBytes);
    target.Commit();
    return file.string();
}

TEST(GridClimatologyBands, BandsOfAnyHeightWriteTheFileOfOneBand) {
    const fs::path dir = FreshTestFolder();
    const fs::path data = dir / "doses.nc";
    WriteCfFixture(SevenByFive(), data);
    const CfGridSource source = CfGridSource::Open({data.string()});
    // The least budget that holds three rows a band.
    const DaySlabs series = SlabsOf(source);
    const YearSpan span{2000, 2001};
    const auto plan = [&](std::size_t bytes) {
        return PlanBands(series, span, ClimateRules{}, kSlabDays, bytes, kNormalBytesPerCell);
    };
    const std::size_t low = BudgetFor(3, [&](std::size_t bytes) { return plan(bytes).Rows; });
    ASSERT_EQ(plan(low).Rows, 3u);
    const std::size_t whole = kBandBytes, oneRow = 1, threeRows = low;
    // The bands compared read the polar night both ways: with the years'
    // tallies kept in one pass, and in two passes where a row's do not fit.
    ASSERT_TRUE(plan(whole).OnePass);
    ASSERT_TRUE(plan(threeRows).OnePass);
    ASSERT_FALSE(plan(oneRow).OnePass);
    const std::string csv = ReadBytes(Save(source, dir / "whole.csv", whole));
    ASSERT_NE(csv.find("\n40;100;1;"), std::string::npos) << csv.substr(0, 400);
    const std::string nc = Save(source, dir / "whole.nc", whole);
    for (const auto& [name, bytes, rows] :
         {std::tuple{"one row", oneRow, std::size_t{1}}, std::tuple{"three rows", threeRows, std::size_t{3}}}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(ReadBytes(Save(source, dir / (std::string(name) + ".csv"), bytes)), csv);
        const std::string banded = Save(source, dir / (std::string(name) + ".nc"), bytes);
        for (const char* var : {"mean_monthly_sum", "mean_daily_dose", "min_daily_dose", "max_daily_dose", "years",
                                "mean_annual_sum", "annual_years"})
            EXPECT_EQ(NetcdfValues(banded, var), NetcdfValues(nc, var)) << var;
        std::vector<std::size_t> chunks;
        NetcdfValues(banded, "mean_monthly_sum", &chunks);
        EXPECT_EQ(chunks, (std::vector<std::size_t>{1, rows, 5})) << "a band fills whole chunks";
        int id = -1, var = -1, shuffle = 1, deflate = 1, level = 1;
        ASSERT_EQ(nc_open(banded.c_str(), NC_NOWRITE, &id), NC_NOERR);
        ASSERT_EQ(nc_inq_varid(id, "mean_monthly_sum", &var), NC_NOERR);
        EXPECT_EQ(nc_inq_var_deflate(id, var, &shuffle, &deflate, &level), NC_NOERR);
        nc_close(id);
        EXPECT_EQ(deflate, 0) << "the normals of a grid of any size are written uncompressed, for speed";
    }
}

std::string SaveComparison(const CfGridSource& source, const fs::path& file, std::size_t bandBytes) {
    OutputTarget target(file.string(), file.extension() == ".nc" ? OutputFormat::Netcdf : OutputFormat::Csv);
    SavePeriodComparison(target, source, {2000, 2001}, {2002, 2003}, ClimateRules{}, ";",
                         {"2027-01-04T10:00:00Z cie: a test", "", ""}, {}, bandBytes);
    target.Commit();
    return file.string();
}

TEST(GridComparisonBands, BandsOfAnyHeightWriteTheFileOfOneBand) {
    const fs::path dir = FreshTestFolder();
    const fs::path data = dir / "doses.nc";
    WriteCfFixture(SevenByFive(4 * 365 + 1), data);
    const CfGridSource source = CfGridSource::Open({data.string()});
    const DaySlabs series = SlabsOf(source);
    const std::size_t threeRows = BudgetFor(3, [&](std::size_t bytes) {
        return ComparisonRowsPerBand(series, {2000, 2001}, {2002, 2003}, ClimateRules{}, kSlabDays, bytes);
    });
    ASSERT_EQ(ComparisonRowsPerBand(series, {2000, 2001}, {2002, 2003}, ClimateRules{}, kSlabDays, threeRows), 3u);
    const std::string csv = ReadBytes(SaveComparison(source, dir / "whole.csv", kBandBytes));
    // A cell's annual change with its p-value: the t-test ran.
    const std::size_t at = csv.find("\n40;100;0;2;");
    ASSERT_NE(at, std::string::npos) << csv.substr(0, 600);
    const std::string row = csv.substr(at + 1, csv.find('\n', at + 1) - at - 1);
    EXPECT_NE(row.back(), ';') << row;
    const std::string nc = SaveComparison(source, dir / "whole.nc", kBandBytes);
    for (const auto& [name, bytes, rows] :
         {std::tuple{"one row", std::size_t{1}, std::size_t{1}}, std::tuple{"three rows", threeRows, std::size_t{3}}}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(ReadBytes(SaveComparison(source, dir / (std::string(name) + ".csv"), bytes)), csv);
        const std::string banded = SaveComparison(source, dir / (std::string(name) + ".nc"), bytes);
        for (const char* var : {"monthly_sum_change", "welch_p", "years_a", "years_b", "annual_sum_change",
                                "annual_welch_p", "annual_years_a", "annual_years_b"})
            EXPECT_EQ(NetcdfValues(banded, var), NetcdfValues(nc, var)) << var;
        std::vector<std::size_t> chunks;
        NetcdfValues(banded, "monthly_sum_change", &chunks);
        EXPECT_EQ(chunks, (std::vector<std::size_t>{1, rows, 5})) << "a band fills whole chunks";
    }
}

}  // namespace
}  // namespace cie::test
