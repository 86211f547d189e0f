// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "cli/run.h"
#include "engine/year_reader.h"
#include "export/grid_stats_csv.h"
#include "support/files.h"
#include "support/output_files.h"
#include "support/random_years.h"
#include "text/platform_error.h"
#include "viewer/analysis_files.h"

namespace cie {
namespace {

// Checks the CSV table of grid statistics at three levels: rows written to a stream, a saved file,
// and the `grid-stats` command run as a whole. Year files go into the test's folder first, and
// ComputeGridStatistics then reads them through reader_. Only the first test fixes figures; later
// ones take their expected rows from WriteGridStatsCsv over the same data. A saved file has one
// comment line more than the stream, which the comparisons cut off at the first newline. Outputs
// share the folder with the year files, so a listing of it shows stray files.
class GridStatsCsv : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = test::FreshTestFolder();
        reader_.DataDir = dir_.string();
    }
    // One year: at 31 N 25 W, 1 January 2.5, 2 January 1.25, 3 January -1;
    // 2 February 0.015625 (February's day 1 missing).
    GridStatistics TinyStats() {
        // A line holds 61 doses, for 25 W to 35 E, and index 0 is 25 W. The other 60 stay 0, which
        // the table treats as no dose: the row for 24 W has no figures.
        std::vector<std::string> jan1(61, "0"), jan2(61, "0"), jan3(61, "0"), feb2(61, "0");
        jan1[0] = "2.5";
        jan2[0] = "1.25";
        jan3[0] = "-1";
        feb2[0] = "0.015625";
        test::WriteYearFile(dir_, 1958,
                            test::RegularLine(1958, 1, 1, "31.0", jan1) + "\r\n" +
                                test::RegularLine(1958, 1, 2, "31.0", jan2) + "\r\n" +
                                test::RegularLine(1958, 1, 3, "31.0", jan3) + "\r\n" +
                                test::RegularLine(1958, 2, 2, "31.0", feb2) + "\r\n");
        return ComputeGridStatistics(reader_, {1958, 1958});
    }
    std::filesystem::path dir_;
    YearReader reader_;
};

// The separator has to be the default of CsvDialect, because the saved file is compared with rows
// written by CsvDialect{}.
void SaveCsv(const std::string& path, const GridStatistics& stats) {
    test::SaveOutput(path, OutputFormat::Csv, [&](OutputTarget& t) { SaveGridStatistics(t, stats, ";", {}); });
}

// `cie --data DIR grid-stats TARGET --years SPAN`: the exit status; its
// standard output and error into `out` and `err`.
int RunGridStats(const std::filesystem::path& dir, const std::string& target, const char* span, std::ostream& out,
                 std::ostream& err) {
    return cli::RunCie({"--data", dir.string(), "grid-stats", target, "--years", span}, out, err, nullptr);
}

// Splits at LF and drops it. For "a\nb\n" start moves from 0 to 2 to 4, the size of the text; if
// the last line had no LF, start would stop short of the size and the check after the loop would
// fail.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    EXPECT_EQ(start, text.size()) << "every line ends with LF";
    EXPECT_EQ(text.find('\r'), std::string::npos);
    return lines;
}

TEST_F(GridStatsCsv, RowsFollowTheTableForEachSeparator) {
    const GridStatistics stats = TinyStats();
    struct Case {
        const char* Sep;
        std::vector<std::pair<std::size_t, std::string>> Rows;  // line number, text
    };
    // A cell has 13 rows: months 1 to 12, then month 0 for the whole span. A latitude therefore
    // takes 61 * 13 = 793 rows, and the table 1 + 50 * 793 = 39651 lines with the header. Rows run
    // through the longitudes of one latitude first, whereas the cells in memory have latitude
    // fastest.
    const std::size_t cellRows = 13, perLatitude = 61 * cellRows;
    // January is 2.5 + 1.25 = 3.75 over two days, average 1.875, since the -1 counts neither as a
    // dose nor as a day. The span is 3.765625 over three days, average 1.25521. Both 0.015625 and
    // 3.765625 lie exactly halfway at five decimals and are expected rounded up, to 0.01563 and
    // 3.76563; rounding half to even would give 0.01562 and 3.76562.
    const Case cases[] = {
        {";",
         {{0, "lat;lon;month;avg_monthly_sum;avg_daily_sum;min_daily_sum;max_daily_sum"},
          {1, "31;-25;1;3.75000;1.87500;1.25000;2.50000"},
          {2, "31;-25;2;0.01563;0.01563;0.01563;0.01563"},  // no year counted: the plain sum
          {3, "31;-25;3;;;;"},                              // a month without a dose: no figures
          {13, "31;-25;0;3.76563;1.25521;0.01563;2.50000"},
          {14, "31;-24;1;;;;"},
          {1 + perLatitude, "32;-25;1;;;;"},
          {50 * perLatitude, "80;35;0;;;;"}}},  // a span without a dose: no figures
        {",",
         {{0, "lat,lon,month,avg_monthly_sum,avg_daily_sum,min_daily_sum,max_daily_sum"},
          {1, "31,-25,1,3.75000,1.87500,1.25000,2.50000"},
          {13, "31,-25,0,3.76563,1.25521,0.01563,2.50000"},
          {50 * perLatitude - 1, "80,35,12,,,,"}}},
    };
    for (const auto& c : cases) {
        std::ostringstream out;
        WriteGridStatsCsv(out, stats, CsvDialect{c.Sep, ""});
        const std::vector<std::string> lines = Lines(out.str());
        // An ASSERT, because the loop after it indexes up to the last line and would run past the
        // end of a shorter table.
        ASSERT_EQ(lines.size(), 1 + 50 * perLatitude) << c.Sep;
        for (const auto& [at, text] : c.Rows) EXPECT_EQ(lines[at], text) << "separator " << c.Sep << ", line " << at;
    }
}

TEST_F(GridStatsCsv, SavedFileHoldsTheStreamBytesAndNothingElse) {
    const GridStatistics stats = TinyStats();
    const auto out = dir_ / "grid.csv";
    // An existing file must be replaced completely, with nothing of its old content left over.
    test::WriteBytes(out, "older export");
    SaveCsv(out.string(), stats);
    std::ostringstream expected;
    WriteGridStatsCsv(expected, stats, CsvDialect{});
    // Binary mode, so that the bytes are compared as they are in the file.
    std::ifstream in(out, std::ios::binary);
    const std::string bytes(std::istreambuf_iterator<char>(in), {});
    EXPECT_EQ(bytes.substr(bytes.find('\n') + 1), expected.str()) << "the comment line, then the rows";
    EXPECT_EQ(test::FolderEntries(dir_), (std::vector<std::string>{"1958.txt", "grid.csv"}))
        << "no temporary file left";
}

TEST_F(GridStatsCsv, FailedSaveLeavesNothingBehind) {
    const GridStatistics stats = TinyStats();
    struct Case {
        const char* Rule;
        std::filesystem::path Target;
        std::string Message;
    };
    // Created before the loop, so the folder listing contains it in both cases. The listing also
    // shows that the missing folder `none` is not created along the way.
    std::filesystem::create_directory(dir_ / "taken.csv");
    const Case cases[] = {
        {"folder that does not exist", dir_ / "none" / "grid.csv",
         "Unable to write to " + (dir_ / "none" / "grid.csv").string() + ": No such file or directory"},
        {"target is a folder", dir_ / "taken.csv",
         "Unable to write to " + (dir_ / "taken.csv").string() + ": Is a directory"},
    };
    for (const auto& c : cases) {
        try {
            SaveCsv(c.Target.string(), stats);
            ADD_FAILURE() << c.Rule << ": no error";
        } catch (const PlatformError& e) {
            EXPECT_EQ(e.what(), c.Message) << c.Rule;
        }
        EXPECT_EQ(test::FolderEntries(dir_), (std::vector<std::string>{"1958.txt", "taken.csv"})) << c.Rule;
    }
}

// The ending .csv or .nc picks the form, and the command's file must hold the same rows as a
// direct call of WriteGridStatsCsv.
TEST_F(GridStatsCsv, CommandPicksTheFormByTheFileName) {
    test::WriteYearFile(dir_, 1958, test::RandomYearText(1958, 3));
    std::filesystem::create_directory(dir_ / "taken.nc");
    const std::string nowhere = (dir_ / "none" / "grid.csv").string(), taken = (dir_ / "taken.nc").string();
    const std::pair<std::string, std::string> refused[] = {
        {nowhere, "Unable to write to " + nowhere + ": No such file or directory"},
        {taken, "Unable to write to " + taken + ": Is a directory"},
    };
    for (const auto& [target, message] : refused) {
        std::ostringstream out, err;
        // An output that cannot be written gives status 1, unlike the 2 for a wrong command line.
        // 1959 has no file, so reading would have added a note about it; an err with this message
        // alone shows that the target was checked first.
        EXPECT_EQ(RunGridStats(dir_, target, "1958-1959", out, err), 1) << target;
        EXPECT_EQ(err.str(), "cie: " + message + ".\n") << target << ": refused before reading";
    }

    const auto csv = dir_ / "grid.csv";
    std::ostringstream out, err;
    EXPECT_EQ(RunGridStats(dir_, csv.string(), "1958-1959", out, err), 0);
    // A year without a file is only a note on standard error; the run still ends with status 0.
    EXPECT_EQ(err.str(), "cie: no year file " + dir_.string() + "/1959.txt: the year adds no dose\n");
    reader_.DataDir = dir_.string();
    std::ostringstream expected;
    WriteGridStatsCsv(expected, ComputeGridStatistics(reader_, {1958, 1959}), CsvDialect{});
    std::ifstream in(csv, std::ios::binary);
    const std::string bytes(std::istreambuf_iterator<char>(in), {});
    // rfind with position 0 matches at the very start only. It has to hold before the next check,
    // which cuts off everything up to the first newline.
    ASSERT_EQ(
        bytes.rfind("# the statistics table's figures at every cell over 1958-1959 (kJ/m2), by the table's rules", 0),
        0u)
        << "a first line says what the file holds";
    EXPECT_EQ(bytes.substr(bytes.find('\n') + 1), expected.str());
    EXPECT_EQ(out.str(), "");

    // "-": the same bytes on the stream given for standard output, no file.
    std::ostringstream standardOutput, ignored;
    EXPECT_EQ(RunGridStats(dir_, "-", "1958-1959", standardOutput, ignored), 0);
    EXPECT_EQ(standardOutput.str(), bytes);
    EXPECT_FALSE(std::filesystem::exists(dir_ / "-"));
}

TEST_F(GridStatsCsv, CommandFollowsALinkAsTheExportsDo) {
    namespace fs = std::filesystem;
    test::WriteYearFile(dir_, 1958, test::RandomYearText(1958, 3));
    struct Case {
        const char* Form;
        const char* Target;
        const char* Link;
        std::string FirstBytes;
    };
    // A NetCDF-4 file is an HDF5 file and starts with its signature. The H after \x89 is no hex
    // digit, so the escape ends there.
    const Case cases[] = {
        {"CSV", "real.csv", "link.csv", "# the statistics table's"},
        {"NetCDF", "real.nc", "link.nc", "\x89HDF"},
    };
    for (const Case& c : cases) {
        test::WriteBytes(dir_ / c.Target, "older file");
        // Read and write for the owner and read for the group: the saved file must keep these
        // permissions and not fall back to those of a newly created one.
        fs::permissions(dir_ / c.Target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
        // The link holds a bare file name, which is resolved from the link's own folder, not from
        // the working directory of the test.
        fs::create_symlink(c.Target, dir_ / c.Link);
        std::ostringstream out, err;
        ASSERT_EQ(RunGridStats(dir_, (dir_ / c.Link).string(), "1958", out, err), 0) << err.str();
        // Saving by a rename onto the given path would put a plain file in place of the link and
        // leave the target with its old content.
        EXPECT_TRUE(fs::is_symlink(dir_ / c.Link)) << c.Form << ": the link stays a link";
        std::ifstream in(dir_ / c.Target, std::ios::binary);
        const std::string bytes(std::istreambuf_iterator<char>(in), {});
        EXPECT_EQ(bytes.substr(0, c.FirstBytes.size()), c.FirstBytes) << c.Form;
        EXPECT_EQ(fs::status(dir_ / c.Target).permissions() & fs::perms::all,
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read)
            << c.Form;
    }
    // Two links, their two targets and the year file: nothing temporary may remain, neither beside
    // the link nor beside the target.
    EXPECT_EQ(test::FolderEntries(dir_),
              (std::vector<std::string>{"1958.txt", "link.csv", "link.nc", "real.csv", "real.nc"}));
}

}  // namespace
}  // namespace cie
