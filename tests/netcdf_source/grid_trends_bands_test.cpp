// SPDX-License-Identifier: GPL-3.0-or-later
// The trends of every cell of a data set on a grid of its own are read,
// fitted and written a band of latitudes at a time, the rows held in a spool
// until mk_q (adjusted over the whole grid) is known: bands of one row or a
// few give the file the whole grid's trends give, byte for byte, on a file
// and on standard output, and no spool is left behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "cf_fixture.h"
#include "engine/streamed_trends.h"
#include "io/netcdf/cf_grid_source.h"
#include "io/output_target.h"
#include "support/files.h"
#include "viewer/analysis_files.h"

namespace cie::test {
namespace {

namespace fs = std::filesystem;

constexpr YearSpan kYears{2000, 2005};

// Seven falling latitudes by five longitudes over 2000-2005; in some years
// a cell's January misses 11 days (an incomplete month), so that the cells
// fit different numbers of years and their p differ; at 40 N in 2000-2003,
// so that its cells have no p.
CfFixture SevenByFive() {
    CfFixture f;
    f.Lats = {46, 45, 44, 43, 42, 41, 40};
    f.Lons = {100, 101, 102, 103, 104};
    f.Times.clear();
    std::size_t yearStart = 0;
    for (int year = 2000; year <= 2005; ++year) {
        const std::size_t days = year % 4 == 0 ? 366 : 365;
        for (std::size_t lat = 0; lat < 7; ++lat)
            for (std::size_t lon = 0; lon < 5; ++lon)
                if ((lat * 5 + lon + static_cast<std::size_t>(year)) % (lat % 3 + 2) == 0 || (lat == 6 && year < 2004))
                    for (std::size_t d = 0; d < 11; ++d) f.Overrides.push_back({{yearStart + d * 2, lat, lon}, -1});
        yearStart += days;
    }
    for (std::size_t d = 0; d < yearStart; ++d) f.Times.push_back(static_cast<double>(d));
    f.Fill = -1;
    return f;
}

const FileDescription kDescription{"2027-01-04T10:00:00Z cie: a test", "", ""};

std::string Banded(const CfGridSource& source, const std::string& name, std::size_t bandBytes,
                   std::ostream* standardOutput = nullptr) {
    OutputTarget target(name, OutputFormat::Csv, standardOutput);
    SaveGridTrends(target, source, kYears, ClimateRules{}, ";", {}, bandBytes);
    target.Commit();
    return name;
}

TEST(GridTrendsBands, BandsOfAnyHeightWriteTheFileOfTheWholeGrid) {
    const fs::path dir = FreshTestFolder();
    const fs::path data = dir / "doses.nc";
    WriteCfFixture(SevenByFive(), data);
    const CfGridSource source = CfGridSource::Open({data.string()});
    const fs::path out = dir / "out";
    fs::create_directory(out);

    const std::string whole = (out / "whole.csv").string();
    {
        OutputTarget target(whole, OutputFormat::Csv);
        SaveGridTrends(target, StreamedTrends(SlabsOf(source), kYears, ClimateRules{}), source.Description().Grid,
                       kYears, ClimateRules{}, ";");
        target.Commit();
    }
    const std::string want = ReadBytes(whole);
    ASSERT_EQ(std::count(want.begin(), want.end(), '\n'), 2 + 7 * 5 * 13);
    // Some cells have a q and some none, and the q differ.
    ASSERT_NE(want.find("\n40;100;1;"), std::string::npos) << want.substr(0, 600);
    ASSERT_NE(want.find(";\n"), std::string::npos) << "no cell without a q";

    // The least budget that holds three rows a band.
    const DaySlabs series = SlabsOf(source);
    const std::size_t perCell = TrendBytesPerCell(kYears);
    std::size_t low = 1, high = std::size_t{1} << 30;
    while (low < high) {
        const std::size_t mid = low + (high - low) / 2;
        if (RowsPerBand(series, ClimateRules{}, kSlabDays, mid, perCell) >= 3)
            high = mid;
        else
            low = mid + 1;
    }
    ASSERT_EQ(RowsPerBand(series, ClimateRules{}, kSlabDays, low, perCell), 3u);
    for (const auto& [name, bytes] :
         {std::pair{"whole grid", kBandBytes}, std::pair{"one row", std::size_t{1}}, std::pair{"three rows", low}}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(ReadBytes(Banded(source, (out / (std::string(name) + ".csv")).string(), bytes)), want);
    }
    std::ostringstream printed;
    Banded(source, kStandardOutputName, low, &printed);
    EXPECT_EQ(printed.str(), want);

    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(out)) left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"one row.csv", "three rows.csv", "whole grid.csv", "whole.csv"}));
}

}  // namespace
}  // namespace cie::test
