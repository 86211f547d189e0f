// SPDX-License-Identifier: GPL-3.0-or-later
// The `cie` program as a user runs it: arguments in, standard output, error
// text, files and exit status out.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cctype>
#include <csignal>
#include <cstdlib>
#include <map>
#include <sstream>

#include "cli/run.h"
#include "climate/netcdf_reader.h"
#include "io/temp_file_name.h"
#include "support/files.h"
#include "support/year_data.h"

namespace cie {
namespace {

using test::Cell22;
using test::ReadBytes;
using test::YearData;

struct Result {
    // -1 also stands for a run that did not exit by itself, see Run.
    int Status = -1;
    std::string Out, Err;
};

// Makes one shell word of any text. A single quote cannot be escaped inside single quotes, so it
// closes them, adds an escaped quote and opens them again: it's becomes 'it'\''s'. Without this
// the shell would split a title at its blanks and expand the $7 in $7A6.
std::string Quoted(const std::string& text) {
    std::string quoted = "'";
    for (const char ch : text) quoted += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
    return quoted + "'";
}

// Output is compared byte for byte, so the uneven blanks here and in the labels below are part of
// the expected text.
const std::string kHeadings = "MONTH\\CIE [kJ/m2] \t AVG MONT. SUM\t AVG DAILY SUM\t MIN DAILY SUM\t MAX DAILY SUM\n";
const char* const kRowLabels[] = {"               I",  "               II", "               III", "               IV",
                                  "               V",  "              VI",  "              VII",  "              VIII",
                                  "               IX", "               X",  "              XI",   "              XII",
                                  "            YEAR"};

// What `show` prints right after start: headings, empty value cells.
std::string ShowAtStart() {
    std::string text = "Monthly statistic:\n" + kHeadings;
    // Four tabs for four empty cells: before a read the table has no figures at all, unlike the
    // zeros of a read that found no dose.
    for (const char* label : kRowLabels) text += std::string(label) + "\t\t\t\t\n";
    return text + "0\n";
}

// What `show` prints after a read: the rows given, every other row without data.
std::string ShowAfterRead(const std::string& label6, const std::map<int, std::vector<std::string>>& rows,
                          const std::string& day) {
    std::string text = label6 + "\n" + kHeadings;
    // Rows 1 to 12 are the months and 13 is the year; the labels count from 0, hence row - 1.
    for (int row = 1; row <= 13; ++row) {
        const auto found = rows.find(row);
        // A row without a dose shows 0 for both averages, 9999 as minimum and -9999 as maximum.
        const std::vector<std::string> values =
            found != rows.end() ? found->second
                                : std::vector<std::string>{"0.00000", "0.00000", "9999.00000", "-9999.00000"};
        text += kRowLabels[row - 1];
        for (const auto& v : values) text += "\t" + Cell22(v);
        text += "\n";
    }
    return text + day + "\n";
}

// The two January doses 2.5 and 1.5 give the sum 4, the mean 2 and the extremes; the year has no
// others, so its row is the same. The last line is the dose of 1 January. This constant is built
// from kHeadings and kRowLabels during start-up and must stay below them, as a file's globals are
// initialised in the order they are defined.
const std::string kOneYear1958 = ShowAfterRead(
    "Monthly statistic     Year: 1958  Geographic coordinates: 50 N 0 E",
    {{1, {"4.00000", "2.00000", "1.50000", "2.50000"}}, {13, {"4.00000", "2.00000", "1.50000", "2.50000"}}}, "2.50000");

class CieCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        const std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        work_ = test::FreshFolder(name + "_work");
        // The captured output has a folder of its own, so tests that list the work folder see only
        // what the program left there.
        io_ = test::FreshFolder(name + "_io");
        // Runs without --data read the folder data below the current one, so the tests need no
        // option to find these years.
        std::filesystem::create_directory(work_ / "data");
        YearData().Dose(1, 1, 50, 0, "2.5").Dose(1, 2, 50, 0, "1.5").WriteTo(work_ / "data", 1958);
        // No file is written for 1959. Several tests depend on this gap inside the span 1958 to
        // 1960.
        YearData()
            .Dose(3, 7, 50, 0, "12.3456")
            .Dose(3, 8, 50, 0, "5.1")
            .Dose(3, 7, 48, 16, "7.25")
            .WriteTo(work_ / "data", 1960);
    }
    // Runs the built program in the work folder; `shellPrefix` goes before it.
    Result Run(const std::vector<std::string>& args, const std::string& shellPrefix = "") {
        // The prefix is left unquoted so that the shell acts on it: it can set a variable, a limit
        // or another folder for this one run. It has to end in a blank, because the program's name
        // follows directly.
        std::string command = "cd " + Quoted(work_.string()) + " && " + shellPrefix + Quoted(CIE_PROGRAM);
        for (const auto& arg : args) command += " " + Quoted(arg);
        // The shell has changed its folder by the time it opens these files, so their paths have
        // to be absolute.
        command += " >" + Quoted((io_ / "out").string()) + " 2>" + Quoted((io_ / "err").string());
        const int raw = std::system(command.c_str());
        Result result;
        // system returns a wait status, not an exit code. Only a normal exit has a code to take
        // out; otherwise -1 makes the comparison with an expected status fail.
        result.Status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        result.Out = ReadBytes(io_ / "out");
        result.Err = ReadBytes(io_ / "err");
        return result;
    }
    std::filesystem::path work_;
    std::filesystem::path io_;
};

constexpr const char* kTryHelp = "Try 'cie --help' for more information.\n";

TEST_F(CieCommandTest, StepsPrintWhatTheWindowWouldShow) {
    struct Case {
        const char* Rule;
        std::vector<std::string> Args;
        std::string Out;
    };
    // Reading 1958 to 1960 takes whole years: January 1958 counts although the start is 7 March.
    // March is 12.3456 + 5.1 = 17.4456, with a daily mean of 8.7228. The year row divides 4 +
    // 17.4456 by all three years, the missing one too, which gives 7.14853, while the daily mean
    // divides by the four days with a dose, which gives 5.3614. January stays at 4, averaged over
    // the one year that has it.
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
         ShowAfterRead(
             "Monthly statistic     Year: 1960  Geographic coordinates: 48 N 16 E",
             {{3, {"7.25000", "7.25000", "7.25000", "7.25000"}}, {13, {"7.25000", "7.25000", "7.25000", "7.25000"}}},
             "7.25000")},
        {"negative longitude",
         {"--lon=-5", "read-year", "show"},
         ShowAfterRead("Monthly statistic     Year: 1958  Geographic coordinates: 50 N -5 E", {}, "0.00000")},
    };
    for (const auto& c : cases) {
        // Each case is a new process, so no state of an earlier read carries over to the next.
        const Result r = Run(c.Args);
        EXPECT_EQ(r.Status, 0) << c.Rule;
        EXPECT_EQ(r.Out, c.Out) << c.Rule;
        EXPECT_EQ(r.Err, "") << c.Rule;
    }
}

TEST_F(CieCommandTest, WrongCommandLineIsRefusedWithStatus2) {
    struct Case {
        const char* Rule;
        std::vector<std::string> Args;
        const char* Message;
    };
    // The value 5O ends in the letter O, so it tests that trailing text after a digit is refused.
    // Dates are checked here only field by field; whether the day exists in its month is found out
    // by the step that needs it.
    const Case cases[] = {
        {"no step", {}, "cie: no step given\n"},
        {"latitude out of range", {"--lat", "99", "show"}, "cie: --lat 99: latitude 99 is outside 31..80\n"},
        {"longitude out of range", {"--lon", "-26", "show"}, "cie: --lon -26: longitude -26 is outside -25..35\n"},
        {"latitude not a number",
         {"--lat", "5O", "show"},
         "cie: --lat wants whole degrees north, such as 48, got '5O'\n"},
        {"latitude with decimals",
         {"--lat", "48.0", "show"},
         "cie: --lat wants whole degrees north, such as 48, got '48.0'\n"},
        {"longitude with decimals",
         {"--lon", "-5.5", "show"},
         "cie: --lon wants whole degrees east, west negative, such as -5, got '-5.5'\n"},
        {"month out of range", {"--from", "1958-13-1", "show"}, "cie: --from 1958-13-1: month 13 is outside 1..12\n"},
        {"day out of range", {"--to", "2002-12-32", "show"}, "cie: --to 2002-12-32: day 32 is outside 1..31\n"},
        {"year out of range",
         {"--from", "1957-1-1", "show"},
         "cie: --from 1957-1-1: year 1957 is outside 1958..2002\n"},
        {"date not Y-M-D", {"--from", "1958-1", "show"}, "cie: --from wants Y-M-D, got '1958-1'\n"},
        {"separator", {"--sep", "tab", "show"}, "cie: --sep wants ';' or ',', got 'tab'\n"},
        {"option without value", {"--data"}, "cie: --data wants a value\n"},
        {"option with an empty value", {"--data=", "read-year", "show"}, "cie: --data wants a value\n"},
        {"unknown option", {"--latitude", "50", "show"}, "cie: unknown option '--latitude'\n"},
        {"unknown step", {"read-all"}, "cie: unknown step 'read-all'\n"},
        {"export without FILE", {"daily-sums"}, "cie: step daily-sums wants daily-sums=FILE\n"},
        {"export with empty FILE", {"monthly-sums="}, "cie: step monthly-sums wants monthly-sums=FILE\n"},
        {"FILE for a step without one", {"show=out.txt"}, "cie: step show takes no FILE\n"},
        {"option after a step",
         {"read-year", "--lat", "40", "show"},
         "cie: option --lat after a step: options come before the steps\n"},
    };
    for (const auto& c : cases) {
        const Result r = Run(c.Args);
        EXPECT_EQ(r.Status, 2) << c.Rule;
        // Many cases end in show, which would print a table if steps ran before the whole command
        // line was checked.
        EXPECT_EQ(r.Out, "") << c.Rule;
        EXPECT_EQ(r.Err, std::string(c.Message) + kTryHelp) << c.Rule;
    }
}

TEST_F(CieCommandTest, ExportsWriteTheFileNamedByTheStep) {
    struct Case {
        const char* Rule;
        std::vector<std::string> Args;
        const char* File;
        std::string Bytes;
    };
    // The eleven months without a dose, built once by calling the lambda on the spot. The blanks
    // bring the month to four characters, whether it has one digit or two.
    const std::string monthlyStatRows = [] {
        std::string rows;
        for (int m = 2; m <= 12; ++m)
            rows += std::string(m < 10 ? "   " : "  ") + std::to_string(m) +
                    ",          0.00000,         0.00000,      9999.00000,     -9999.00000\r\n";
        return rows;
    }();
    // The degree sign is the single byte B0, not UTF-8, and lines end in CR LF. In the daily
    // export a day without a dose, 6 March, appears as 0. The rows of the monthly sums end with a
    // separator, the header does not. The last case uses a date that does not exist, but the
    // monthly statistic never needs it as a real day.
    const Case cases[] = {
        {"daily sums",
         {"--from", "1960-3-6", "--to", "1960-3-8", "daily-sums=daily.csv"},
         "daily.csv",
         "Daily sums 0\xB0 [E]50\xB0 [N] CIE dose [kJ/m2]\r\nRRRR;MM;DD; VALUE\r\n"
         "1960; 3; 6; 0.00000\r\n1960; 3; 7;12.34560\r\n1960; 3; 8; 5.10000\r\n"},
        {"monthly sums with ','",
         {"--from", "1960-2-1", "--to", "1960-3-31", "--sep", ",", "monthly-sums=sums.csv"},
         "sums.csv",
         "Monthly sums 0\xB0 [E]50\xB0 [N] CIE dose [kJ/m2]\r\nRRRR,MM, MONTHLY SUM, AVG DAILY SUM, MIN DAILY SUM, MAX "
         "DAILY SUM\r\n"
         "1960, 2,     0.00000,     0.00000,  9999.00000, -9999.00000,\r\n"
         "1960, 3,    17.44560,     8.72280,     5.10000,    12.34560,\r\n"},
        {"monthly statistic of the year read",
         {"--sep", ",", "read-year", "monthly-stat=stat.csv"},
         "stat.csv",
         "Monthly statistic 0\xB0 [E]50\xB0 [N] CIE dose [kJ/m2]\r\n"
         "  MONTH\\DOSE, AVG MONT. SUM, AVG DAILY SUM, MIN DAILY SUM, MAX DAILY SUM\r\n"
         "   1,          4.00000,         2.00000,         1.50000,         2.50000\r\n" +
             monthlyStatRows + "YEAR,          4.00000,         2.00000,         1.50000,         2.50000\r\n"},
        {"start 31 April is fine for the monthly statistic",
         {"--from", "1958-4-31", "monthly-stat=any.csv"},
         "any.csv",
         ""},
    };
    for (const auto& c : cases) {
        const Result r = Run(c.Args);
        EXPECT_EQ(r.Status, 0) << c.Rule;
        EXPECT_EQ(r.Out, "") << c.Rule;
        EXPECT_EQ(r.Err, "") << c.Rule;
        // A fatal check, since comparing the bytes of a file that is not there would only add a
        // second, less clear message.
        ASSERT_TRUE(std::filesystem::exists(work_ / c.File)) << c.Rule;
        // A case without expected bytes asks only that the file exists.
        if (!c.Bytes.empty()) {
            EXPECT_EQ(ReadBytes(work_ / c.File), c.Bytes) << c.Rule;
        }
    }
}

TEST_F(CieCommandTest, FailingStepEndsWithStatus1AndKeepsWhatWasDone) {
    struct Case {
        const char* Rule;
        std::vector<std::string> Args;
        std::string Out;
        const char* Err;
        std::vector<const char*> FilesAfter;
    };
    // 31 April passes the command line check, since 31 is a valid day number. So show and
    // monthly-stat run and keep their results, daily-sums fails when it has to encode the date,
    // and the second show is never reached. 1959 is no leap year, so 29 February fails in the same
    // way.
    const Case cases[] = {
        {"impossible start date",
         {"--from", "1958-4-31", "show", "monthly-stat=first.csv", "daily-sums=daily.csv", "show"},
         ShowAtStart(),
         "cie: Invalid argument to date encode.\n",
         {"first.csv"}},
        {"impossible end date",
         {"--to", "1959-2-29", "monthly-sums=m.csv"},
         "",
         "cie: Invalid argument to date encode.\n",
         {}},
        {"missing folder",
         {"read-year", "show", "monthly-stat=nowhere/stat.csv", "show"},
         kOneYear1958,
         "cie: Unable to write to nowhere/stat.csv: No such file or directory.\n",
         {}},
    };
    for (const auto& c : cases) {
        const Result r = Run(c.Args);
        EXPECT_EQ(r.Status, 1) << c.Rule;
        EXPECT_EQ(r.Out, c.Out) << c.Rule;
        EXPECT_EQ(r.Err, c.Err) << c.Rule;
        std::vector<std::string> files;
        // Temporary files would be listed here too. No case leaves more than one file, so the
        // unspecified order of the iterator does not matter.
        for (const auto& entry : std::filesystem::directory_iterator(work_))
            if (entry.path().filename() != "data") files.push_back(entry.path().filename().string());
        EXPECT_EQ(files, std::vector<std::string>(c.FilesAfter.begin(), c.FilesAfter.end())) << c.Rule;
        // Clears the folder for the next case, which would otherwise find this file in its own
        // list.
        for (const char* file : c.FilesAfter) std::filesystem::remove(work_ / file);
    }
}

TEST_F(CieCommandTest, CpuPathOfTheEnvironmentNarrowsTheReadsOrIsRefusedAtTheFirstRead) {
    // Every path gives the same figures; a path wider than the CPU runs its widest.
    for (const char* path : {"scalar", "avx2", "avx512", ""}) {
        // An assignment in front of the command sets the variable for that process alone, so the
        // test's own environment stays unchanged.
        const Result r = Run({"read-year", "show"}, std::string("CIE_CPU_PATH=") + path + " ");
        EXPECT_EQ(r.Status, 0) << path;
        EXPECT_EQ(r.Out, kOneYear1958) << path;
        EXPECT_EQ(r.Err, "") << path;
    }
    // An unknown name ends the first command that reads, whichever reads it
    // (the analyses read on threads of their own).
    const struct {
        std::vector<std::string> Args;
        std::string Out;
    } cases[] = {
        {{"show", "read-year", "show"}, ShowAtStart()},
        {{"read-years", "show"}, ""},
        {{"grid-stats", "-", "--years", "1958"}, ""},
        {{"--lat", "50", "--lon", "0", "trend", "show", "--years", "1958-1960"}, ""},
        {{"--region", "45..55,-5..5", "region-stats", "show", "--years", "1958"}, ""},
    };
    for (const auto& c : cases) {
        // The names are matched with their case: AVX2 is unknown although avx2 is valid. The
        // output of the first case shows that the check waits for the first read, since the show
        // before it still prints.
        const Result r = Run(c.Args, "CIE_CPU_PATH=AVX2 ");
        EXPECT_EQ(r.Status, 1) << c.Args[0];
        EXPECT_EQ(r.Out, c.Out) << c.Args[0];
        EXPECT_EQ(r.Err, "cie: CIE_CPU_PATH=AVX2: unknown CPU path; give scalar, avx2 or avx512.\n") << c.Args[0];
    }
}

TEST_F(CieCommandTest, FullDiskIsAFailureAndLeavesNoFile) {
    test::WriteBytes(work_ / "daily.csv", "earlier\r\n");
    // The limit counts blocks of 512 or 1024 bytes, depending on the shell, and the export has to
    // grow past it. Linux answers a write beyond the limit with SIGXFSZ, which ends a process by
    // default; the message below can appear only if the program lets the write fail with an error
    // instead. With exec the program takes the shell's place.
    const Result r = Run({"daily-sums=daily.csv"}, "ulimit -f 100; exec ");
    EXPECT_EQ(r.Status, 1);
    EXPECT_EQ(r.Err, "cie: Unable to write to daily.csv: File too large.\n");
    // The earlier export survives because the new one is not written over it directly but under a
    // temporary name first.
    EXPECT_EQ(ReadBytes(work_ / "daily.csv"), "earlier\r\n");
}

// A full year of doses at every cell, about 9 MB: long enough to read that
// an export of many such years can be caught while it runs.
std::string FullYearText(int year) {
    std::string doses;
    // The 61 values of a line are the same for each latitude, so they are joined only once. At 8
    // characters each they make 488 of about 500 per line, and 12 * 31 * 50 = 18600 lines make the
    // 9 MB.
    for (int lon = -25; lon <= 35; ++lon) doses += "  1.2345";
    std::string text;
    for (int month = 1; month <= 12; ++month)
        for (int day = 1; day <= 31; ++day)
            for (int lat = 31; lat <= 80; ++lat)
                text += std::to_string(year) + " " + std::to_string(month) + " " + std::to_string(day) + " " +
                        std::to_string(lat) + doses + "\r\n";
    return text;
}

// Starts `cie ARGS` in `folder` without a shell, its output thrown away.
pid_t StartCie(const std::filesystem::path& folder, const std::vector<std::string>& args) {
    // Without a shell in between, the returned number is that of cie itself, so a signal sent to
    // it does not stop at a shell. If the fork fails, -1 is returned and the caller has to check
    // for it.
    const pid_t child = ::fork();
    if (child == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        // The child leaves with _exit, not exit, so that it neither flushes buffers copied from
        // the test process nor runs its exit handlers. As in a shell, 126 and 127 tell a failed
        // preparation from a program that could not be started.
        if (null < 0 || ::chdir(folder.c_str()) != 0) ::_exit(126);
        ::dup2(null, STDOUT_FILENO);
        ::dup2(null, STDERR_FILENO);
        // execv takes pointers to non-const char but does not change the text. The pointers refer
        // into args, which lives until the process image is replaced.
        std::vector<char*> argv{const_cast<char*>(CIE_PROGRAM)};
        for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
        // execv finds the end of the list by this null pointer.
        argv.push_back(nullptr);
        ::execv(CIE_PROGRAM, argv.data());
        ::_exit(127);
    }
    return child;
}

// The hidden temporary files in `folder`.
std::vector<std::string> HiddenFiles(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().front() == '.') names.push_back(entry.path().filename().string());
    return names;
}

TEST_F(CieCommandTest, SignalDuringAnExportLeavesNoTemporaryFileAndTheNextExportRemovesOrphans) {
    namespace fs = std::filesystem;
    const fs::path data = work_ / "big";
    fs::create_directory(data);
    test::WriteBytes(data / "1958.txt", FullYearText(1958));
    // The links name their target relative to their own folder. 45 years of 9 MB give the export
    // some 400 MB to read, long enough to be interrupted, while the disk holds the text once.
    for (int year = 1959; year <= 2002; ++year) fs::create_symlink("1958.txt", data / (std::to_string(year) + ".txt"));
    const std::vector<std::string> args{
        "--data", "big", "--from", "1958-1-1", "--to", "2002-12-31", "daily-sums=daily.csv"};
    // These three signals can be handled by a process. SIGKILL cannot, so its leftovers are tested
    // separately below.
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        // Written anew for each signal, as proof that an interrupted export leaves the older file
        // alone.
        test::WriteBytes(work_ / "daily.csv", "earlier\r\n");
        const pid_t cie = StartCie(work_, args);
        ASSERT_GT(cie, 0);
        // Caught once its temporary file is there, while it reads the years.
        int status = 0;
        // Remembers that waitpid has already collected the child. Its number may then belong to
        // another process, so it must not be signalled or waited for again.
        bool ended = false;
        // Looks every half millisecond, for at least ten seconds in all, and stops as soon as a
        // hidden file appears or the child ends.
        for (int wait = 0; wait < 20000 && HiddenFiles(work_).empty() && !ended; ++wait) {
            // With WNOHANG the call returns 0 at once while the child still runs, and its number
            // once it has ended.
            ended = ::waitpid(cie, &status, WNOHANG) == cie;
            ::usleep(500);
        }
        ASSERT_FALSE(ended) << "cie ended before it could be caught: status " << status;
        ASSERT_EQ(::kill(cie, signal), 0);
        // The folder may be looked at only after the child has ended; before that its clean-up
        // could still be under way.
        ASSERT_EQ(::waitpid(cie, &status, 0), cie);
        // The program has to end by the signal itself, not by an exit status of its own, so that a
        // calling shell or script can see that it was interrupted.
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << "signal " << signal << ": status " << status;
        EXPECT_EQ(HiddenFiles(work_), std::vector<std::string>{}) << "signal " << signal;
        EXPECT_EQ(ReadBytes(work_ / "daily.csv"), "earlier\r\n") << "signal " << signal;
    }
    // What a process killed without a chance to clean up (SIGKILL) leaves.
    const pid_t gone = ::fork();
    // The child ends at once and is then waited for. Until that wait it would remain as a zombie
    // and its number would still count as in use, so the order matters for getting the number of a
    // process that is gone.
    if (gone == 0) ::_exit(0);
    ::waitpid(gone, nullptr, 0);
    // The name carries the tag of this host and the number of the ended process, as if that
    // process had been writing daily.csv here.
    const std::string orphan = TempFileName("daily.csv", ThisHostTag(), gone, 0, 255);
    test::WriteBytes(work_ / orphan, "left behind");
    // The export has another target than the orphan, which shows that the clean-up covers the
    // folder and not just the file being written.
    EXPECT_EQ(Run({"--from", "1958-1-1", "--to", "1958-1-2", "daily-sums=other.csv"}).Status, 0);
    EXPECT_EQ(HiddenFiles(work_), std::vector<std::string>{}) << orphan << " removed";
}

TEST_F(CieCommandTest, MissingDataFolderIsWarnedAboutOnStandardError) {
    // A missing folder is only a warning for the steps: the year reads as empty and the status
    // stays 0. The whole-grid subcommands treat it as an error.
    const Result r = Run({"--data", "elsewhere", "read-year", "show"});
    EXPECT_EQ(r.Status, 0);
    EXPECT_EQ(r.Out,
              ShowAfterRead("Monthly statistic     Year: 1958  Geographic coordinates: 50 N 0 E", {}, "0.00000"));
    EXPECT_EQ(r.Err, "cie: warning: no data folder elsewhere; every year reads as empty (see --data)\n");
}

TEST_F(CieCommandTest, StartFolderThatNoLongerExistsIsSaidAndNoYearIsRead) {
    // The shell enters a new folder and removes it from inside, so the program starts in a current
    // folder that has no path any more. The relative data folder cannot be resolved from there.
    const Result r = Run({"read-year", "show"}, "mkdir gone && cd gone && rmdir ../gone && exec ");
    EXPECT_EQ(r.Status, 0);
    EXPECT_EQ(r.Out,
              ShowAfterRead("Monthly statistic     Year: 1958  Geographic coordinates: 50 N 0 E", {}, "0.00000"));
    EXPECT_EQ(r.Err, "cie: warning: The start folder no longer exists; every year reads as empty (see --data)\n");
}

TEST_F(CieCommandTest, HelpDocumentsOptionsStepsStatusesAndAnExample) {
    const Result r = Run({"--help"});
    EXPECT_EQ(r.Status, 0);
    EXPECT_EQ(r.Err, "");
    // rfind with position 0 can match only at the very start, so this is a test for a prefix that
    // does not search the whole text.
    EXPECT_EQ(r.Out.rfind("Usage: cie [OPTION]... STEP...\n", 0), 0u);
    // The blank after read-year keeps it from being found inside read-years, so both steps need
    // their own entry.
    for (const char* part :
         {"--data DIR", "--from Y-M-D", "--to Y-M-D", "--lat N", "--lon E", "--sep", "read-year ", "read-years ",
          "show ", "monthly-stat=FILE", "daily-sums=FILE", "monthly-sums=FILE", "Exit status", "Examples:"})
        EXPECT_NE(r.Out.find(part), std::string::npos) << part;
    // -h after a step gives the help alone: the show before it must not add its table.
    EXPECT_EQ(Run({"show", "-h"}).Out, r.Out);
    std::istringstream lines(r.Out + Run({"grid-stats", "--help"}).Out + Run({"to-netcdf", "-h"}).Out);
    // Help has to fit a terminal of 80 columns; the texts of two subcommands are held to the same
    // width.
    for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 80u) << line;
}

TEST_F(CieCommandTest, VersionIsTheProjectsAndEndsTheRun) {
    struct Case {
        const char* Rule;
        std::vector<std::string> Args;
    };
    const Case cases[] = {
        {"alone", {"--version"}},
        {"before steps, which do not run", {"--version", "read-year", "monthly-stat=never.csv"}},
        {"after options", {"--lat", "48", "--version"}},
    };
    for (const auto& c : cases) {
        const Result r = Run(c.Args);
        EXPECT_EQ(r.Status, 0) << c.Rule;
        EXPECT_EQ(r.Out, "cie 1.0\n") << c.Rule;
        EXPECT_EQ(r.Err, "") << c.Rule;
    }
    // The step after --version names this file, so its absence shows that no step ran.
    EXPECT_FALSE(std::filesystem::exists(work_ / "never.csv"));
}

// Progress goes to its own stream, standard output gets only `show`.
TEST(CieProgressTest, ProgressLineGoesToTheProgressStreamOnly) {
    // This test calls RunCie in its own process, because the progress stream can be handed over
    // separately there and read back.
    const std::filesystem::path data = test::FreshFolder("CieProgressTest_data");
    YearData().Dose(12, 1, 50, 0, "2.5").WriteTo(data, 1958);
    std::ostringstream out, err, progress;
    const int status =
        cli::RunCie({"--data", data.string(), "--to", "1959-12-31", "read-years", "show"}, out, err, &progress);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(err.str(), "");
    // The progress line is redrawn with carriage returns, so a single one in standard output would
    // betray it.
    EXPECT_EQ(out.str().find('\r'), std::string::npos);
    // 1958 is read to its end and reaches 100 %; 1959 has no file and is shown at 0 %.
    EXPECT_NE(progress.str().find("\rcie: read-years 1958 100%"), std::string::npos) << progress.str();
    EXPECT_NE(progress.str().find("\rcie: read-years 1959   0%"), std::string::npos) << progress.str();
    // At the end the line is wiped: back to its start, 40 blanks over the text, and back again, 42
    // characters in all.
    EXPECT_EQ(progress.str().substr(progress.str().size() - 42), "\r" + std::string(40, ' ') + "\r");
}

}  // namespace
}  // namespace cie

namespace cie {
namespace {

TEST_F(CieCommandTest, SubcommandsTakeTheDataAndSeparatorOptions) {
    // The separator and data folder stand before the subcommand and the years after it; both
    // places must reach the same run.
    const Result grid = Run({"--data", "data", "--sep", ",", "grid-stats", "cells.csv", "--years", "1958-1958"});
    EXPECT_EQ(grid.Status, 0) << grid.Err;
    EXPECT_EQ(grid.Out, "");
    std::vector<std::string> lines;
    std::istringstream text(ReadBytes(work_ / "cells.csv"));
    for (std::string line; std::getline(text, line);) lines.push_back(line);
    // 50 latitudes, 61 longitudes and 13 rows for each cell make 39650 rows. Cells without a dose
    // are among them.
    ASSERT_EQ(lines.size(), 2u + 50 * 61 * 13) << "a comment, the header, the rows";
    EXPECT_EQ(lines.at(1), "lat,lon,month,avg_monthly_sum,avg_daily_sum,min_daily_sum,max_daily_sum");
    const Result netcdf = Run({"--data=data", "to-netcdf", "uv.nc", "--years=1958-1958"});
    EXPECT_EQ(netcdf.Status, 0) << netcdf.Err;
    EXPECT_TRUE(std::filesystem::is_regular_file(work_ / "uv.nc"));
}

TEST_F(CieCommandTest, AStepsExportPrintsWithShowAsWithDash) {
    const Result dash = Run({"read-year", "monthly-stat=-"});
    EXPECT_EQ(dash.Status, 0) << dash.Err;
    EXPECT_TRUE(dash.Out.starts_with("Monthly statistic")) << dash.Out;
    // As a target, show means standard output just like a dash, so no file of that name may
    // appear, which the next check confirms.
    EXPECT_EQ(Run({"read-year", "monthly-stat=show"}).Out, dash.Out);
    EXPECT_FALSE(std::filesystem::exists(work_ / "show"));
}

TEST_F(CieCommandTest, SubcommandCommandLines) {
    struct Case {
        const char* Rule;
        std::vector<std::string> Args;
        int Status;
        // Only the beginning of the output is given, so the long help text does not have to be
        // repeated here.
        std::string OutStart, Err;
    };
    // A wrong option is answered with the options that the subcommand does take. Position matters
    // as well: a subcommand replaces the steps and cannot follow one.
    const Case cases[] = {
        {"help of a subcommand",
         {"grid-stats", "--help"},
         0,
         "Usage: cie grid-stats OUT.csv|OUT.nc|-|show [--sep=S] [--years=Y1-Y2]",
         ""},
        {"a cell makes no sense for the whole grid",
         {"--lat", "45", "grid-stats", "x.csv"},
         2,
         "",
         std::string("cie: --lat has no effect on grid-stats, which takes --data, --var, --sep, --years\n") + kTryHelp},
        {"separator checked as for the steps",
         {"--sep", ":", "grid-stats", "x.csv"},
         2,
         "",
         std::string("cie: --sep wants ';' or ',', got ':'\n") + kTryHelp},
        {"no output file", {"to-netcdf"}, 2, "", std::string("cie: to-netcdf: name the output file\n") + kTryHelp},
        {"years not a span",
         {"grid-stats", "x.csv", "--years", "many"},
         2,
         "",
         std::string("cie: --years wants a year of 1958..2002, got 'many'\n") + kTryHelp},
        {"a second output file",
         {"grid-stats", "x.csv", "y.csv"},
         2,
         "",
         std::string("cie: grid-stats: unexpected argument 'y.csv'\n") + kTryHelp},
        {"an option of the steps after the subcommand",
         {"grid-stats", "x.csv", "--from", "1958-1-1"},
         2,
         "",
         std::string("cie: --from has no effect on grid-stats, which takes --data, --var, --sep, --years\n") +
             kTryHelp},
        {"a subcommand after a step",
         {"read-year", "grid-stats", "x.csv"},
         2,
         "",
         std::string("cie: grid-stats after a step: a subcommand comes instead of the steps\n") + kTryHelp},
        {"neither .nc nor .csv",
         {"grid-stats", "x.txt"},
         2,
         "",
         std::string("cie: grid-stats writes OUT.csv, OUT.nc, or CSV to standard output with - or show; 'x.txt' is "
                     "none of these\n") +
             kTryHelp},
        {"NetCDF to standard output",
         {"to-netcdf", "-"},
         2,
         "",
         std::string("cie: to-netcdf writes OUT.nc only (a NetCDF file cannot go to standard output); '-' is none "
                     "of these\n") +
             kTryHelp},
    };
    for (const auto& c : cases) {
        const Result r = Run(c.Args);
        EXPECT_EQ(r.Status, c.Status) << c.Rule << ": " << r.Err;
        // An empty OutStart matches at position 0 of any text, so for the refused cases this line
        // checks nothing.
        EXPECT_EQ(r.Out.rfind(c.OutStart, 0), 0u) << c.Rule << ": " << r.Out;
        // A case without an error text leaves the messages unchecked.
        if (!c.Err.empty()) {
            EXPECT_EQ(r.Err, c.Err) << c.Rule;
        }
    }
}

}  // namespace
}  // namespace cie

namespace cie {
namespace {

// Every command that takes a span of years, through the one check: years
// are decimal 1958..2002; the steps take a backward span as the window
// does, the whole-grid subcommands refuse it.
TEST_F(CieCommandTest, SpansOfYearsAreCheckedAlikeForEveryCommand) {
    struct Case {
        const char* Rule;
        std::vector<std::string> Args;
        int Status;
        std::string Err;  // exact; for status 0 only its start
    };
    const std::string yearOf = "cie: --years wants a year of 1958..2002, got ";
    // $7A6 and 0x7A6 are both 1958 in hexadecimal, a year within the range, so these cases fail
    // for the notation alone. With the trailing dash in 1960- the second year is empty and is
    // refused as such, not taken as the same year or the end of the data.
    const Case cases[] = {
        {"read-years forwards", {"--from", "1958-1-1", "--to", "1960-12-31", "read-years"}, 0, ""},
        {"read-years backwards reads nothing", {"--from", "1960-1-1", "--to", "1958-12-31", "read-years"}, 0, ""},
        {"daily-sums backwards", {"--from", "1960-1-1", "--to", "1958-12-31", "daily-sums=d.csv"}, 0, ""},
        {"monthly-sums backwards", {"--from", "1960-1-1", "--to", "1958-12-31", "monthly-sums=m.csv"}, 0, ""},
        {"to-netcdf forwards", {"to-netcdf", "uv.nc", "--years", "1958-1960"}, 0, "cie: no year file ./data/1959.txt"},
        {"grid-stats one year", {"grid-stats", "g.csv", "--years", "1960"}, 0, ""},
        {"grid-stats the whole data span", {"grid-stats", "g.csv", "--years=1958-2002"}, 0, "cie: no year file"},
        {"to-netcdf backwards",
         {"to-netcdf", "uv.nc", "--years", "1962-1958"},
         2,
         "cie: --years 1962-1958: the years run backwards, give the first year first\n"},
        {"grid-stats backwards",
         {"grid-stats", "g.csv", "--years", "1962-1958"},
         2,
         "cie: --years 1962-1958: the years run backwards, give the first year first\n"},
        {"no hex in --years", {"grid-stats", "g.csv", "--years", "$7A6-0x7A6"}, 2, yearOf + "'$7A6'\n"},
        {"no 0x in --years", {"to-netcdf", "uv.nc", "--years", "1958-0x7A6"}, 2, yearOf + "'0x7A6'\n"},
        {"no sign in --years", {"to-netcdf", "uv.nc", "--years", "+1960"}, 2, yearOf + "'+1960'\n"},
        {"no blank in --years", {"to-netcdf", "uv.nc", "--years", " 1960"}, 2, yearOf + "' 1960'\n"},
        {"second year missing", {"grid-stats", "g.csv", "--years", "1960-"}, 2, yearOf + "''\n"},
        {"first year before the data",
         {"to-netcdf", "uv.nc", "--years", "1957-1960"},
         2,
         "cie: --years 1957-1960: year 1957 is outside 1958..2002\n"},
        {"last year after the data",
         {"grid-stats", "g.csv", "--years", "1958-2003"},
         2,
         "cie: --years 1958-2003: year 2003 is outside 1958..2002\n"},
        {"no hex in a date", {"--from", "$7A6-1-1", "read-years"}, 2, "cie: --from wants Y-M-D, got '$7A6-1-1'\n"},
        {"end year after the data",
         {"--to", "2003-1-1", "monthly-sums=m.csv"},
         2,
         "cie: --to 2003-1-1: year 2003 is outside 1958..2002\n"},
    };
    for (const auto& c : cases) {
        const Result r = Run(c.Args);
        EXPECT_EQ(r.Status, c.Status) << c.Rule << ": " << r.Err;
        if (c.Status == 0) {
            // Successful runs may add notices, one for each missing year of a span, so only the
            // beginning is compared. For 1958-2002 that would be a long list.
            EXPECT_EQ(r.Err.rfind(c.Err, 0), 0u) << c.Rule << ": " << r.Err;
        } else {
            // The hint to --help is added here once, as it follows each refused command line.
            EXPECT_EQ(r.Err, c.Err + kTryHelp) << c.Rule;
        }
    }
}

TEST_F(CieCommandTest, DoubleDashEndsTheOptionsAndDashIsStandardOutput) {
    const std::string dailyBytes =
        "Daily sums 0\xB0 [E]50\xB0 [N] CIE dose [kJ/m2]\r\nRRRR;MM;DD; VALUE\r\n1960; 3; 7;12.34560\r\n";
    struct Case {
        const char* Rule;
        std::vector<std::string> Args;
        int Status;
        std::string Out, Err;
    };
    // After -- the word --lat is no longer an option and so is looked up as a step. The last case
    // fixes the order on standard output: table, export, table, which breaks if one of them is
    // held back in a buffer of its own.
    const Case cases[] = {
        {"-- before the steps", {"--", "show"}, 0, ShowAtStart(), ""},
        {"after -- an option is a step",
         {"--", "--lat", "40"},
         2,
         "",
         std::string("cie: unknown step '--lat'\n") + kTryHelp},
        {"an export to standard output", {"--from", "1960-3-7", "--to", "1960-3-7", "daily-sums=-"}, 0, dailyBytes, ""},
        {"show and an export share standard output, in order",
         {"--from", "1960-3-7", "--to", "1960-3-7", "show", "daily-sums=-", "show"},
         0,
         ShowAtStart() + dailyBytes + ShowAtStart(),
         ""},
    };
    for (const auto& c : cases) {
        const Result r = Run(c.Args);
        EXPECT_EQ(r.Status, c.Status) << c.Rule << ": " << r.Err;
        EXPECT_EQ(r.Out, c.Out) << c.Rule;
        EXPECT_EQ(r.Err, c.Err) << c.Rule;
    }
    // The dash must not be taken as a file name as well as for standard output.
    EXPECT_FALSE(std::filesystem::exists(work_ / "-")) << "no file named -";

    const Result grid = Run({"--sep", ",", "grid-stats", "-", "--years", "1958"});
    EXPECT_EQ(grid.Status, 0) << grid.Err;
    EXPECT_NE(grid.Out.find("\nlat,lon,month,avg_monthly_sum,avg_daily_sum,min_daily_sum,max_daily_sum\n"),
              std::string::npos);
    EXPECT_NE(grid.Out.find("\n50,0,1,4.00000,2.00000,1.50000,2.50000\n"), std::string::npos);
    // The subcommand leaves the figures of a month without a dose empty, where the table of the
    // steps shows 0 and 9999.
    EXPECT_NE(grid.Out.find("\n50,0,2,,,,\n"), std::string::npos) << "no dose: empty figures";
    // All words after -- are plain arguments, so --years becomes a second, unexpected one. The run
    // below puts --years in front and thereby gets a file whose name begins with a dash.
    const Result dashFile = Run({"grid-stats", "--", "-x.csv", "--years", "1958"});
    EXPECT_EQ(dashFile.Status, 2) << "after -- --years is no option";
    const Result named = Run({"grid-stats", "--years", "1958", "--", "-x.csv"});
    EXPECT_EQ(named.Status, 0) << named.Err;
    EXPECT_TRUE(std::filesystem::is_regular_file(work_ / "-x.csv"));
}

TEST_F(CieCommandTest, BatchRunWithoutAnyYearFileIsAnError) {
    struct Case {
        const char* Rule;
        std::vector<std::string> Args;
        int Status;
        std::string Err;
    };
    // A span without any year file fails with status 1, while a gap within a span gives a notice
    // and status 0. The notice says what the gap means for the output: fill values in the NetCDF
    // grid, no dose added in statistics. compare checks both periods before it stops, so two empty
    // periods give two lines.
    const Case cases[] = {
        {"no data folder",
         {"--data", "nodata", "to-netcdf", "uv.nc"},
         1,
         "cie: no year file in nodata for 1958-2002.\n"},
        {"no year of the span",
         {"grid-stats", "g.nc", "--years", "1970-1975"},
         1,
         "cie: no year file in ./data for 1970-1975.\n"},
        {"no year of a one-year span",
         {"grid-stats", "g.csv", "--years", "1959"},
         1,
         "cie: no year file in ./data for 1959.\n"},
        // Without --years the span is that of the files present, 1958..1960.
        {"the span of the files",
         {"to-netcdf", "uv.nc"},
         0,
         "cie: no year file ./data/1959.txt: written as fill values\n"},
        {"a missing year inside the span",
         {"grid-stats", "g.csv", "--years", "1958-1959"},
         0,
         "cie: no year file ./data/1959.txt: the year adds no dose\n"},
        {"compare, no year file in either period",
         {"compare", "1970-1971", "1980-1981", "c.csv"},
         1,
         "cie: no year file in ./data for 1970-1971.\ncie: no year file in ./data for 1980-1981.\n"},
        {"compare, none in one period",
         {"compare", "1958-1960", "1970", "c.nc"},
         1,
         "cie: no year file in ./data for 1970.\n"},
        {"compare, a file in each period",
         {"compare", "1958", "1959-1960", "ok.csv"},
         0,
         "cie: no year file ./data/1959.txt: the year adds no dose\n"},
    };
    for (const auto& c : cases) {
        const Result r = Run(c.Args);
        EXPECT_EQ(r.Status, c.Status) << c.Rule;
        EXPECT_EQ(r.Out, "") << c.Rule;
        EXPECT_EQ(r.Err, c.Err) << c.Rule;
    }
    // Only files of failed runs are listed. g.csv and uv.nc are missing from the list because
    // other cases of the table write them successfully.
    for (const char* name : {"g.nc", "c.csv", "c.nc"})
        EXPECT_FALSE(std::filesystem::exists(work_ / name)) << name << ": nothing written for a failed run";
    EXPECT_TRUE(std::filesystem::exists(work_ / "ok.csv"));
}

TEST_F(CieCommandTest, NetcdfHistoryNamesTimeCommandAndVersion) {
    // The title has a blank and a comma, so the history must quote it to remain a command line
    // that can be typed again.
    const Result r = Run({"--data=data", "to-netcdf", "uv.nc", "--years=1958", "--title", "UV, my run"});
    ASSERT_EQ(r.Status, 0) << r.Err;
    test::NcReader nc((work_ / "uv.nc").string());
    ASSERT_TRUE(nc.IsOpen());
    const std::string history = nc.Text(nullptr, "history");
    // A UTC time in ISO 8601 ("9" for a digit), then the command line as typed and the version.
    const std::string stamp = "9999-99-99T99:99:99Z";
    // The loop reads as many characters as the pattern has, and the substr below starts there, so
    // a shorter text has to stop the test first.
    ASSERT_GT(history.size(), stamp.size()) << history;
    for (std::size_t i = 0; i < stamp.size(); ++i)
        EXPECT_TRUE(stamp[i] == '9' ? std::isdigit(static_cast<unsigned char>(history[i])) != 0
                                    : history[i] == stamp[i])
            << history;
    EXPECT_EQ(history.substr(stamp.size()),
              " cie --data=data to-netcdf uv.nc --years=1958 --title 'UV, my run' (cie 1.0)");
    EXPECT_EQ(nc.Text(nullptr, "title"), "UV, my run");
    EXPECT_EQ(nc.Text(nullptr, "institution"), "<none>");
}

// The whole-grid subcommands draw the steps' progress line, and a notice
// starts on a line of its own.
TEST(CieProgressTest, SubcommandProgressLineMakesWayForNotices) {
    const std::filesystem::path data = test::FreshFolder("CieProgressTest_grid");
    YearData().Dose(12, 1, 50, 0, "2.5").WriteTo(data, 1958);
    const std::string out = (data / "g.csv").string();
    // One stream serves as both error text and progress, as on a terminal, so the test sees the
    // order in which the two are mixed.
    std::ostringstream stdoutText, terminal;
    const int status = cli::RunCie({"--data", data.string(), "grid-stats", out, "--years", "1958-1959"}, stdoutText,
                                   terminal, &terminal);
    EXPECT_EQ(status, 0);
    const std::string wipe = "\r" + std::string(40, ' ') + "\r";
    // The sequence is: progress for 1958, wiped before the notice about 1959 so that the notice
    // starts on an empty line, then progress again at 50 %, one of two years done, and a last wipe
    // at the end.
    EXPECT_EQ(terminal.str(), "\rcie: grid-stats 1958   0%" + wipe + "cie: no year file " + data.string() +
                                  "/1959.txt: the year adds no dose\n\rcie: grid-stats 1959  50%" + wipe);
}

}  // namespace
}  // namespace cie
