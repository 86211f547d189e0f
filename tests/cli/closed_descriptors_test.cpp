// SPDX-License-Identifier: GPL-3.0-or-later
// `cie` started with standard input, output or error closed (`2>&-`, as a
// careless batch job does): its files hold what they hold when all three
// are open, never a notice or the output of `show`.
#include <gtest/gtest.h>

#include <filesystem>

#include "climate/netcdf_reader.h"
#include "support/files.h"
#include "support/program_run.h"
#include "support/year_data.h"

namespace cie {
namespace {

namespace fs = std::filesystem;

TEST(ClosedDescriptors, FilesAreWrittenAsWithAllThreeOpen) {
    const fs::path work = test::FreshFolder("ClosedDescriptors");
    // Only 1960 has a year file: every other year of a span is a notice on
    // standard error.
    fs::create_directory(work / "d1");
    test::YearData().Dose(3, 7, 50, 0, "12.3456").Dose(3, 8, 50, 0, "5.1").WriteTo(work / "d1", 1960);
    struct Case {
        const char* Rule;
        std::vector<int> Closed;
        std::vector<std::string> Args;
        std::string File;  // compared byte for byte; a NetCDF file read back
    };
    const Case cases[] = {
        {"trend, notices on a closed standard error", {2}, {"trend", "t.csv", "--years", "1960-1962"}, "t.csv"},
        {"region-stats", {2}, {"--region", "45..55,-5..5", "region-stats", "r.csv", "--years", "1959-1960"}, "r.csv"},
        {"compare", {2}, {"compare", "1959-1960", "1960-1961", "c.csv"}, "c.csv"},
        {"show into a closed standard output", {1}, {"read-year", "show", "monthly-stat=m.csv"}, "m.csv"},
        {"all three closed", {0, 1, 2}, {"--from", "1960-1-1", "read-years", "show", "daily-sums=d.csv"}, "d.csv"},
        {"to-netcdf", {2}, {"to-netcdf", "u.nc", "--years", "1960-1961"}, "u.nc"},
    };
    for (const Case& c : cases) {
        std::string expected;
        for (const bool closed : {false, true}) {
            const fs::path folder = work / (closed ? "closed" : "open");
            fs::remove_all(folder);
            fs::create_directory(folder);
            std::vector<std::string> args{"--data", (work / "d1").string()};
            args.insert(args.end(), c.Args.begin(), c.Args.end());
            test::ProgramStart start;
            start.Folder = folder.string();
            if (closed) start.Closed = c.Closed;
            const test::ProgramEnd end = test::RunProgram(CIE_PROGRAM, args, start);
            EXPECT_EQ(end.Status, 0) << c.Rule << (closed ? ", closed" : "") << ": " << end.Err;
            const std::string bytes = test::ReadBytes(folder / c.File);
            if (c.File.ends_with(".nc")) {
                const test::NcReader nc((folder / c.File).string());
                EXPECT_EQ(nc.DimLength("time"), 366u + 365u) << c.Rule;
            } else if (!closed) {
                expected = bytes;
                EXPECT_NE(expected, "") << c.Rule;
            } else {
                EXPECT_TRUE(bytes == expected) << c.Rule << ": the file differs from the one written with all open:\n"
                                               << bytes.substr(0, 200);
            }
        }
    }
}

}  // namespace
}  // namespace cie
