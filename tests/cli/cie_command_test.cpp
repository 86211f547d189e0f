// The `cie` program as a user runs it: arguments in, standard output, error
// text, files and exit status out.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <sstream>

#include "support/files.h"
#include "support/year_data.h"
#include "cli/run.h"

namespace cie {
namespace {

using test::Cell22;
using test::ReadBytes;
using test::YearData;

struct Result {
    int status = -1;
    std::string out, err;
};

std::string Quoted(const std::string& text) {
    std::string quoted = "'";
    for (const char ch : text) quoted += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
    return quoted + "'";
}

const std::string kHeadings = "MONTH\\CIE [kJ/m2] \t AVG MONT. SUM\t AVG DAILY SUM\t MIN DAILY SUM\t MAX DAILY SUM\n";
const char* const kRowLabels[] = {"               I",  "               II", "               III", "               IV",
                                  "               V",  "              VI",  "              VII",  "              VIII",
                                  "               IX", "               X",  "              XI",   "              XII",
                                  "            YEAR"};

// What `show` prints right after start: headings, empty value cells.
std::string ShowAtStart() {
    std::string text = "Monthly statistic:\n" + kHeadings;
    for (const char* label : kRowLabels) text += std::string(label) + "\t\t\t\t\n";
    return text + "0\n";
}

// What `show` prints after a read: the rows given, every other row without data.
std::string ShowAfterRead(const std::string& label6, const std::map<int, std::vector<std::string>>& rows, const std::string& day) {
    std::string text = label6 + "\n" + kHeadings;
    for (int row = 1; row <= 13; ++row) {
        const auto found = rows.find(row);
        const std::vector<std::string> values =
            found != rows.end() ? found->second : std::vector<std::string>{"0.00000", "0.00000", "9999.00000", "-9999.00000"};
        text += kRowLabels[row - 1];
        for (const auto& v : values) text += "\t" + Cell22(v);
        text += "\n";
    }
    return text + day + "\n";
}

const std::string kOneYear1958 =
    ShowAfterRead("Monthly statistic     Year: 1958  Geographic coordinates: 50 N 0 E",
                  {{1, {"4.00000", "2.00000", "1.50000", "2.50000"}}, {13, {"4.00000", "2.00000", "1.50000", "2.50000"}}},
                  "2.50000");

class CieCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        const std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        work_ = test::FreshFolder(name + "_work");
        io_ = test::FreshFolder(name + "_io");
        std::filesystem::create_directory(work_ / "data");
        YearData().Dose(1, 1, 50, 0, "2.5").Dose(1, 2, 50, 0, "1.5").WriteTo(work_ / "data", 1958);
        YearData().Dose(3, 7, 50, 0, "12.3456").Dose(3, 8, 50, 0, "5.1").Dose(3, 7, 48, 16, "7.25").WriteTo(work_ / "data", 1960);
    }
    // Runs the built program in the work folder; `shellPrefix` goes before it.
    Result Run(const std::vector<std::string>& args, const std::string& shellPrefix = "") {
        std::string command = "cd " + Quoted(work_.string()) + " && " + shellPrefix + Quoted(CIE_PROGRAM);
        for (const auto& arg : args) command += " " + Quoted(arg);
        command += " >" + Quoted((io_ / "out").string()) + " 2>" + Quoted((io_ / "err").string());
        const int raw = std::system(command.c_str());
        Result result;
        result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        result.out = ReadBytes(io_ / "out");
        result.err = ReadBytes(io_ / "err");
        return result;
    }
    std::filesystem::path work_;
    std::filesystem::path io_;
};

constexpr const char* kTryHelp = "Try 'cie --help' for more information.\n";

TEST_F(CieCommandTest, StepsPrintWhatTheWindowWouldShow) {
    struct Case {
        const char* rule;
        std::vector<std::string> args;
        std::string out;
    };
    const Case cases[] = {
        {"show right after start", {"show"}, ShowAtStart()},
        {"read year", {"read-year", "show"}, kOneYear1958},
        {"show twice", {"read-year", "show", "show"}, kOneYear1958 + kOneYear1958},
        {"read years, 1959 missing",
         {"--from", "1958-3-7", "--to", "1960-12-31", "read-years", "show"},
         ShowAfterRead("Monthly statistic     Year: 1958-1960  Geographic coordinates: 50 N 0 E",
                       {{1, {"4.00000", "2.00000", "1.50000", "2.50000"}},
                        {3, {"17.44560", "8.72280", "5.10000", "12.34560"}},
                        {13, {"7.14853", "5.36140", "1.50000", "12.34560"}}},
                       "0")},
        {"read year at another cell and day",
         {"--from", "1960-3-7", "--lat", "48", "--lon", "16", "read-year", "show"},
         ShowAfterRead("Monthly statistic     Year: 1960  Geographic coordinates: 48 N 16 E",
                       {{3, {"7.25000", "7.25000", "7.25000", "7.25000"}}, {13, {"7.25000", "7.25000", "7.25000", "7.25000"}}},
                       "7.25000")},
        {"negative longitude", {"--lon=-5", "read-year", "show"},
         ShowAfterRead("Monthly statistic     Year: 1958  Geographic coordinates: 50 N -5 E", {}, "0.00000")},
    };
    for (const auto& c : cases) {
        const Result r = Run(c.args);
        EXPECT_EQ(r.status, 0) << c.rule;
        EXPECT_EQ(r.out, c.out) << c.rule;
        EXPECT_EQ(r.err, "") << c.rule;
    }
}

TEST_F(CieCommandTest, WrongCommandLineIsRefusedWithStatus2) {
    struct Case {
        const char* rule;
        std::vector<std::string> args;
        const char* message;
    };
    const Case cases[] = {
        {"no step", {}, "cie: no step given\n"},
        {"latitude out of range", {"--lat", "99", "show"}, "cie: --lat 99: latitude 99 is outside 31..80\n"},
        {"longitude out of range", {"--lon", "-26", "show"}, "cie: --lon -26: longitude -26 is outside -25..35\n"},
        {"latitude not a number", {"--lat", "5O", "show"}, "cie: --lat wants a whole number, got '5O'\n"},
        {"month out of range", {"--from", "1958-13-1", "show"}, "cie: --from 1958-13-1: month 13 is outside 1..12\n"},
        {"day out of range", {"--to", "2002-12-32", "show"}, "cie: --to 2002-12-32: day 32 is outside 1..31\n"},
        {"year out of range", {"--from", "1957-1-1", "show"}, "cie: --from 1957-1-1: year 1957 is outside 1958..2002\n"},
        {"date not Y-M-D", {"--from", "1958-1", "show"}, "cie: --from wants Y-M-D, got '1958-1'\n"},
        {"separator", {"--sep", "tab", "show"}, "cie: --sep wants ';' or ',', got 'tab'\n"},
        {"option without value", {"--data"}, "cie: --data wants a value\n"},
        {"unknown option", {"--latitude", "50", "show"}, "cie: unknown option '--latitude'\n"},
        {"unknown step", {"read-all"}, "cie: unknown step 'read-all'\n"},
        {"export without FILE", {"daily-sums"}, "cie: step daily-sums wants daily-sums=FILE\n"},
        {"export with empty FILE", {"monthly-sums="}, "cie: step monthly-sums wants monthly-sums=FILE\n"},
        {"FILE for a step without one", {"show=out.txt"}, "cie: step show takes no FILE\n"},
        {"option after a step", {"read-year", "--lat", "40", "show"}, "cie: option --lat after a step: options come before the steps\n"},
    };
    for (const auto& c : cases) {
        const Result r = Run(c.args);
        EXPECT_EQ(r.status, 2) << c.rule;
        EXPECT_EQ(r.out, "") << c.rule;
        EXPECT_EQ(r.err, std::string(c.message) + kTryHelp) << c.rule;
    }
}

TEST_F(CieCommandTest, ExportsWriteTheFileNamedByTheStep) {
    struct Case {
        const char* rule;
        std::vector<std::string> args;
        const char* file;
        std::string bytes;
    };
    const std::string monthlyStatRows = [] {
        std::string rows;
        for (int m = 2; m <= 12; ++m)
            rows += std::string(m < 10 ? "   " : "  ") + std::to_string(m) +
                    ",          0.00000,         0.00000,      9999.00000,     -9999.00000\r\n";
        return rows;
    }();
    const Case cases[] = {
        {"daily sums",
         {"--from", "1960-3-6", "--to", "1960-3-8", "daily-sums=daily.csv"},
         "daily.csv",
         "Daily sums 0\xB0 [E]50\xB0 [N] CIE dose [kJ/m2]\r\nRRRR;MM;DD; VALUE\r\n"
         "1960; 3; 6; 0.00000\r\n1960; 3; 7;12.34560\r\n1960; 3; 8; 5.10000\r\n"},
        {"monthly sums with ','",
         {"--from", "1960-2-1", "--to", "1960-3-31", "--sep", ",", "monthly-sums=sums.csv"},
         "sums.csv",
         "Monthly sums 0\xB0 [E]50\xB0 [N] CIE dose [kJ/m2]\r\nRRRR,MM, MONTHLY SUM, AVG DAILY SUM, MIN DAILY SUM, MAX DAILY SUM\r\n"
         "1960, 2,     0.00000,     0.00000,  9999.00000, -9999.00000,\r\n"
         "1960, 3,    17.44560,     8.72280,     5.10000,    12.34560,\r\n"},
        {"monthly statistic of the year read",
         {"--sep", ",", "read-year", "monthly-stat=stat.csv"},
         "stat.csv",
         "Monthly statistic 0\xB0 [E]50\xB0 [N] CIE dose [kJ/m2]\r\n"
         "  MONTH\\DOSE, AVG MONT. SUM, AVG DAILY SUM, MIN DAILY SUM, MAX DAILY SUM\r\n"
         "   1,          4.00000,         2.00000,         1.50000,         2.50000\r\n" +
             monthlyStatRows + "YEAR,          4.00000,         2.00000,         1.50000,         2.50000\r\n"},
        {"start 31 April is fine for the monthly statistic", {"--from", "1958-4-31", "monthly-stat=any.csv"}, "any.csv", ""},
    };
    for (const auto& c : cases) {
        const Result r = Run(c.args);
        EXPECT_EQ(r.status, 0) << c.rule;
        EXPECT_EQ(r.out, "") << c.rule;
        EXPECT_EQ(r.err, "") << c.rule;
        ASSERT_TRUE(std::filesystem::exists(work_ / c.file)) << c.rule;
        if (!c.bytes.empty()) {
            EXPECT_EQ(ReadBytes(work_ / c.file), c.bytes) << c.rule;
        }
    }
}

TEST_F(CieCommandTest, FailingStepEndsWithStatus1AndKeepsWhatWasDone) {
    struct Case {
        const char* rule;
        std::vector<std::string> args;
        std::string out;
        const char* err;
        std::vector<const char*> filesAfter;
    };
    const Case cases[] = {
        {"impossible start date",
         {"--from", "1958-4-31", "show", "monthly-stat=first.csv", "daily-sums=daily.csv", "show"},
         ShowAtStart(),
         "Invalid argument to date encode.\n",
         {"first.csv"}},
        {"impossible end date", {"--to", "1959-2-29", "monthly-sums=m.csv"}, "", "Invalid argument to date encode.\n", {}},
        {"missing folder", {"read-year", "show", "monthly-stat=nowhere/stat.csv", "show"}, kOneYear1958,
         "Unable to write to nowhere/stat.csv: No such file or directory.\n", {}},
    };
    for (const auto& c : cases) {
        const Result r = Run(c.args);
        EXPECT_EQ(r.status, 1) << c.rule;
        EXPECT_EQ(r.out, c.out) << c.rule;
        EXPECT_EQ(r.err, c.err) << c.rule;
        std::vector<std::string> files;
        for (const auto& entry : std::filesystem::directory_iterator(work_))
            if (entry.path().filename() != "data") files.push_back(entry.path().filename().string());
        EXPECT_EQ(files, std::vector<std::string>(c.filesAfter.begin(), c.filesAfter.end())) << c.rule;
        for (const char* file : c.filesAfter) std::filesystem::remove(work_ / file);
    }
}

TEST_F(CieCommandTest, FullDiskIsAFailureAndLeavesNoFile) {
    test::WriteBytes(work_ / "daily.csv", "earlier\r\n");
    const Result r = Run({"daily-sums=daily.csv"}, "ulimit -f 100; exec ");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "Unable to write to daily.csv: File too large.\n");
    EXPECT_EQ(ReadBytes(work_ / "daily.csv"), "earlier\r\n");
}

TEST_F(CieCommandTest, MissingDataFolderIsWarnedAboutOnStandardError) {
    const Result r = Run({"--data", "elsewhere", "read-year", "show"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, ShowAfterRead("Monthly statistic     Year: 1958  Geographic coordinates: 50 N 0 E", {}, "0.00000"));
    EXPECT_EQ(r.err, "cie: warning: no data folder elsewhere; every year reads as empty (see --data)\n");
}

TEST_F(CieCommandTest, HelpDocumentsOptionsStepsStatusesAndAnExample) {
    const Result r = Run({"--help"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out.rfind("usage: cie [OPTION]... STEP...\n", 0), 0u);
    for (const char* part : {"--data DIR", "--from Y-M-D", "--to Y-M-D", "--lat N", "--lon E", "--sep", "read-year ",
                             "read-years ", "show ", "monthly-stat=FILE", "daily-sums=FILE", "monthly-sums=FILE", "Exit status",
                             "Example"})
        EXPECT_NE(r.out.find(part), std::string::npos) << part;
    EXPECT_EQ(Run({"show", "-h"}).out, r.out);
}

// Progress goes to its own stream, standard output gets only `show`.
TEST(CieProgressTest, ProgressLineGoesToTheProgressStreamOnly) {
    const std::filesystem::path data = test::FreshFolder("CieProgressTest_data");
    YearData().Dose(12, 1, 50, 0, "2.5").WriteTo(data, 1958);
    std::ostringstream out, err, progress;
    const int status = cli::RunCie({"--data", data.string(), "--to", "1959-12-31", "read-years", "show"}, out, err, &progress);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(err.str(), "");
    EXPECT_EQ(out.str().find('\r'), std::string::npos);
    EXPECT_NE(progress.str().find("\rcie: read-years 1958 100%"), std::string::npos) << progress.str();
    EXPECT_NE(progress.str().find("\rcie: read-years 1959   0%"), std::string::npos) << progress.str();
    EXPECT_EQ(progress.str().substr(progress.str().size() - 42), "\r" + std::string(40, ' ') + "\r");
}

}  // namespace
}  // namespace cie

namespace cie {
namespace {

TEST_F(CieCommandTest, SubcommandsTakeTheDataAndSeparatorOptions) {
    const Result grid = Run({"--data", "data", "--sep", ",", "grid-stats", "cells.csv", "--years", "1958-1958"});
    EXPECT_EQ(grid.status, 0) << grid.err;
    EXPECT_EQ(grid.out, "");
    std::vector<std::string> lines;
    std::istringstream text(ReadBytes(work_ / "cells.csv"));
    for (std::string line; std::getline(text, line);) lines.push_back(line.substr(0, line.size() - 1));  // CR LF
    ASSERT_EQ(lines.size(), 1u + 50 * 61 * 13);
    EXPECT_EQ(lines.at(0), "LAT,LON,MONTH,AVG MONT. SUM,AVG DAILY SUM,MIN DAILY SUM,MAX DAILY SUM");
    const Result netcdf = Run({"--data=data", "to-netcdf", "uv.nc", "--years=1958-1958"});
    EXPECT_EQ(netcdf.status, 0) << netcdf.err;
    EXPECT_TRUE(std::filesystem::is_regular_file(work_ / "uv.nc"));
}

TEST_F(CieCommandTest, SubcommandCommandLines) {
    struct Case {
        const char* rule;
        std::vector<std::string> args;
        int status;
        std::string outStart, err;
    };
    const Case cases[] = {
        {"help of a subcommand", {"grid-stats", "--help"}, 0, "usage: cie [--data DIR] [--sep S] grid-stats OUT.nc|OUT.csv", ""},
        {"a cell makes no sense for the whole grid", {"--lat", "45", "grid-stats", "x.csv"}, 2, "",
         std::string("cie: grid-stats takes no --lat: it covers the whole grid\n") + kTryHelp},
        {"separator checked as for the steps", {"--sep", ":", "grid-stats", "x.csv"}, 2, "",
         std::string("cie: --sep wants ';' or ',', got ':'\n") + kTryHelp},
        {"no output file", {"to-netcdf"}, 2, "", std::string("cie to-netcdf: name the output file\n") + kTryHelp},
        {"years not a span", {"grid-stats", "x.csv", "--years", "many"}, 2, "",
         "cie grid-stats: --years takes Y1-Y2, such as 1958-2002, not 'many'\n"},
        {"neither .nc nor .csv", {"grid-stats", "x.txt"}, 1, "", ""},
    };
    for (const auto& c : cases) {
        const Result r = Run(c.args);
        EXPECT_EQ(r.status, c.status) << c.rule << ": " << r.err;
        EXPECT_EQ(r.out.rfind(c.outStart, 0), 0u) << c.rule << ": " << r.out;
        if (!c.err.empty()) {
            EXPECT_EQ(r.err, c.err) << c.rule;
        }
    }
}

}  // namespace
}  // namespace cie
