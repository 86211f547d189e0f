// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/line_parser.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <random>

#include "engine/year_grid.h"
#include "support/cpu_paths.h"
#include "support/files.h"
#include "support/reference_line_rules.h"
#include "support/year_lines.h"
#include "text/platform_error.h"

namespace cie {
namespace {

using test::JoinLine;
using test::NumberedDose;
using test::NumberedDoses;
using test::RegularLine;

// Runs single text lines through the line parser and checks the cursor, the error text and the
// year grid they leave behind. Run packs these into an Outcome; Parsed takes a line through
// ParseLine on one CPU path or on each path the machine runs, and ByCuts takes it through the cut
// rules alone. The first tests pin results worked out by hand, the next compare ParseLine with the
// cut rules on irregular and randomly damaged lines, and the last compares a parse for one
// latitude with the full parse. Each outcome starts from a fresh cursor and a zeroed grid.
struct GridCopy {
    YearGridArray Cells;
};

// What one line leaves behind. The unique_ptr makes it move-only.
struct Outcome {
    ParseCursor Cursor;
    // Empty when the parse returned normally.
    std::optional<std::string> Error;
    // make_unique value-initialises the copy, so a cell that the line did not store reads as 0.
    // The heap keeps a whole year's grid off the stack.
    std::unique_ptr<GridCopy> Grid = std::make_unique<GridCopy>();
};

// Only a PlatformError becomes part of the outcome; another exception leaves Run and fails the
// test.
Outcome Run(const std::string& line, const std::function<void(std::string_view, ParseCursor&, YearGridArray&)>& parse) {
    Outcome out;
    try {
        // The parse writes straight into the outcome, so the cursor and the doses stored before a
        // throw are still there to check.
        parse(line, out.Cursor, out.Grid->Cells);
    } catch (const PlatformError& e) {
        out.Error = e.what();
    }
    return out;
}

// The whole rules on `path`.
Outcome Parsed(const std::string& line, CpuPath path) {
    return Run(line, [path](std::string_view l, ParseCursor& c, YearGridArray& g) {
        std::string scratch;
        ParseLine(l, c, g, scratch, path);
    });
}

// The cut rules alone, on the line without its CRs as ParseLine gives it them.
Outcome ByCuts(std::string line) {
    // Removes CRs anywhere in the line, not just at its end: "1.\r5" becomes "1.5". The line is
    // taken by value, so the caller's text keeps its CRs for ParseLine.
    std::erase(line, '\r');
    return Run(line, [](std::string_view l, ParseCursor& c, YearGridArray& g) { ParseLineByCuts(l, c, g); });
}

// memcmp compares the grids byte by byte, so a 0 on one side and a -0 on the other count as
// different.
bool SameOutcome(const Outcome& a, const Outcome& b) {
    return a.Cursor.CurYear == b.Cursor.CurYear && a.Cursor.CurMonth == b.Cursor.CurMonth &&
           a.Cursor.CurDay == b.Cursor.CurDay && a.Cursor.CurLat == b.Cursor.CurLat && a.Error == b.Error &&
           std::memcmp(a.Grid->Cells, b.Grid->Cells, sizeof(YearGridArray)) == 0;
}

// The rules on every path this machine runs, which must give the same
// outcome: the widest path's.
Outcome Parsed(const std::string& line) {
    // The scalar outcome starts a chain in which each path is compared with the one before it.
    // Tests that check the returned outcome against fixed values therefore cover the other paths
    // too, as a path that differs has already failed here.
    Outcome last = Parsed(line, CpuPath::Scalar);
    for (CpuPath path : test::RunnableVectorPaths()) {
        Outcome next = Parsed(line, path);
        EXPECT_TRUE(SameOutcome(next, last)) << CpuPathName(path) << " differs from the narrower paths on: " << line;
        last = std::move(next);
    }
    return last;
}

// Turns calendar and map values into zero-based indices: month 7, day 15, longitude 0 reads
// [6][14][25] and then the latitude less kFirstLat. There is no range check, so the arguments must
// lie on the grid.
float At(const Outcome& o, int month, int day, int lon, int lat) {
    return o.Grid->Cells[month - 1][day - 1][lon - kFirstLon][lat - kFirstLat];
}

// What the line stored at one (month, day, latitude), longitudes -25..35.
std::vector<float> Row(const Outcome& o, int month, int day, int lat) {
    std::vector<float> row;
    for (int lon = kFirstLon; lon <= kLastLon; ++lon) row.push_back(At(o, month, day, lon, lat));
    return row;
}

// Doses are narrowed to float as the grid holds them. The tests compare rows with ==, which works
// because numbered doses such as 1.25 and 9.25 are exact in a float.
std::vector<float> Expected(const std::function<double(int lonIndex)>& doseAt) {
    std::vector<float> row;
    for (int k = 0; k < kLons; ++k) row.push_back(static_cast<float>(doseAt(k)));
    return row;
}

// Longitude index k takes dose k + 1, so the first longitude, -25, gets dose 1.
TEST(ParseLine, RegularLineSetsCursorAndStoresDosesInOrder) {
    const Outcome o = Parsed(RegularLine(1958, 7, 15, "45.0", NumberedDoses(61)));
    EXPECT_EQ(o.Cursor.CurYear, 1958);
    EXPECT_EQ(o.Cursor.CurMonth, 7);
    EXPECT_EQ(o.Cursor.CurDay, 15);
    EXPECT_EQ(o.Cursor.CurLat, 45);
    EXPECT_EQ(Row(o, 7, 15, 45), Expected([](int k) { return NumberedDose(k + 1); }));
    EXPECT_EQ(At(o, 7, 15, 0, 46), 0.0f) << "nothing beside the line's latitude";
}

TEST(ParseLine, LatitudeRoundsHalfToEven) {
    struct Case {
        const char* Written;
        int Placed;
    };
    // Ties go to the even neighbour: 31.5 goes up to 32 and 32.5 down to 32. 80.5 goes down to 80
    // and so stays on the grid, and 4.55e1 is 45.5, which goes up to 46.
    const Case cases[] = {{"31.5", 32}, {"32.5", 32}, {"80.5", 80}, {"44.4", 44}, {"44.6", 45}, {"4.55e1", 46}};
    for (const auto& c : cases) {
        const Outcome o = Parsed(RegularLine(1958, 1, 1, c.Written, NumberedDoses(61)));
        EXPECT_EQ(o.Cursor.CurLat, c.Placed) << c.Written;
        EXPECT_EQ(At(o, 1, 1, kFirstLon, c.Placed), 1.25f) << c.Written;
    }
}

// The irregular spacings and what the cut rules make of them, dose k (1-based)
// per longitude index 0..60 (0 = not stored).
struct SpacingCase {
    // Month, Day and Lat are both the cursor expected after the line and the place where its row
    // is read.
    const char* Rule;
    std::string Line;
    int Month, Day, Lat;
    std::function<double(int lonIndex)> Dose;
};

std::vector<SpacingCase> SpacingCases() {
    const auto d = NumberedDoses(61);
    const std::string header = "1958 7 15 45.0";
    const auto sixty = NumberedDoses(60);
    auto seventy = NumberedDoses(70);
    // With three blanks, index 0 gets dose 1, indices 1 and 2 get dose 2, and so on until index 60
    // gets 60 / 2 + 1 = 31; the doses after that find no place. With two blanks in the header,
    // month and day both read 7, the day's 31 becomes the latitude, 45.0 becomes the first dose,
    // and dose 61 drops out.
    return {
        {"regular", RegularLine(1958, 7, 15, "45.0", d), 7, 15, 45, [](int k) { return NumberedDose(k + 1); }},
        {"three blanks between doses store each dose twice", JoinLine(header, "  ", d, "   "), 7, 15, 45,
         [](int k) { return k == 0 ? NumberedDose(1) : NumberedDose((k + 1) / 2 + 1); }},
        {"one blank between doses: only the first is read", JoinLine(header, "  ", d, " "), 7, 15, 45,
         [](int) { return NumberedDose(1); }},
        {"one blank everywhere: the latitude becomes every dose", JoinLine(header, " ", d, " "), 7, 15, 45,
         [](int) { return 45.0; }},
        {"one blank after the latitude swallows dose 1", JoinLine(header, " ", d, "  "), 7, 15, 45,
         [](int k) { return k == 60 ? NumberedDose(61) : NumberedDose(k + 2); }},
        {"two blanks in the header shift the fields", JoinLine("1958  7  31  45.0", "  ", d, "  "), 7, 7, 31,
         [](int k) { return k == 0 ? 45.0 : NumberedDose(k); }},
        {"60 doses: the last one twice", RegularLine(1958, 7, 15, "45.0", sixty), 7, 15, 45,
         [](int k) { return NumberedDose(k == 60 ? 60 : k + 1); }},
        {"60 doses and two blanks: the last longitude gets 0", RegularLine(1958, 7, 15, "45.0", sixty) + "  ", 7, 15,
         45, [](int k) { return k == 60 ? 0.0 : NumberedDose(k + 1); }},
        {"doses beyond 61 are ignored", RegularLine(1958, 7, 15, "45.0", seventy), 7, 15, 45,
         [](int k) { return NumberedDose(k + 1); }},
        {"blanks after the last dose do no harm", RegularLine(1958, 7, 15, "45.0", d) + "     ", 7, 15, 45,
         [](int k) { return NumberedDose(k + 1); }},
        {"a tab after a dose is trimmed", RegularLine(1958, 7, 15, "45.0", d) + "\t", 7, 15, 45,
         [](int k) { return NumberedDose(k + 1); }},
    };
}

TEST(ParseLine, IrregularSpacingFollowsTheCutRules) {
    for (const auto& c : SpacingCases()) {
        const Outcome o = Parsed(c.Line);
        EXPECT_EQ(o.Cursor.CurMonth, c.Month) << c.Rule;
        EXPECT_EQ(o.Cursor.CurDay, c.Day) << c.Rule;
        EXPECT_EQ(o.Cursor.CurLat, c.Lat) << c.Rule;
        // The row is read at the table's date and latitude, not the parsed ones, so a wrong cursor
        // cannot lead to an index outside the grid.
        EXPECT_EQ(Row(o, c.Month, c.Day, c.Lat), Expected(c.Dose)) << c.Rule;
    }
}

TEST(ParseLine, MalformedDosesStoreTheirValueOrZero) {
    auto d = NumberedDoses(61);
    d[0] = "1,5";  // comma: not a number
    d[1] = "-1";   // stored as it is; statistics skip it
    d[2] = "abc";
    d[3] = "1.5e2";  // exponent
    d[4] = ".5";     // bare point repaired
    d[5] = "7.";     // trailing point removed
    d[6] = "+3";
    d[7] = "1\t2";  // a tab inside a word makes it malformed
    const Outcome o = Parsed(RegularLine(1960, 3, 7, "50.0", d));
    const std::vector<float> expected = {0.0f, -1.0f, 0.0f, 150.0f, 0.5f, 7.0f, 3.0f, 0.0f};
    const std::vector<float> row = Row(o, 3, 7, 50);
    EXPECT_EQ(std::vector<float>(row.begin(), row.begin() + 8), expected);
    // The ninth dose still lands on the ninth longitude: a malformed dose neither ends the line
    // nor shifts those after it.
    EXPECT_EQ(row[8], 9.25f);
}

TEST(ParseLine, LinesOutsideTheGridSetTheCursorAndStoreNothing) {
    struct Case {
        const char* Rule;
        std::string Line;
        // Written as year, month, day, a fourth value that the checks below do not read, and
        // latitude.
        ParseCursor Cursor;
    };
    const auto d = NumberedDoses(61);
    // The latitude written 80.6 rounds to 81, just off the grid. Position 5 is the month's digit,
    // right after "1958 ", and the x put there reads as month 0. A year of -1 becomes 65536 - 1 =
    // 65535. The lone 1e39 would overflow a float, but month 13 keeps it from being read.
    const Case cases[] = {
        {"empty line", "", {0, 0, 0, 0, 0}},
        {"leading blank reads the year as month", " " + RegularLine(1958, 7, 15, "45.0", d), {1958, 1958, 7, 0, 15}},
        {"month 13", RegularLine(1958, 13, 1, "45.0", d), {1958, 13, 1, 0, 45}},
        {"day 32", RegularLine(1958, 1, 32, "45.0", d), {1958, 1, 32, 0, 45}},
        {"latitude 30", RegularLine(1958, 1, 1, "30.0", d), {1958, 1, 1, 0, 30}},
        {"latitude 81", RegularLine(1958, 1, 1, "80.6", d), {1958, 1, 1, 0, 81}},
        {"malformed month", RegularLine(1958, 0, 1, "45.0", d).replace(5, 1, "x"), {1958, 0, 1, 0, 45}},
        {"year -1 wraps to 16 bits", RegularLine(-1, 13, 1, "45.0", d), {65535, 13, 1, 0, 45}},
        {"huge dose on a line outside the grid is not read",
         RegularLine(1958, 13, 1, "45.0", {"1e39"}),
         {1958, 13, 1, 0, 45}},
    };
    for (const auto& c : cases) {
        const Outcome o = Parsed(c.Line);
        EXPECT_FALSE(o.Error) << c.Rule;
        EXPECT_EQ(o.Cursor.CurYear, c.Cursor.CurYear) << c.Rule;
        EXPECT_EQ(o.Cursor.CurMonth, c.Cursor.CurMonth) << c.Rule;
        EXPECT_EQ(o.Cursor.CurDay, c.Cursor.CurDay) << c.Rule;
        EXPECT_EQ(o.Cursor.CurLat, c.Cursor.CurLat) << c.Rule;
        // Static storage keeps this zeroed grid off the stack and lets the cases share it.
        static const YearGridArray kEmpty{};
        EXPECT_EQ(std::memcmp(o.Grid->Cells, kEmpty, sizeof(YearGridArray)), 0) << c.Rule;
    }
}

TEST(ParseLine, OverflowRaisesAfterStoringTheEarlierLongitudes) {
    struct Case {
        const char* Rule;
        const char* Dose;
        bool Overflows;
    };
    // 3.4028235e38 is slightly above the largest float but nearer to it than half a step, so it
    // rounds down and raises nothing. The long number is 1e39 written out. 1e-60 fits a double but
    // lies below the smallest float and becomes 0.
    const Case cases[] = {
        {"above the largest float", "3.5e38", true},
        {"beyond a double", "1e400", true},
        {"negative overflow", "-3.5e38", true},
        {"the largest float itself", "3.40282347e38", false},
        {"rounds down to the largest float", "3.4028235e38", false},
        {"40 digits without exponent", "1000000000000000000000000000000000000000", true},
        {"underflow is zero, no error", "1e-60", false},
    };
    for (const auto& c : cases) {
        auto d = NumberedDoses(61);
        // Index 10 is longitude -15, with ten good doses before it and fifty after.
        d[10] = c.Dose;
        const Outcome o = Parsed(RegularLine(1958, 2, 3, "60.0", d));
        EXPECT_EQ(o.Error.has_value(), c.Overflows) << c.Rule;
        // The cursor is complete before the doses are read, so it holds the latitude even when a
        // dose overflows.
        EXPECT_EQ(o.Cursor.CurLat, 60) << c.Rule;
        if (!c.Overflows) continue;
        EXPECT_EQ(*o.Error, "Floating point overflow");
        const std::vector<float> row = Row(o, 2, 3, 60);
        EXPECT_EQ(row[9], 10.25f) << "longitudes before the failing one are stored";
        EXPECT_EQ(row[10], 0.0f);
        EXPECT_EQ(row[11], 0.0f) << "nothing after it";
    }
}

TEST(ParseLine, LatitudeBeyondADoubleRaisesOverflow) {
    const Outcome o = Parsed(RegularLine(1958, 2, 3, "1e999", NumberedDoses(61)));
    ASSERT_TRUE(o.Error);
    EXPECT_EQ(*o.Error, "Floating point overflow");
    // Year, month and day are taken before the latitude, so the day is set although the latitude
    // raises.
    EXPECT_EQ(o.Cursor.CurDay, 3);
}

// Both ways of taking a line apart must agree on every line, on every CPU
// path: the cursor, the error and every cell of the grid.
void ExpectSameAsCuts(const std::string& line, const std::string& what) {
    const Outcome byCuts = ByCuts(line);
    for (CpuPath path : test::RunnableCpuPaths()) {
        const Outcome fast = Parsed(line, path);
        const std::string where = std::string(CpuPathName(path)) + ": " + what;
        EXPECT_EQ(fast.Cursor.CurYear, byCuts.Cursor.CurYear) << where;
        EXPECT_EQ(fast.Cursor.CurMonth, byCuts.Cursor.CurMonth) << where;
        EXPECT_EQ(fast.Cursor.CurDay, byCuts.Cursor.CurDay) << where;
        EXPECT_EQ(fast.Cursor.CurLat, byCuts.Cursor.CurLat) << where;
        EXPECT_EQ(fast.Error, byCuts.Error) << where;
        EXPECT_EQ(std::memcmp(fast.Grid->Cells, byCuts.Grid->Cells, sizeof(YearGridArray)), 0) << where;
    }
}

TEST(ParseLine, FastWalkAgreesWithCutRulesOnEveryIrregularCase) {
    for (const auto& c : SpacingCases()) ExpectSameAsCuts(c.Line, c.Rule);
    // These lines miss fields or begin with an empty one, so the two ways must also agree on where
    // a line runs out.
    ExpectSameAsCuts(" " + RegularLine(1958, 7, 15, "45.0", NumberedDoses(61)), "leading blank");
    ExpectSameAsCuts("", "empty");
    ExpectSameAsCuts("1958 7 15 45.0", "header only");
    ExpectSameAsCuts("1958 7 15 45.0  ", "header and two blanks");
    ExpectSameAsCuts("1958 7 15", "no latitude");
    // The same layouts with doses the vector paths take.
    std::mt19937 rng(7);
    const auto d = test::ShapedDoses(rng, 61);
    const std::string header = "1958 7 15 45.0";
    auto huge = d;
    // 4e38 fits a double but not a float, so the line fails at its 21st dose and the twenty before
    // it must be stored alike.
    huge[20] = "4e38";
    const struct {
        const char* Rule;
        std::string Line;
    } shaped[] = {
        {"regular", RegularLine(1958, 7, 15, "45.0", d)},
        {"three blanks between doses", JoinLine(header, "  ", d, "   ")},
        {"one blank between doses", JoinLine(header, "  ", d, " ")},
        {"one blank everywhere", JoinLine(header, " ", d, " ")},
        {"one blank after the latitude", JoinLine(header, " ", d, "  ")},
        {"two blanks in the header", JoinLine("1958  7  31  45.0", "  ", d, "  ")},
        {"60 doses", RegularLine(1958, 7, 15, "45.0", test::ShapedDoses(rng, 60))},
        {"60 doses and two blanks", RegularLine(1958, 7, 15, "45.0", test::ShapedDoses(rng, 60)) + "  "},
        {"62 doses", RegularLine(1958, 7, 15, "45.0", test::ShapedDoses(rng, 62))},
        {"blanks after the last dose", RegularLine(1958, 7, 15, "45.0", d) + "     "},
        {"a blank and text after the last dose", RegularLine(1958, 7, 15, "45.0", d) + " x"},
        {"a tab after the last dose", RegularLine(1958, 7, 15, "45.0", d) + "\t"},
        {"leading blank", " " + RegularLine(1958, 7, 15, "45.0", d)},
        {"overflow in the middle", RegularLine(1958, 7, 15, "45.0", huge)},
        {"latitude outside the grid", RegularLine(1958, 7, 15, "81.0", d)},
        {"latitude rounded", RegularLine(1958, 7, 15, "44.5", d)},
    };
    // The prefix tells these failures from those of the numbered doses, whose rules have similar
    // names.
    for (const auto& c : shaped) ExpectSameAsCuts(c.Line, std::string("shaped doses, ") + c.Rule);
}

TEST(ParseLine, FastWalkAgreesWithCutRulesOnRandomDamage) {
    // Regular lines with random bytes changed, inserted or removed: doses of
    // any size, and doses of the shapes the vector paths take.
    std::mt19937 rng(20261231);
    // Beside the characters of numbers it holds blanks, a tab, control characters, a CR and a byte
    // above 127. A hex escape takes in every hex digit that follows, so a digit or a letter from a
    // to f placed right after \xb0 would become part of it.
    const std::string alphabet = "0123456789 .-+eE,\t\x01\xb0x\x1a\r";
    for (int n = 0; n < 1200; ++n) {
        std::vector<std::string> doses;
        // The counts lie on both sides of 61, so lines come out short, exact and too long.
        std::uniform_int_distribution<int> count(55, 63);
        const bool shaped = n % 2 == 1;
        for (int k = count(rng); k > 0; --k)
            doses.push_back(shaped ? test::ShapedDose(rng)
                                   : std::to_string(rng() % 40) + "." + std::to_string(rng() % 10000));
        // Before the damage, date and latitude lie on the grid: years 1958 to 1960, latitudes 31
        // to 80.
        std::string line = RegularLine(1958 + static_cast<int>(rng() % 3), 1 + static_cast<int>(rng() % 12),
                                       1 + static_cast<int>(rng() % 31), std::to_string(31 + rng() % 50) + ".0", doses);
        // Counting down to 0 inclusive makes one to three edits, so no line goes undamaged by
        // choice, though an edit may change nothing.
        for (int edits = static_cast<int>(rng() % 3); edits >= 0; --edits) {
            // The position may be one past the last character. An insertion there appends; a
            // change or removal there is skipped by the size checks.
            const std::size_t at = rng() % (line.size() + 1);
            const char c = alphabet[rng() % alphabet.size()];
            switch (rng() % 3) {
                case 0:
                    if (at < line.size()) line[at] = c;
                    break;
                case 1: line.insert(at, 1, c); break;
                default:
                    if (at < line.size()) line.erase(at, 1);
                    break;
            }
        }
        // The message carries the line itself because the seed alone may not bring it back:
        // compilers may evaluate the arguments that draw from rng in different orders.
        ExpectSameAsCuts(line, "random line: " + line);
        // Stops at the first line that fails, so one fault does not fill the log with up to 1200
        // reports.
        if (HasFailure()) break;
    }
}

TEST(ParseLineAtLatitude, AgreesWithTheFullParseAtItsLatitude) {
    // One scratch string serves each line and path in turn, so text left by an earlier parse must
    // not affect a later one.
    std::string scratch;
    auto huge = NumberedDoses(61);
    huge[30] = "9e99";
    // The wanted latitude is 45, so the lines at 46 should leave its row at 0. The one at 46 with
    // 9e99 must still raise the same error as the full parse. The last two carry a CR, at the end
    // and inside the line.
    const std::string lines[] = {
        RegularLine(1958, 7, 15, "45.0", NumberedDoses(61)),
        RegularLine(1958, 7, 15, "46.0", NumberedDoses(61)),
        RegularLine(1958, 7, 15, "46.0", huge),
        RegularLine(1958, 7, 15, "45.0", huge),
        JoinLine("1958 7 15 46.0", " ", NumberedDoses(61), " "),
        RegularLine(1958, 7, 15, "46.0", NumberedDoses(61)) + "\r",
        "1958 7 15 46.0  1.0\r  2.0",
    };
    for (CpuPath path : test::RunnableCpuPaths()) {
        for (const auto& line : lines) {
            ParseCursor full, partial;
            std::optional<std::string> fullError, partialError;
            const auto fullGrid = std::make_unique<GridCopy>();
            const auto partialGrid = std::make_unique<GridCopy>();
            // Each parse has its own try block, so an overflow in the full parse does not keep the
            // other from running.
            try {
                ParseLine(line, full, fullGrid->Cells, scratch, path);
            } catch (const PlatformError& e) {
                fullError = e.what();
            }
            try {
                test::ParseLineAtLatitudeAlone(line, partial, partialGrid->Cells, scratch, 45, path);
            } catch (const PlatformError& e) {
                partialError = e.what();
            }
            // Only the row at latitude 45 is compared, as the full parse also stores rows at 46.
            // GridDose takes the latitude before the longitude, the reverse of At.
            std::vector<float> fullRow, partialRow;
            for (int lon = kFirstLon; lon <= kLastLon; ++lon) {
                fullRow.push_back(GridDose(fullGrid->Cells, 7, 15, {45, lon}));
                partialRow.push_back(GridDose(partialGrid->Cells, 7, 15, {45, lon}));
            }
            EXPECT_EQ(fullError, partialError) << line;
            EXPECT_EQ(full.CurLat, partial.CurLat) << line;
            EXPECT_EQ(full.CurMonth, partial.CurMonth) << line;
            EXPECT_EQ(fullRow, partialRow) << CpuPathName(path) << ": " << line;
        }
    }
}

}  // namespace
}  // namespace cie
