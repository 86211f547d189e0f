// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/year_file.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>
#include <optional>
#include <vector>

#include "engine/line_reader.h"
#include "engine/year_grid.h"
#include "support/cpu_paths.h"
#include "support/files.h"
#include "support/year_lines.h"
#include "text/platform_error.h"

namespace cie {
namespace {

using test::JoinLine;
using test::NumberedDoses;
using test::RegularLine;

// Writes small year files into a folder for the running test, reads them through the fixture's
// YearReader and checks what the read leaves behind. A read reports progress through a callback,
// stores doses in the reader's grid, moves its cursor and sets GridYear once the grid holds a
// whole year. Because the reader survives from one read to the next within a test, many cases
// check what must be cleared and what must be kept. ReadYearFileAtLatitude is held to the same
// results as the full read at the latitude it is asked for.
class YearFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = test::FreshFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
        reader_.DataDir = dir_.string();
    }
    void WriteYear(int year, const std::string& bytes) {
        test::WriteBytes(dir_ / (std::to_string(year) + ".txt"), bytes);
    }
    // Collects the reported positions in a fresh list. The tests expect a 0 at the start and then
    // the month times 9 for each line read, for example 63 for July.
    std::vector<int> Read(int year) {
        std::vector<int> positions;
        ReadYearFile(reader_, year, [&](int p) { positions.push_back(p); });
        return positions;
    }
    // Takes longitude before latitude, the reverse of the cell that GridDose expects.
    float Dose(int month, int day, int lon, int lat) const { return GridDose(reader_.Grid(), month, day, {lat, lon}); }
    std::filesystem::path dir_;
    YearReader reader_;
};

// Builds a line with 61 doses, one for each longitude from -25 to 35, going up by 1 from firstDose
// + 0.5. With firstDose 1 the western end holds 1.5 and the eastern end 61.5, and halves are exact
// in a float. The year field says 1958 even when the line goes into another year's file, which
// works because the reader does not compare the two.
std::string Line(int month, int day, const std::string& lat, int firstDose = 1) {
    std::vector<std::string> doses;
    for (int k = 0; k < 61; ++k) doses.push_back(std::to_string(firstDose + k) + ".5");
    return RegularLine(1958, month, day, lat, doses);
}

TEST_F(YearFileTest, WellFormedLineFillsItsPlaceAndMovesTheProgress) {
    WriteYear(1958, Line(7, 15, "45.0") + "\r\n");
    EXPECT_EQ(Read(1958), (std::vector<int>{0, 63}));
    EXPECT_EQ(Dose(7, 15, -25, 45), 1.5f);
    EXPECT_EQ(Dose(7, 15, 35, 45), 61.5f);
    EXPECT_EQ(reader_.Cursor.CurYear, 1958);
    EXPECT_EQ(reader_.Cursor.CurLat, 45);
    EXPECT_EQ(reader_.GridYear, 1958);
}

TEST_F(YearFileTest, LineEndsFollowTheTextFileRules) {
    struct Case {
        const char* Rule;
        std::string Bytes;
        std::vector<int> Progress;
        float JanFirst, FebFirst;
    };
    // The two lines differ in month and in first dose, so the grid shows which of them was stored:
    // 1.5 in January, 100.5 in February.
    const std::string a = Line(1, 1, "45.0", 1), b = Line(2, 1, "45.0", 100);
    // January reports 9 and February 18. An empty line leaves month 0 and so reports a 0 between
    // them. The line cut after 40 bytes still has its header and first dose, which is enough to
    // store 100.5.
    const Case cases[] = {
        {"LF", a + "\n" + b + "\n", {0, 9, 18}, 1.5f, 100.5f},
        {"CR LF", a + "\r\n" + b + "\r\n", {0, 9, 18}, 1.5f, 100.5f},
        {"last line without line end", a + "\r\n" + b, {0, 9, 18}, 1.5f, 100.5f},
        {"lone CR neither ends nor joins",
         a + "\r" + "\n" + b.substr(0, 20) + "\r" + b.substr(20),
         {0, 9, 18},
         1.5f,
         100.5f},
        {"Ctrl-Z ends the file", a + "\r\n\x1a" + b + "\r\n", {0, 9}, 1.5f, 0.0f},
        {"line cut by Ctrl-Z still counts", a + "\r\n" + b.substr(0, 40) + "\x1a" + "junk", {0, 9, 18}, 1.5f, 100.5f},
        {"empty line between sets month 0", a + "\r\n\r\n" + b, {0, 9, 0, 18}, 1.5f, 100.5f},
        {"empty file", "", {0}, 0.0f, 0.0f},
    };
    for (const auto& c : cases) {
        WriteYear(1958, c.Bytes);
        // The same reader serves all rows, so a row that expects 0 also proves that the doses of
        // the row before were cleared.
        EXPECT_EQ(Read(1958), c.Progress) << c.Rule;
        EXPECT_EQ(Dose(1, 1, -25, 45), c.JanFirst) << c.Rule;
        EXPECT_EQ(Dose(2, 1, -25, 45), c.FebFirst) << c.Rule;
    }
}

TEST_F(YearFileTest, ReadClearsTheGridAndLaterLinesReplaceEarlierOnes) {
    WriteYear(1958, Line(3, 3, "40.0", 1) + "\r\n" + Line(3, 3, "40.0", 7) + "\r\n");
    WriteYear(1959, Line(4, 4, "41.0") + "\r\n");
    Read(1958);
    EXPECT_EQ(Dose(3, 3, -25, 40), 7.5f) << "the later line stands";
    Read(1959);
    EXPECT_EQ(Dose(3, 3, -25, 40), 0.0f) << "cleared before the next file";
    EXPECT_EQ(Dose(4, 4, -25, 41), 1.5f);
}

TEST_F(YearFileTest, YearFieldIsNotComparedWithTheFileName) {
    WriteYear(1958, RegularLine(1957, 12, 31, "80.0", NumberedDoses(61)) + "\r\n");
    EXPECT_EQ(Read(1958), (std::vector<int>{0, 108}));
    EXPECT_EQ(reader_.Cursor.CurYear, 1957);
    // Longitude 0 is the 26th column counted from -25, so it takes the 26th dose, 26.25.
    EXPECT_EQ(Dose(12, 31, 0, 80), 26.25f);
}

TEST_F(YearFileTest, MissingOrUnreadableFileReadsAsEmptyAndKeepsTheCursor) {
    WriteYear(1958, Line(5, 6, "50.0") + "\r\n");
    Read(1958);
    std::filesystem::create_directory(dir_ / "1960.txt");  // a folder of that name
    // 1959 has no file and 1960 is a folder. Both must clear the grid, yet the cursor stays on the
    // last line parsed, so after such a read its year is not the year asked for.
    for (int year : {1959, 1960}) {
        EXPECT_EQ(Read(year), (std::vector<int>{0})) << year;
        EXPECT_EQ(Dose(5, 6, -25, 50), 0.0f) << year;
        EXPECT_EQ(reader_.Cursor.CurMonth, 5) << year;
        EXPECT_EQ(reader_.Cursor.CurYear, 1958) << year;
    }
    Read(1958);
    EXPECT_EQ(Dose(5, 6, -25, 50), 1.5f) << "a failure leaves nothing behind";
}

TEST_F(YearFileTest, OverflowEndsTheReadKeepingWhatWasStored) {
    auto doses = NumberedDoses(61);
    // The largest float is about 3.4e38, so this dose cannot be stored. Index 5 belongs to
    // longitude -20.
    doses[5] = "1e39";
    WriteYear(1958, Line(1, 1, "45.0") + "\r\n" + RegularLine(1958, 1, 2, "45.0", doses) + "\r\n" + Line(1, 3, "45.0") +
                        "\r\n");
    std::vector<int> positions;
    try {
        ReadYearFile(reader_, 1958, [&](int p) { positions.push_back(p); });
        ADD_FAILURE() << "no error";
    } catch (const PlatformError& e) {
        EXPECT_STREQ(e.what(), "Floating point overflow");
    }
    // Progress is reported after a line has been stored, so the second line, which fails halfway,
    // adds nothing to the 0 and 9.
    EXPECT_EQ(positions, (std::vector<int>{0, 9})) << "no progress for the failing line";
    EXPECT_EQ(Dose(1, 1, -25, 45), 1.5f);
    // Doses are stored from west to east as they are parsed: longitude -21 was written before the
    // overflow, -20 and what follows were not.
    EXPECT_EQ(Dose(1, 2, -21, 45), 5.25f);
    EXPECT_EQ(Dose(1, 2, -20, 45), 0.0f);
    EXPECT_EQ(Dose(1, 3, -25, 45), 0.0f);
    EXPECT_FALSE(reader_.GridYear) << "the grid does not hold the whole year";
}

TEST_F(YearFileTest, LongLinesUpToTheBoundAreReadWhole) {
    struct Case {
        const char* Rule;
        std::size_t Length;  // of the long line, without its line end
    };
    const Case cases[] = {
        {"longer than a read block", 3 * kReadBytes},
        {"exactly the bound", kMaxLineBytes},
    };
    for (const auto& c : cases) {
        std::string line = Line(6, 1, "45.0");
        // Pads the line to exactly c.Length bytes. The closing x stops the padding from being mere
        // trailing blanks.
        line += std::string(c.Length - line.size() - 1, ' ') + "x";
        WriteYear(1958, Line(5, 1, "45.0") + "\r\n" + line + "\r\n" + Line(6, 2, "45.0") + "\r\n");
        // The 54 appears twice, once for the long line and once for the line after it, which shows
        // that reading resumes at the right byte.
        EXPECT_EQ(Read(1958), (std::vector<int>{0, 45, 54, 54})) << c.Rule;
        EXPECT_EQ(Dose(6, 1, 35, 45), 61.5f) << c.Rule;
        EXPECT_EQ(Dose(6, 2, 35, 45), 61.5f) << c.Rule;
    }
}

// CRs inside a line are dropped by the line rules, so they are not among
// the bytes the bound counts, however many there are.
TEST_F(YearFileTest, LoneCrsDoNotCountTowardTheBound) {
    // Nearly three times the bound of 1048576 bytes, so counting these bytes would make the line
    // fail.
    const std::string crs(3'000'000, '\r');
    const std::string line = Line(6, 1, "45.0");
    const std::size_t field = line.find(' ', 6);  // after the month
    struct Case {
        const char* Rule;
        std::string Line;  // between two good lines
        bool Fits;
    };
    // The last row has one byte more than the bound once its CRs are taken away, so it must fail
    // although dropping CRs shortens it greatly. The other rows stay within the bound by the same
    // count.
    const Case cases[] = {
        {"3,000,000 CRs inside a line", line.substr(0, field) + crs + line.substr(field), true},
        {"3,000,000 CRs before the line end", line + crs, true},
        {"CRs spread over a line of the bound's length",
         [&] {
             const std::string own = line + std::string(kMaxLineBytes - line.size() - 1, ' ') + "x";
             std::string spread;
             for (std::size_t at = 0; at < own.size(); ++at) {
                 // Adds 300 CRs at each multiple of 997 after the month, about 315,000 in all.
                 // They fall throughout the line instead of in one run, while the remaining bytes
                 // still number exactly the bound.
                 if (at > field && at % 997 == 0) spread.append(300, '\r');
                 spread += own[at];
             }
             return spread;
         }(),
         true},
        {"CRs and one byte beyond the bound", line + crs + std::string(kMaxLineBytes - line.size(), ' ') + "x" + crs,
         false},
    };
    const std::string path = (dir_ / "1958.txt").string();
    for (const Case& c : cases) {
        WriteYear(1958, Line(5, 1, "45.0") + "\r\n" + c.Line + "\r\n" + Line(6, 2, "45.0") + "\r\n");
        for (bool oneLatitude : {false, true}) {
            // Both kinds of read start from an empty cursor, so the second cannot lean on what the
            // first left there.
            reader_.Cursor = {};
            std::string error;
            try {
                if (oneLatitude)
                    ReadYearFileAtLatitude(reader_, 1958, 45, [](int) {});
                else
                    ReadYearFile(reader_, 1958, [](int) {});
            } catch (const PlatformError& e) {
                error = e.what();
            }
            EXPECT_EQ(error, c.Fits ? "" : "Line longer than 1048576 bytes in " + path) << c.Rule;
            // A line that is too long stores none of its own doses, and the read stops there, so
            // the good line after it is missing too.
            EXPECT_EQ(Dose(6, 1, 35, 45), c.Fits ? 61.5f : 0.0f) << c.Rule << (oneLatitude ? ", one latitude" : "");
            EXPECT_EQ(Dose(6, 2, 35, 45), c.Fits ? 61.5f : 0.0f) << c.Rule << (oneLatitude ? ", one latitude" : "");
        }
    }
}

// A line beyond the bound ends the read with an error naming the file, in
// bounded memory, keeping the lines before it: also for a file without end.
TEST_F(YearFileTest, LineBeyondTheBoundIsAnErrorNamingTheFile) {
    struct Case {
        const char* Rule;
        std::string Tail;     // after two good lines
        std::uintmax_t Grow;  // then the file grows to this size with zero bytes (sparse)
    };
    // The long tails have no line end, so the bound must apply while the line is still being
    // collected. The last row grows the file to 2^40 bytes, and its zero bytes form one line that
    // could not be held in memory as a whole.
    const Case cases[] = {
        {"one byte beyond the bound", std::string(kMaxLineBytes + 1, '7'), 0},
        {"a line of blanks beyond the bound at the end of the file", std::string(kMaxLineBytes + 10, ' '), 0},
        {"an endless file of zero bytes", "", std::uintmax_t{1} << 40},
    };
    const std::string path = (dir_ / "1958.txt").string();
    for (const auto& c : cases) {
        WriteYear(1958, Line(1, 1, "45.0") + "\r\n" + Line(2, 1, "45.0") + "\n" + c.Tail);
        if (c.Grow) std::filesystem::resize_file(dir_ / "1958.txt", c.Grow);
        // Both readers work on the same file and must stop at the same place with the same
        // message.
        for (bool oneLatitude : {false, true}) {
            std::vector<int> positions;
            try {
                if (oneLatitude)
                    ReadYearFileAtLatitude(reader_, 1958, 45, [&](int p) { positions.push_back(p); });
                else
                    ReadYearFile(reader_, 1958, [&](int p) { positions.push_back(p); });
                ADD_FAILURE() << c.Rule << ": no error";
            } catch (const PlatformError& e) {
                EXPECT_EQ(std::string(e.what()), "Line longer than 1048576 bytes in " + path) << c.Rule;
            }
            // The two good lines report 9 and 18. The long line reports nothing and, as the month
            // checked below shows, does not reach the cursor either.
            EXPECT_EQ(positions, (std::vector<int>{0, 9, 18})) << c.Rule;
            EXPECT_EQ(Dose(2, 1, 35, 45), 61.5f) << c.Rule;
            EXPECT_EQ(reader_.Cursor.CurMonth, 2) << c.Rule;
        }
    }
}

// Only a regular file is read; anything else reads as a missing file and
// never blocks (a FIFO without a writer would block an ordinary open).
TEST_F(YearFileTest, OnlyARegularFileIsRead) {
    struct Case {
        const char* Rule;
        std::function<void(const std::filesystem::path&)> Make;
    };
    // The entries go wrong in different ways if opened like a file: the FIFO waits for a writer,
    // /dev/zero has no end, and /dev/null would merely look empty. The symlinks show that the name
    // ending in .txt does not decide.
    const Case cases[] = {
        {"a FIFO", [](const std::filesystem::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
        {"an endless device behind a symlink",
         [](const std::filesystem::path& p) { std::filesystem::create_symlink("/dev/zero", p); }},
        {"a device", [](const std::filesystem::path& p) { std::filesystem::create_symlink("/dev/null", p); }},
        {"a folder", [](const std::filesystem::path& p) { std::filesystem::create_directory(p); }},
        {"a dangling symlink",
         [](const std::filesystem::path& p) { std::filesystem::create_symlink("nowhere.txt", p); }},
    };
    for (const auto& c : cases) {
        // Reading a good year first fills the grid and the cursor. Without it, a cleared grid and
        // a kept cursor could not be told from untouched ones.
        WriteYear(1959, Line(5, 6, "50.0") + "\r\n");
        Read(1959);
        const std::filesystem::path target = dir_ / "1958.txt";
        // Removes a symlink itself and not what it points to, so the devices are left alone.
        std::filesystem::remove_all(target);
        c.Make(target);
        EXPECT_EQ(Read(1958), (std::vector<int>{0})) << c.Rule;
        EXPECT_EQ(Dose(5, 6, -25, 50), 0.0f) << c.Rule;
        EXPECT_EQ(reader_.Cursor.CurMonth, 5) << c.Rule << ": the cursor is kept";
        std::filesystem::remove_all(target);
    }
}

// Reads each file twice, in full and at latitude 45, and requires the same progress, error, cursor
// and doses. The lines gather cases where a shortcut for skipping other latitudes could go astray:
// odd headers, latitudes that round, and doses that fail although they belong to a latitude nobody
// asked for.
TEST_F(YearFileTest, LatitudeReadMatchesTheFullReadAtThatLatitude) {
    std::string bytes;
    auto huge = NumberedDoses(61);
    huge[40] = "4e38";
    for (int day = 1; day <= 3; ++day)
        for (const char* lat : {"44.0", "45.0", "46.0"}) bytes += Line(8, day, lat, day * 10) + "\r\n";
    bytes += JoinLine("1958 8 4 46.0", " ", NumberedDoses(61), " ") + "\r\n";
    // The same date text again, then a blank where the latitude was: its
    // header is no longer regular and must not reuse the date read before.
    bytes += Line(8, 5, "45.0", 7) + "\r\n" + JoinLine("1958 8 5  46.0", "  ", NumberedDoses(61), "  ") + "\r\n";
    bytes += Line(8, 6, "45.0", 8) + "\r\n" + JoinLine("1958 8 6 ", "", {"45.0"}, "") + "\r\n";
    // Latitudes that are not whole degrees written "DD.0": 44.6 rounds to the
    // latitude read, 45.00 and 045.0 are it too, 45.5 rounds away.
    for (const char* lat : {"44.6", "45.5", "45.00", "045.0"}) bytes += Line(8, 7, lat, 9) + "\r\n";
    // 39 digits with a tab among them: no number beyond a float, no error.
    auto tabbed = NumberedDoses(61);
    tabbed[20] = std::string(19, '9') + "\t" + std::string(19, '9');
    bytes += RegularLine(1958, 8, 8, "46.0", tabbed) + "\r\n";
    auto digits39 = NumberedDoses(61);
    digits39[50] = std::string(39, '9');  // beyond a float without an exponent
    const std::string tail = "\r\n" + Line(9, 2, "45.0") + "\r\n";
    // The failing line is at latitude 46 while the read is for 45, so the one-latitude read must
    // still notice an overflow in a line whose doses it does not need. The good line in the tail
    // lies beyond the point where both reads stop.
    const std::string withError = bytes + RegularLine(1958, 9, 1, "46.0", huge) + tail;
    const std::string withLongNumber = bytes + RegularLine(1958, 9, 1, "46.0", digits39) + tail;
    // Repeats the comparison for each code path this processor can run, since all of them must
    // agree.
    for (CpuPath path : test::RunnableCpuPaths())
        for (const std::string& content : {bytes, withError, withLongNumber}) {
            reader_.Path = path;
            WriteYear(1958, content);
            std::vector<int> fullProgress, latProgress;
            std::optional<std::string> fullError, latError;
            std::vector<float> fullCells, latCells;
            try {
                ReadYearFile(reader_, 1958, [&](int p) { fullProgress.push_back(p); });
            } catch (const PlatformError& e) {
                fullError = e.what();
            }
            // Copied before the cursor is emptied for the second read. Comparing without that
            // reset could pass on values left by the first read.
            const ParseCursor fullCursor = reader_.Cursor;
            // Looks at 12 times 31 cells in one column, including days the calendar lacks, so a
            // dose stored under a wrong date shows up as well.
            for (int m = 1; m <= 12; ++m)
                for (int d = 1; d <= 31; ++d) fullCells.push_back(Dose(m, d, 10, 45));
            reader_.Cursor = {};
            try {
                ReadYearFileAtLatitude(reader_, 1958, 45, [&](int p) { latProgress.push_back(p); });
            } catch (const PlatformError& e) {
                latError = e.what();
            }
            for (int m = 1; m <= 12; ++m)
                for (int d = 1; d <= 31; ++d) latCells.push_back(Dose(m, d, 10, 45));
            // The plain content must read without an error, and the two contents with a number too
            // large for a float must raise one.
            EXPECT_EQ(fullError.has_value(), content != bytes) << "the full read raises the overflow";
            EXPECT_EQ(fullProgress, latProgress);
            EXPECT_EQ(fullError, latError);
            EXPECT_EQ(fullCells, latCells);
            EXPECT_EQ(fullCursor.CurDay, reader_.Cursor.CurDay);
            EXPECT_EQ(fullCursor.CurLat, reader_.Cursor.CurLat);
            // Holds for the content without an error too: after a one-latitude read the grid does
            // not stand for a whole year, so GridYear must be empty.
            EXPECT_FALSE(reader_.GridYear);
        }
}

TEST(YearFilePath, JoinsFolderYearAndExtension) {
    EXPECT_EQ(YearFilePath("/data", 1958), "/data/1958.txt");
    // The doubled separator still names the same file on POSIX systems.
    EXPECT_EQ(YearFilePath("/data/", 1958), "/data//1958.txt") << "the separator is always added";
}

}  // namespace
}  // namespace cie

namespace cie {
namespace {

// Follows one grid through several one-latitude reads. The first also stores doses at 46, so the
// read of 1959 must clear more than latitude 45, or 5.25 from 1958 would remain at longitude -21.
// The last read changes the latitude to 46 and must remove what was stored at 45, while index 3 of
// its line puts 1000 at longitude -22.
TEST_F(YearFileTest, LatitudeReadsNeverShowAnEarlierYearElsewhere) {
    auto huge = test::NumberedDoses(61);
    huge[3] = "1e3";  // an exponent sends the line through the full rules, which store at 46
    WriteYear(1958, test::RegularLine(1958, 1, 1, "46.0", huge) + "\r\n" + Line(1, 1, "45.0") + "\r\n");
    WriteYear(1959, Line(1, 2, "45.0") + "\r\n");
    ReadYearFileAtLatitude(reader_, 1958, 45, [](int) {});
    EXPECT_EQ(Dose(1, 1, -25, 45), 1.5f);
    ReadYearFileAtLatitude(reader_, 1959, 45, [](int) {});
    EXPECT_EQ(Dose(1, 1, -21, 46), 0.0f) << "the other latitude is cleared";
    EXPECT_EQ(Dose(1, 1, -25, 45), 0.0f) << "the latitude itself is cleared";
    EXPECT_EQ(Dose(1, 2, -25, 45), 1.5f);
    ReadYearFileAtLatitude(reader_, 1959, 45, [](int) {});
    EXPECT_EQ(Dose(1, 2, -25, 45), 1.5f);
    ReadYearFileAtLatitude(reader_, 1958, 46, [](int) {});
    EXPECT_EQ(Dose(1, 2, -25, 45), 0.0f) << "a read at another latitude clears the whole grid";
    EXPECT_EQ(Dose(1, 1, -22, 46), 1000.0f);
}

}  // namespace
}  // namespace cie
