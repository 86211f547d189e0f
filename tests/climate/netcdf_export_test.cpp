// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/netcdf/daily_doses_netcdf.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <fstream>
#include <sstream>

#include "engine/year_file.h"
#include "engine/year_grid.h"
#include "engine/year_reader.h"
#include "export/netcdf/file_description.h"
#include "netcdf_reader.h"
#include "support/child_process.h"
#include "support/files.h"
#include "support/output_files.h"
#include "support/random_years.h"
#include "text/platform_error.h"
#include "viewer/analysis_files.h"

namespace cie {
namespace {

// Exports daily doses from year files to NetCDF and checks the result: the doses against the year
// files, the metadata, and what remains on disk when an export fails. SetUp writes the files for
// 1959 and 1960 into a fresh folder; Export then runs SaveDailyDoses over a span into out_, while
// its callbacks record the years started and the files missing. Tests of success open out_
// afterwards with NcReader or ncdump. Tests of failure expect a PlatformError with an exact
// message and compare the folder's entries, so a stray temporary file would show.
constexpr std::size_t kLatCount = 50, kLonCount = 61;

// out_ is looked up at each Export call, so a test may point it elsewhere first. started_ and
// missing_ are not cleared between calls: a second Export in one test adds to them.
class NetcdfExport : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = test::FreshTestFolder();
        // 1959 a common year, 1960 a leap year, 1961 without a file; both files
        // also carry lines for 29 (1959), 30 and 31 February.
        test::WriteYearFile(dir_, 1959, test::RandomYearText(1959, 59));
        test::WriteYearFile(dir_, 1960, test::RandomYearText(1960, 60));
        out_ = (dir_ / "doses.nc").string();
    }
    // to-netcdf of first..last into out_, as the command runs it.
    int Export(int first, int last) {
        const AnalysisSource source{dir_.string(), [&](std::int32_t year) { started_.push_back(year); },
                                    [&](const std::string& yearFile) { missing_.push_back(yearFile); }};
        int days = 0;
        test::SaveOutput(out_, OutputFormat::Netcdf, [&](OutputTarget& target) {
            days = SaveDailyDoses(target, source, {first, last}, description_);
        });
        return days;
    }
    FileDescription description_{"2026-01-02T03:04:05Z cie to-netcdf doses.nc (cie 1.0)", "Daily UV", ""};
    std::filesystem::path dir_;
    YearReader reader_;
    std::string out_;
    std::vector<std::int32_t> started_;
    std::vector<std::string> missing_;
};

// Length of a month in the real calendar, unlike the year files, which also carry lines for 30 and
// 31 February. RealDays(1959, 2) is 28 and RealDays(1960, 2) is 29.
int RealDays(int year, int month) {
    static constexpr int kLengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && year % 4 == 0 ? 29 : kLengths[month - 1];  // right for 1901..2099
}

TEST_F(NetcdfExport, EveryDoseMatchesTheYearFilesAndInvalidOnesAreFill) {
    reader_.DataDir = dir_.string();
    // The count covers the whole span, 1096 days, including 1961, which has no file: a missing
    // year is written as fill, not skipped.
    ASSERT_EQ(Export(1959, 1961), 365 + 366 + 365);
    EXPECT_EQ(missing_, (std::vector<std::string>{dir_.string() + "/1961.txt"}));
    EXPECT_EQ(started_, (std::vector<std::int32_t>{1959, 1960, 1961})) << "each year announced, for the progress line";
    test::NcReader nc(out_);
    ASSERT_TRUE(nc.IsOpen());
    EXPECT_EQ(nc.DimLength("time"), 1096u);
    EXPECT_EQ(nc.DimLength("lat"), kLatCount);
    EXPECT_EQ(nc.DimLength("lon"), kLonCount);
    EXPECT_EQ(nc.DimNames("dose"), (std::vector<std::string>{"time", "lat", "lon"}));
    const auto lats = nc.Values<double>("lat", kLatCount);
    const auto lons = nc.Values<double>("lon", kLonCount);
    EXPECT_EQ(lats.front(), 31.0);
    EXPECT_EQ(lats.back(), 80.0);
    EXPECT_EQ(lons.front(), -25.0);
    EXPECT_EQ(lons.back(), 35.0);
    const auto times = nc.Values<double>("time", 1096);
    const auto bounds = nc.Values<double>("time_bnds", 2 * 1096);

    // record runs on across the years as the index along time, so it must advance once per real
    // day. 1 January 1960 is record 365, with time 365 + 365 = 730.
    std::size_t record = 0, valid = 0, fill = 0;
    std::vector<float> slab(kLatCount * kLonCount);
    for (int year = 1959; year <= 1961; ++year) {
        reader_.DataDir = dir_.string();
        // Loads the year from which GridDose below takes the expected values, so it has to run
        // before the month loop.
        ReadYearFile(reader_, year, [](int) {});
        for (int month = 1; month <= 12; ++month) {
            for (int day = 1; day <= RealDays(year, month); ++day, ++record) {
                SCOPED_TRACE(std::to_string(year) + "-" + std::to_string(month) + "-" + std::to_string(day));
                // 1959-01-01 is day 365 after 1958-01-01.
                ASSERT_EQ(times[record], 365.0 + static_cast<double>(record));
                ASSERT_EQ(bounds[2 * record], times[record]);
                // A day's bounds are its own start and the start of the next day: 1 January 1959
                // runs from 365 to 366.
                ASSERT_EQ(bounds[2 * record + 1], times[record] + 1);
                // Reads one day's plane of 3050 floats at a time into the same buffer; the whole
                // variable would be 1096 * 3050 = 3342800 values.
                const std::size_t start[] = {record, 0, 0}, count[] = {1, kLatCount, kLonCount};
                ASSERT_EQ(nc_get_vara_float(nc.Id(), nc.Var("dose"), start, count, slab.data()), NC_NOERR);
                for (int lat = kFirstLat; lat <= kLastLat; ++lat) {
                    for (int lon = kFirstLon; lon <= kLastLon; ++lon) {
                        const float v = GridDose(reader_.Grid(), month, day, {lat, lon});
                        const float got = slab[static_cast<std::size_t>((lat - kFirstLat) * 61 + (lon - kFirstLon))];
                        // Only a dose above zero counts as valid. A 0 or a negative value in the
                        // grid must come back as fill, not as itself.
                        ASSERT_EQ(got, v > 0.0f ? v : kDoseFillValue) << lat << " N " << lon << " E, file has " << v;
                        ++(got == kDoseFillValue ? fill : valid);
                    }
                }
            }
        }
    }
    EXPECT_EQ(record, 1096u) << "one record per real day, nothing for 30 February";
    EXPECT_GT(valid, 100000u);
    // A year without a file accounts for 365 * 3050 = 1113250 fill values; the strict comparison
    // asks for gaps in the other two years as well.
    EXPECT_GT(fill, 365u * 3050u) << "the missing year and the gaps";
}

TEST_F(NetcdfExport, FileCarriesTheCfDescription) {
    Export(1959, 1960);
    test::NcReader nc(out_);
    ASSERT_TRUE(nc.IsOpen());
    int format = 0;
    nc_inq_format(nc.Id(), &format);
    EXPECT_EQ(format, NC_FORMAT_NETCDF4);
    // A null Var stands for the file's own attributes, because NcReader::Var turns it into
    // NC_GLOBAL.
    struct Case {
        const char* Var;
        const char* Name;
        std::string Text;
    };
    const Case cases[] = {
        {nullptr, "Conventions", "CF-1.8"},
        {nullptr, "title", "Daily UV"},
        {nullptr, "institution", "<none>"},  // not given
        {nullptr, "history", "2026-01-02T03:04:05Z cie to-netcdf doses.nc (cie 1.0)"},
        {nullptr, "source",
         "Gridded climatology of daily erythemally weighted (CIE) UV doses over Europe, 31..80 N, 25 W..35 E on a 1 "
         "degree grid, read from its plain-text year files for 1959-1960"},
        {nullptr, "time_coverage_start", "1959-01-01"},
        {nullptr, "time_coverage_end", "1960-12-31"},
        {"lat", "bounds", "lat_bnds"},
        {"lon", "bounds", "lon_bnds"},
        {"crs", "grid_mapping_name", "latitude_longitude"},
        {"dose", "grid_mapping", "crs"},
        {"time", "units", "days since 1958-01-01"},
        {"time", "calendar", "standard"},
        {"time", "axis", "T"},
        {"time", "standard_name", "time"},
        {"time", "bounds", "time_bnds"},
        {"lat", "units", "degrees_north"},
        {"lat", "axis", "Y"},
        {"lat", "standard_name", "latitude"},
        {"lon", "units", "degrees_east"},
        {"lon", "axis", "X"},
        {"lon", "standard_name", "longitude"},
        {"dose", "units", "kJ m-2"},
        {"dose", "long_name", "daily erythemally weighted UV dose"},
        {"dose", "cell_methods", "time: sum"},
    };
    for (const auto& c : cases) EXPECT_EQ(nc.Text(c.Var, c.Name), c.Text) << (c.Var ? c.Var : "file") << ":" << c.Name;
    EXPECT_EQ(nc.Type("dose"), NC_FLOAT);
    EXPECT_EQ(nc.Number<float>("dose", "_FillValue"), kDoseFillValue);

    int shuffle = 0, deflate = 0, level = 0, storage = 0;
    std::size_t chunks[3] = {};
    nc_inq_var_deflate(nc.Id(), nc.Var("dose"), &shuffle, &deflate, &level);
    nc_inq_var_chunking(nc.Id(), nc.Var("dose"), &storage, chunks);
    EXPECT_EQ(shuffle, 0);
    EXPECT_EQ(deflate, 0) << "doses are written uncompressed, for speed";
    EXPECT_EQ(level, 0);
    EXPECT_EQ(storage, NC_CHUNKED);
    // A chunk covers the full grid for kDaysPerDoseChunk days, so reading one day touches a single
    // chunk.
    EXPECT_EQ(std::vector<std::size_t>(chunks, chunks + 3),
              (std::vector<std::size_t>{kDaysPerDoseChunk, kLatCount, kLonCount}));
}

TEST_F(NetcdfExport, NcdumpReadsTheHeader) {
    // ncdump comes with netcdf-bin, which the install script puts on every build machine.
    ASSERT_FALSE(test::CommandOutput("command -v ncdump").empty()) << "ncdump is not installed (netcdf-bin)";
    Export(1960, 1960);
    // Error output is merged in, so if ncdump fails, its message appears in the failure text
    // below. The quotes keep a path with spaces in one piece.
    const std::string header = test::CommandOutput("ncdump -h '" + out_ + "' 2>&1");
    // time is the record dimension, as NCO's record tools need it.
    for (const char* part :
         {"time = UNLIMITED ; // (366 currently)", "lat = 50 ;", "lon = 61 ;", "float dose(time, lat, lon) ;",
          "dose:units = \"kJ m-2\" ;", "dose:_FillValue = 9.96921e+36f ;", "time:units = \"days since 1958-01-01\" ;",
          ":Conventions = \"CF-1.8\" ;", ":references = \"The data set"})
        EXPECT_NE(header.find(part), std::string::npos) << part << " missing in:\n" << header;
}

TEST_F(NetcdfExport, SpansThatCannotBeWrittenAreRefusedBeforeAnyFile) {
    struct Case {
        int First, Last;
        const char* Message;
    };
    // The second case fails on its first year and the third on its last, so both ends of the span
    // are covered.
    const Case cases[] = {
        {1961, 1959, "The years 1961-1959 run backwards: give the first year first"},
        {1500, 1960, "The year 1500 lies outside 1583-9999, the years a NetCDF file's standard calendar covers"},
        {1959, 10000, "The year 10000 lies outside 1583-9999, the years a NetCDF file's standard calendar covers"},
    };
    for (const auto& c : cases) {
        try {
            Export(c.First, c.Last);
            ADD_FAILURE() << c.Message << ": no error";
        } catch (const PlatformError& e) {
            EXPECT_STREQ(e.what(), c.Message);
        }
        // Nothing but the two inputs may remain: neither doses.nc nor a temporary.
        EXPECT_EQ(test::FolderEntries(dir_), (std::vector<std::string>{"1959.txt", "1960.txt"})) << c.Message;
    }
}

TEST_F(NetcdfExport, FailedExportKeepsTheOlderFileAndLeavesNoTemporary) {
    test::WriteBytes(out_, "older file");
    auto doses = test::NumberedDoses(61);
    // 1e39 lies beyond the largest float, about 3.4e38, though a double could hold it.
    doses[7] = "1e39";
    // Only 1960 is replaced; 1959 stays readable, so the error arises in the second year of the
    // export.
    test::WriteYearFile(dir_, 1960, test::RegularLine(1960, 6, 1, "45.0", doses) + "\r\n");
    try {
        Export(1959, 1960);
        ADD_FAILURE() << "no error";
    } catch (const PlatformError& e) {
        EXPECT_STREQ(e.what(), "Floating point overflow");
    }
    std::ifstream in(out_, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "older file");
    EXPECT_EQ(test::FolderEntries(dir_), (std::vector<std::string>{"1959.txt", "1960.txt", "doses.nc"}));
}

TEST_F(NetcdfExport, FileSizeLimitFailsTheWriteAndTheNextFileIsWrittenWhole) {
    // As a window does: the export fails, the program goes on, the next one
    // (the limit lifted) succeeds. In a child, for the limit.
    const std::string found = test::InChildProcess(
        [] {
            // By default the first write past the limit would end the child with SIGXFSZ. With the
            // signal ignored, the write fails with an error code instead, which can travel up as
            // an exception.
            std::signal(SIGXFSZ, SIG_IGN);
            rlimit limit{};
            if (::getrlimit(RLIMIT_FSIZE, &limit) != 0) return false;
            // 64 KiB, far below the 731 * 3050 * 4 = 8918200 bytes of doses. Only the soft limit
            // drops; the hard one must stay, or the child might not be able to raise it again.
            limit.rlim_cur = 64 << 10;
            return ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
        },
        [&] {
            std::string said;
            try {
                Export(1959, 1960);
                said = "no error";
            } catch (const PlatformError& e) {
                said = e.what();
            }
            rlimit limit{};
            ::getrlimit(RLIMIT_FSIZE, &limit);
            limit.rlim_cur = limit.rlim_max;
            ::setrlimit(RLIMIT_FSIZE, &limit);
            try {
                Export(1959, 1960);
            } catch (const PlatformError& e) {
                // Added after a bar, so a failure of the second export changes the text and the
                // comparison in the parent catches it.
                said += std::string("|") + e.what();
            }
            return said;
        });
    EXPECT_EQ(found, "Unable to write to " + out_ + ": NetCDF: HDF error");
    test::NcReader nc(out_);
    EXPECT_EQ(nc.DimLength("time"), 365u + 366u);
    EXPECT_EQ(test::FolderEntries(dir_), (std::vector<std::string>{"1959.txt", "1960.txt", "doses.nc"}));
}

TEST_F(NetcdfExport, UnwritableTargetNamesTheFileAndTheReason) {
    // A directory under the target's name, for the case of a target that exists but cannot be
    // written as a file.
    std::filesystem::create_directory(dir_ / "taken.nc");
    struct Case {
        std::filesystem::path Target;
        std::string Reason;
    };
    const Case cases[] = {
        {dir_ / "none" / "doses.nc", "No such file or directory"},
        {dir_ / "taken.nc", "Is a directory"},
    };
    for (const auto& c : cases) {
        out_ = c.Target.string();
        try {
            Export(1959, 1959);
            ADD_FAILURE() << out_ << ": no error";
        } catch (const PlatformError& e) {
            EXPECT_EQ(e.what(), "Unable to write to " + out_ + ": " + c.Reason);
        }
        // Holds for both cases: the absent folder "none" is not created, and the directory
        // taken.nc is still there.
        EXPECT_EQ(test::FolderEntries(dir_), (std::vector<std::string>{"1959.txt", "1960.txt", "taken.nc"})) << out_;
    }
}

TEST_F(NetcdfExport, PipeIsRefusedBeforeAnyYearIsRead) {
    out_ = (dir_ / "pipe.nc").string();
    // Opening a pipe for writing normally blocks until a reader comes, and none does here, so the
    // refusal has to come before such an open.
    ASSERT_EQ(::mkfifo(out_.c_str(), 0600), 0);
    try {
        Export(1959, 1960);
        ADD_FAILURE() << "no error";
    } catch (const PlatformError& e) {
        EXPECT_EQ(e.what(), "Unable to write to " + out_ + ": it is a pipe or a device, not a regular file");
    }
    EXPECT_TRUE(std::filesystem::is_fifo(out_));
    // Export's callback fills started_ as a year is announced, so an empty list shows that the
    // refusal came first.
    EXPECT_EQ(started_, std::vector<std::int32_t>{});
    EXPECT_EQ(test::FolderEntries(dir_), (std::vector<std::string>{"1959.txt", "1960.txt", "pipe.nc"}));
}

}  // namespace
}  // namespace cie
