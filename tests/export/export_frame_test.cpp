// SPDX-License-Identifier: GPL-3.0-or-later
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>

#include "export_fixture.h"
#include "support/child_process.h"
#include "support/comma_locale.h"
#include "support/unprivileged.h"
#include "text/platform_error.h"
#include "viewer/export_commands.h"

namespace cie {
namespace {

using test::ExportTest;
using test::ReadBytes;
using test::YearData;

using Command = void (*)(ViewerState&, View&);

// Checks what surrounds the body of the three exports: the proposed file name, the title line, the
// separator, and how the chosen target is opened, replaced or left as it was when something fails.
// A test sets dates and cell on the recording view, gives the save dialog's answer, runs a
// command, then compares the file's bytes, the folder's listing and the recorded events. Many
// tests end the span one day before it starts, so that the file holds just its two heading lines
// and can be compared whole. Errors reach the tests as text through ErrorOf, where "" stands for
// success.
struct KindCase {
    const char* Name;
    ExportKind Kind;
    // The alias needs its qualified name here, because the member of the same name would otherwise
    // change what Command means inside the struct.
    cie::Command Command;
};
// Kind and command in a row must belong together: the cancelled-dialog test computes the expected
// name from Kind and compares it with the name that Command proposed.
const KindCase kKinds[] = {
    {"Monthly statistic", ExportKind::MonthlyStatistic, ExportMonthlyStatistic},
    {"Daily sums", ExportKind::DailySums, ExportDailySums},
    {"Monthly sums", ExportKind::MonthlySums, ExportMonthlySums},
};

// The error a command throws, or "" when it ends normally.
std::string ErrorOf(Command command, ViewerState& state, View& view) {
    // A PlatformError alone becomes text. Any other exception passes through to the test framework
    // and fails the test, so it can't be mistaken for an expected message.
    try {
        command(state, view);
    } catch (const PlatformError& e) {
        // The return type is std::string, so the message is copied before the exception object
        // that owns it is destroyed.
        return e.what();
    }
    return "";
}

class ExportFrameTest : public ExportTest {};

// Calls the naming function directly, with no dialog and no file. The name is built as kind, start
// date, end date, then longitude before latitude.
TEST_F(ExportFrameTest, ProposedNameCarriesKindDatesAndCell) {
    struct Case {
        const char* Rule;
        ExportKind Kind;
        // Matters to the monthly statistic alone: with the flag set its end date is replaced by
        // the start date, while both kinds of sums keep the real end date.
        bool SingleYearView;
        int D1, M1, Y1, D2, M2, Y2, Lat, Lon;
        const char* Name;
    };
    // Numbers are written without padding, and a negative longitude keeps its sign in front of the
    // letter E: latitude 31 with longitude -25 gives "-25E31N". Dates that the calendar doesn't
    // have are copied as typed, so proposing a name must not validate them.
    const Case cases[] = {
        {"span table", ExportKind::MonthlyStatistic, false, 1, 1, 1958, 31, 12, 2002, 50, 0,
         "Monthly_stat_1_1_1958-31_12_2002_0E50N.csv"},
        {"one-year table repeats the start date", ExportKind::MonthlyStatistic, true, 1, 1, 1958, 31, 12, 2002, 50, 0,
         "Monthly_stat_1_1_1958-1_1_1958_0E50N.csv"},
        {"daily sums, flag clear", ExportKind::DailySums, false, 1, 1, 1958, 31, 12, 2002, 50, 0,
         "Daily_sums_1_1_1958-31_12_2002_0E50N.csv"},
        {"daily sums ignore the flag", ExportKind::DailySums, true, 1, 1, 1958, 31, 12, 2002, 50, 0,
         "Daily_sums_1_1_1958-31_12_2002_0E50N.csv"},
        {"monthly sums ignore the flag", ExportKind::MonthlySums, true, 1, 1, 1958, 31, 12, 2002, 50, 0,
         "Monthly_sums_1_1_1958-31_12_2002_0E50N.csv"},
        {"west and south corner", ExportKind::MonthlySums, false, 1, 1, 1958, 31, 12, 2002, 31, -25,
         "Monthly_sums_1_1_1958-31_12_2002_-25E31N.csv"},
        {"negative longitude", ExportKind::DailySums, false, 1, 1, 1958, 31, 12, 2002, 50, -5,
         "Daily_sums_1_1_1958-31_12_2002_-5E50N.csv"},
        {"impossible dates go in unchanged", ExportKind::DailySums, false, 31, 2, 1958, 31, 4, 1960, 50, 0,
         "Daily_sums_31_2_1958-31_4_1960_0E50N.csv"},
        {"start date 31 April, one-year table", ExportKind::MonthlyStatistic, true, 31, 4, 1958, 31, 12, 2002, 80, 35,
         "Monthly_stat_31_4_1958-31_4_1958_35E80N.csv"},
    };
    for (const auto& c : cases) {
        // State and view live through the whole loop, so each case sets the flag, both dates and
        // the cell again instead of inheriting them from the case before.
        state_.SingleYearView = c.SingleYearView;
        Dates(c.D1, c.M1, c.Y1, c.D2, c.M2, c.Y2);
        view_.Set(Spin::Latitude, c.Lat);
        view_.Set(Spin::Longitude, c.Lon);
        EXPECT_EQ(ProposeExportFileName(state_, view_, c.Kind), c.Name) << c.Rule;
    }
}

TEST_F(ExportFrameTest, FirstLineIsTheTitleAndTheCell) {
    struct Case {
        const char* Rule;
        cie::Command Command;
        int Lat, Lon;
        const char* FirstLine;
    };
    // The degree sign is the single byte B0, not a UTF-8 pair. The blank after it also ends the
    // hex escape, which would otherwise swallow any hex digits that follow.
    const Case cases[] = {
        {"monthly statistic", ExportMonthlyStatistic, 50, 0, "Monthly statistic 0\xB0 [E]50\xB0 [N] CIE dose [kJ/m2]"},
        {"daily sums", ExportDailySums, 50, 0, "Daily sums 0\xB0 [E]50\xB0 [N] CIE dose [kJ/m2]"},
        {"monthly sums, west and south corner", ExportMonthlySums, 31, -25,
         "Monthly sums -25\xB0 [E]31\xB0 [N] CIE dose [kJ/m2]"},
        {"no blank before the latitude", ExportDailySums, 50, -5, "Daily sums -5\xB0 [E]50\xB0 [N] CIE dose [kJ/m2]"},
    };
    Dates(1, 1, 1958, 31, 12, 1958);
    for (const auto& c : cases) {
        view_.Set(Spin::Latitude, c.Lat);
        view_.Set(Spin::Longitude, c.Lon);
        const std::string bytes = Export(c.Command);
        // Adding 2 takes the line end into the comparison. If no CR LF were found, npos + 2 would
        // wrap round to 1, and the single character left would fail the comparison.
        EXPECT_EQ(bytes.substr(0, bytes.find("\r\n") + 2), std::string(c.FirstLine) + "\r\n") << c.Rule;
    }
    // One byte for the degree sign plus 21 ASCII characters. In UTF-8 the sign would take two
    // bytes and the size would be 23.
    EXPECT_EQ(std::string("\xB0 [N] CIE dose [kJ/m2]").size(), 22u);
}

// The button is read at each export and the result is kept in the state. The blank before VALUE
// belongs to the heading and stays with either separator.
TEST_F(ExportFrameTest, SeparatorFollowsTheSemicolonButton) {
    Dates(1, 1, 1958, 31, 12, 1958);
    view_.Semicolon = true;
    EXPECT_EQ(test::CrLfLines(Export(ExportDailySums)).at(1), "RRRR;MM;DD; VALUE");
    EXPECT_EQ(state_.Separator, ";");
    view_.Semicolon = false;
    EXPECT_EQ(test::CrLfLines(Export(ExportDailySums)).at(1), "RRRR,MM,DD, VALUE");
    EXPECT_EQ(state_.Separator, ",");
}

TEST_F(ExportFrameTest, CancelledDialogLeavesTheBareNameAndTouchesNothing) {
    Dates(1, 1, 1958, 31, 12, 1958);
    for (const auto& k : kKinds) {
        // Leaves a full path in ExportFileName, so the check below can tell that a cancelled
        // export puts the bare proposed name in its place.
        Export(k.Command);  // an earlier export that wrote a file
        std::filesystem::remove(out_ / "export.csv");
        // Neither button setting yields "#", so it survives only if the cancelled command doesn't
        // store a separator.
        state_.Separator = "#";
        // Drops the names and events recorded by the export above. Without this the exact counts
        // below would include them.
        view_.Forget();
        // No answer at all is how the view reports a cancelled dialog.
        view_.SaveAnswer.reset();
        k.Command(state_, view_);
        EXPECT_EQ(state_.ExportFileName, ProposeExportFileName(state_, view_, k.Kind)) << k.Name;
        EXPECT_EQ(view_.ProposedNames, (std::vector<std::string>{state_.ExportFileName})) << k.Name;
        EXPECT_EQ(state_.Separator, "#") << k.Name;
        EXPECT_EQ(view_.Events.size(), 1u) << k.Name << ": only the dialog";
        EXPECT_TRUE(OutFiles().empty()) << k.Name;
    }
}

// Fixes the order of steps: the file name and the separator are stored first, then the dates are
// encoded, and only after that may the target be touched. Moving the encoding behind the opening
// of the file would break the checks on the folder.
TEST_F(ExportFrameTest, ImpossibleDateFailsBeforeAnyFileIsTouched) {
    struct Case {
        const char* Rule;
        cie::Command Command;
        int D1, M1, Y1, D2, M2, Y2;
    };
    // The dates fail for different reasons: April has 30 days, 1959 is no leap year, and day 32
    // and month 13 don't exist at all. Start and end are both covered.
    const Case cases[] = {
        {"daily sums from 31 April", ExportDailySums, 31, 4, 1958, 31, 12, 1958},
        {"monthly sums from 31 April", ExportMonthlySums, 31, 4, 1958, 31, 12, 1958},
        {"end 29 February of a common year", ExportDailySums, 1, 1, 1958, 29, 2, 1959},
        {"end 29 February of a common year, monthly", ExportMonthlySums, 1, 1, 1958, 29, 2, 1959},
        {"day typed out of range", ExportDailySums, 32, 1, 1958, 31, 12, 1958},
        {"month typed out of range", ExportMonthlySums, 1, 13, 1958, 31, 12, 1958},
    };
    const std::filesystem::path existing = out_ / "existing.csv";
    for (const auto& c : cases) {
        Dates(c.D1, c.M1, c.Y1, c.D2, c.M2, c.Y2);
        test::WriteBytes(existing, "earlier export\r\n");
        view_.Forget();
        view_.Semicolon = false;
        // Two targets, because damage would show differently: the existing file could lose its
        // bytes, while the new one could be left behind empty.
        for (const auto& target : {existing, out_ / "new.csv"}) {
            view_.SaveAnswer = target.string();
            EXPECT_EQ(ErrorOf(c.Command, state_, view_), "Invalid argument to date encode") << c.Rule;
            EXPECT_EQ(state_.ExportFileName, target.string()) << c.Rule;
            EXPECT_EQ(state_.Separator, ",") << c.Rule;
        }
        EXPECT_EQ(ReadBytes(existing), "earlier export\r\n") << c.Rule;
        EXPECT_EQ(OutFiles(), (std::vector<std::string>{"existing.csv"})) << c.Rule;
        // No progress and no change of Label9 show that the command stopped before it began to
        // work through the years.
        EXPECT_TRUE(view_.Progress.empty()) << c.Rule;
        EXPECT_TRUE(view_.Label9Visibility.empty()) << c.Rule;
    }
}

TEST_F(ExportFrameTest, MonthlyStatisticEncodesNoDate) {
    // The same 31 April makes the two sums exports fail. Here it must pass, since the date goes
    // into the proposed name as plain numbers.
    Dates(31, 4, 1958, 31, 12, 2002);
    state_.SingleYearView = true;
    // "Monthly statistic" has 17 characters. A PlatformError would leave Export as an exception
    // and fail the test before this comparison.
    EXPECT_EQ(Export(ExportMonthlyStatistic).substr(0, 17), "Monthly statistic");
    EXPECT_EQ(view_.ProposedNames.at(0).rfind("Monthly_stat_31_4_1958-", 0), 0u);
}

TEST_F(ExportFrameTest, ChosenExistingFileIsReplacedCompletely) {
    // Much longer than the new content, so an export that overwrote from the start without
    // dropping the rest would leave a tail of x's.
    test::WriteBytes(out_ / "export.csv", std::string(100000, 'x'));
    // The end lies one day before the start, so no day belongs to the span and the two heading
    // lines are the complete file.
    Dates(1, 1, 1958, 31, 12, 1957);
    EXPECT_EQ(Export(ExportDailySums), "Daily sums 0\xB0 [E]50\xB0 [N] CIE dose [kJ/m2]\r\nRRRR;MM;DD; VALUE\r\n");
    EXPECT_EQ(OutFiles(), (std::vector<std::string>{"export.csv"}));
}

// Covers reading as well as writing: the doses are parsed from text with a decimal point and
// printed again, and neither direction may follow the locale of the process.
TEST_F(ExportFrameTest, ExportsAreTheSameBytesUnderACommaLocale) {
    test::YearData()
        .Dose(3, 7, 50, 0, "12.3456")
        .Dose(3, 8, 50, 0, "0.015625")
        .Dose(3, 9, 50, 0, "-1.5")
        .WriteTo(data_, 1960);
    // A span within one year matters for the second run. The monthly sums export leaves the
    // statistics of its last year behind, and with a single year these give the same monthly
    // statistic as before.
    Dates(1, 3, 1960, 31, 3, 1960);
    ReadYears(state_, view_);  // statistics on show for the Monthly statistic export
    const auto all = [this] {
        return Export(ExportMonthlyStatistic, "stat.csv") + Export(ExportDailySums, "daily.csv") +
               Export(ExportMonthlySums, "monthly.csv");
    };
    // Has to be taken before the comma locale is set, as it is the reference for the second run.
    const std::string plain = all();
    // 0.015625 is a power of two and so lies exactly halfway between 0.01562 and 0.01563. The
    // expected text rounds it away from zero, where round-half-to-even would give 0.01562.
    ASSERT_NE(plain.find("1960; 3; 8; 0.01563"), std::string::npos) << plain;
    const test::CommaLocale comma;
    // Without the locale the comparison below would pass without testing anything, so its absence
    // stops the test.
    ASSERT_TRUE(comma.Active()) << "no comma locale: needs localedef and the locales package";
    EXPECT_EQ(all(), plain);
}

TEST_F(ExportFrameTest, LinkIsFollowedAndTheReplacedFileKeepsItsPermissions) {
    namespace fs = std::filesystem;
    test::WriteBytes(out_ / "target.csv", "old");
    // Mode 0640 is chosen to be recognisable: a file newly created under the usual umask 022 would
    // have 0644, and one from mkstemp 0600.
    fs::permissions(out_ / "target.csv", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // The link's text is relative, so it is resolved from the folder that holds the link and not
    // from the working directory of the process.
    fs::create_symlink("target.csv", out_ / "link.csv");
    Dates(1, 1, 1958, 31, 12, 1957);
    const std::string written = Export(ExportDailySums, "link.csv");
    EXPECT_EQ(written.rfind("Daily sums", 0), 0u);
    EXPECT_TRUE(fs::is_symlink(out_ / "link.csv")) << "the link stays a link";
    // Export read its result back through the link, so this shows that the bytes went into the
    // file behind it.
    EXPECT_EQ(test::ReadBytes(out_ / "target.csv"), written);
    EXPECT_EQ(fs::status(out_ / "target.csv").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    std::vector<std::string> files = OutFiles();
    // A directory iterator gives entries in no defined order, so the names are sorted before they
    // are compared.
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"link.csv", "target.csv"}));
}

TEST_F(ExportFrameTest, PipeIsWrittenIntoNotReplaced) {
    namespace fs = std::filesystem;
    const fs::path pipe = out_ / "pipe";
    // If the pipe didn't exist, the export would create an ordinary file under that name, so the
    // test stops here when mkfifo fails.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // The reader is there before the export opens the pipe; the two lines
    // fit into the pipe's buffer, so they can be read once it is closed.
    const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
    // A non-blocking open for reading succeeds without a writer. It must come before the export,
    // which gets an error from a pipe that has no reader.
    ASSERT_GE(reader, 0);
    Dates(1, 1, 1958, 31, 12, 1957);
    view_.SaveAnswer = pipe.string();
    ExportDailySums(state_, view_);
    std::string received(4096, '\0');
    const ssize_t n = ::read(reader, received.data(), received.size());
    ::close(reader);
    // A failed read (-1) and an end of file (0) both become an empty string, which then fails the
    // comparison instead of giving a bogus size.
    received.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    EXPECT_EQ(received, "Daily sums 0\xB0 [E]50\xB0 [N] CIE dose [kJ/m2]\r\nRRRR;MM;DD; VALUE\r\n");
    // An export that moved a finished file over the name would have turned the pipe into an
    // ordinary file.
    EXPECT_TRUE(fs::is_fifo(pipe));
    EXPECT_EQ(OutFiles(), (std::vector<std::string>{"pipe"}));
}

TEST_F(ExportFrameTest, FileThatCannotBeCreatedIsAnErrorBeforeAnyYearIsRead) {
    std::filesystem::create_directory(out_ / "folder.csv");
    struct Case {
        const char* Rule;
        std::filesystem::path Target;
        const char* Reason;
    };
    // The reasons are the system's own error texts. The long name has 304 characters, more than
    // the 255 bytes that common Linux file systems allow for one name.
    const Case cases[] = {
        {"missing folder", out_ / "no such folder" / "export.csv", "No such file or directory"},
        {"a folder under that name", out_ / "folder.csv", "Is a directory"},
        {"name too long", out_ / (std::string(300, 'n') + ".csv"), "File name too long"},
        {"empty name", "", "No such file or directory"},
    };
    for (const auto& k : kKinds) {
        for (const auto& c : cases) {
            view_.Forget();
            view_.SaveAnswer = c.Target.string();
            EXPECT_EQ(ErrorOf(k.Command, state_, view_), "Unable to write to " + c.Target.string() + ": " + c.Reason)
                << k.Name << ", " << c.Rule;
            EXPECT_EQ(state_.ExportFileName, c.Target.string()) << c.Rule;
            // The target has to be tried before the first year is read, so that a long export
            // doesn't run to its end just to fail on its name.
            EXPECT_TRUE(view_.Progress.empty()) << k.Name << ", " << c.Rule;
            EXPECT_TRUE(view_.Label9Visibility.empty()) << k.Name << ", " << c.Rule;
        }
    }
    // The missing folder was not created on the way, and no temporary file was left by the failed
    // attempts.
    EXPECT_EQ(OutFiles(), (std::vector<std::string>{"folder.csv"}));
}

TEST_F(ExportFrameTest, ReadOnlyFolderIsAnError) {
    // A folder of root's that others may enter but not write, an existing
    // file in it only readable to them; the export runs as an ordinary user.
    const std::filesystem::path locked = out_ / "locked";
    std::filesystem::create_directory(locked);
    test::WriteBytes(locked / "export.csv", "kept\r\n");
    namespace fs = std::filesystem;
    fs::permissions(locked, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                fs::perms::others_read | fs::perms::others_exec);
    view_.SaveAnswer = (locked / "export.csv").string();
    const std::string error =
        test::AsUnprivilegedUser([this] { return ErrorOf(ExportMonthlyStatistic, state_, view_); });
    EXPECT_EQ(error, "Unable to write to " + (locked / "export.csv").string() + ": Permission denied");
    EXPECT_EQ(ReadBytes(locked / "export.csv"), "kept\r\n");
    EXPECT_EQ(OutFiles(), (std::vector<std::string>{"locked"}));
}

// Root passes the kernel's permission check on a file without write bits, and moving a new file
// over the name needs rights on the folder alone. The refusal therefore can't be left to either of
// these and has to come from the target's mode.
TEST_F(ExportFrameTest, TargetWithoutAWriteBitIsReadOnlyEvenForRoot) {
    namespace fs = std::filesystem;
    const fs::path target = out_ / "export.csv";
    test::WriteBytes(target, "kept\r\n");
    fs::permissions(target, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    for (const auto& k : kKinds) {
        view_.SaveAnswer = target.string();
        EXPECT_EQ(ErrorOf(k.Command, state_, view_), "Unable to write to " + target.string() + ": Permission denied")
            << k.Name;
    }
    EXPECT_EQ(ReadBytes(target), "kept\r\n");
    EXPECT_EQ(OutFiles(), (std::vector<std::string>{"export.csv"}));
}

TEST_F(ExportFrameTest, DanglingLinkCreatesTheFileItNamesAndALoopIsAnError) {
    namespace fs = std::filesystem;
    fs::create_directory(out_ / "sub");
    // Points into an existing subfolder at a file that isn't there yet; the export has to create
    // it there and not beside the link.
    fs::create_symlink("sub/named.csv", out_ / "dangling.csv");
    // A link to itself never resolves, so the system reports too many levels of links.
    fs::create_symlink("loop.csv", out_ / "loop.csv");
    Dates(1, 1, 1958, 31, 12, 1957);
    const std::string written = Export(ExportDailySums, "dangling.csv");
    EXPECT_EQ(written.rfind("Daily sums", 0), 0u);
    EXPECT_TRUE(fs::is_symlink(out_ / "dangling.csv")) << "the link stays a link";
    EXPECT_EQ(ReadBytes(out_ / "sub" / "named.csv"), written);
    view_.SaveAnswer = (out_ / "loop.csv").string();
    // The message names the path that the user chose, not something found while following the
    // link.
    EXPECT_EQ(ErrorOf(ExportDailySums, state_, view_),
              "Unable to write to " + (out_ / "loop.csv").string() + ": Too many levels of symbolic links");
    EXPECT_TRUE(fs::is_symlink(out_ / "loop.csv"));
    std::vector<std::string> files = OutFiles();
    std::sort(files.begin(), files.end());
    // The listing covers the top folder only, so the new file shows up through its folder "sub".
    EXPECT_EQ(files, (std::vector<std::string>{"dangling.csv", "loop.csv", "sub"}));
}

TEST_F(ExportFrameTest, PipeWithoutAReaderIsAnErrorNamingItNotAHang) {
    const std::filesystem::path pipe = out_ / "pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    view_.SaveAnswer = pipe.string();
    // In a child with an alarm clock, so that an export that waits for a
    // reader fails the test instead of hanging it.
    const std::string error = test::InChildProcess(
        [] {
            ::alarm(10);
            // The alarm is set inside the child, so its signal ends the child after ten seconds
            // and not the test program.
            return true;
        },
        [this] { return ErrorOf(ExportDailySums, state_, view_); });
    // This is the system's answer when a pipe without a reader is opened for writing without
    // blocking. A blocking open would wait for a reader instead.
    EXPECT_EQ(error, "Unable to write to " + pipe.string() + ": No such device or address");
    EXPECT_TRUE(std::filesystem::is_fifo(pipe));
}

// The counterpart of the read-only folder test: the folder refuses a temporary file, but the
// target itself may be written, so the export has to fall back to writing straight into it.
TEST_F(ExportFrameTest, WritableFileInAFolderThatTakesNoNewFileIsExportedInPlace) {
    namespace fs = std::filesystem;
    const fs::path locked = out_ / "locked";
    fs::create_directory(locked);
    test::WriteBytes(locked / "export.csv", "earlier export\r\n");
    // Changing a file's owner needs root. Run as root, the test hands the file to the unprivileged
    // user, who then has write access through the owner bits.
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown((locked / "export.csv").c_str(), test::kNobody, test::kNobody), 0);
    }
    // Done after the file is in place. With mode 0755, users other than the owner can enter and
    // list the folder but can't add an entry.
    fs::permissions(locked, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                fs::perms::others_read | fs::perms::others_exec);
    Dates(1, 1, 1958, 31, 12, 1957);
    view_.SaveAnswer = (locked / "export.csv").string();
    EXPECT_EQ(test::AsUnprivilegedUser([this] { return ErrorOf(ExportDailySums, state_, view_); }), "");
    EXPECT_EQ(ReadBytes(locked / "export.csv"),
              "Daily sums 0\xB0 [E]50\xB0 [N] CIE dose [kJ/m2]\r\nRRRR;MM;DD; VALUE\r\n");
    // Counts the entries: the export file alone, with no temporary file beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(locked), fs::directory_iterator()), 1);
}

// A file-size limit makes the writes fail part-way, as a full disk does.
class FileSizeLimit {
public:
    // The limit holds for the whole process, so an object of this class should live no longer than
    // the export it is meant for.
    explicit FileSizeLimit(rlim_t bytes) {
        // By default SIGXFSZ ends the process. Once it is ignored, the write fails with an error
        // code instead, so this has to happen before the limit is lowered.
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &previous_);
        rlimit limited = previous_;
        // Only the soft limit goes down. The hard limit stays as it was, so the destructor may
        // raise the soft one again without privileges.
        limited.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limited);
    }
    // Undoes the steps in reverse order, so that the low limit is never in force together with the
    // default signal action.
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousHandler_);
    }

private:
    rlimit previous_{};
    void (*previousHandler_)(int);
};

TEST_F(ExportFrameTest, WriteFailureIsReportedAfterCloseAndLeavesTheOldFile) {
    const std::filesystem::path target = out_ / "export.csv";
    test::WriteBytes(target, "earlier export\r\n");
    view_.SaveAnswer = target.string();
    std::string error;
    {
        // The block ends the limit before the checks, and the error text is declared outside so
        // that it outlives it. The limit is below the size of the finished file, so the failure
        // comes part-way through the writing.
        const FileSizeLimit limit(100000);  // the whole span takes about 330 kB
        error = ErrorOf(ExportDailySums, state_, view_);
    }
    EXPECT_EQ(error, "Unable to write to " + target.string() + ": File too large");
    EXPECT_EQ(ReadBytes(target), "earlier export\r\n");
    EXPECT_EQ(OutFiles(), (std::vector<std::string>{"export.csv"})) << "no temporary file left";
    // One label for each year from 1958 to 2002 makes 45. The failed write didn't stop the loop
    // over the years; it is reported afterwards.
    EXPECT_EQ(view_.EventsStartingWith("Label9=").size(), 45u) << "the body ran to its end";
    EXPECT_FALSE(view_.Label9Visible());
}

TEST_F(ExportFrameTest, ErrorInTheBodyLeavesTheOldFileAndHidesLabel9) {
    // 1e400 is beyond the largest double, about 1.8e308, so reading 1959 fails. The year lies
    // inside the span, so the error comes when 1958 has already been handled.
    test::WriteBytes(data_ / "1959.txt", "1959 1 1 50  1e400\r\n");
    const std::filesystem::path target = out_ / "export.csv";
    for (const Command command : {ExportDailySums, ExportMonthlySums}) {
        // Written anew for each command, so the second one is also tested against an intact
        // earlier export.
        test::WriteBytes(target, "earlier export\r\n");
        view_.Forget();
        Dates(1, 1, 1958, 31, 12, 1960);
        view_.SaveAnswer = target.string();
        EXPECT_EQ(ErrorOf(command, state_, view_), "Floating point overflow");
        EXPECT_EQ(ReadBytes(target), "earlier export\r\n");
        EXPECT_EQ(OutFiles(), (std::vector<std::string>{"export.csv"}));
        // Shown once and hidden again: the label is put away even though the body is left through
        // an exception.
        EXPECT_EQ(view_.Label9Visibility, (std::vector<bool>{true, false}));
    }
}

}  // namespace
}  // namespace cie
