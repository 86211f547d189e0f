// SPDX-License-Identifier: GPL-3.0-or-later
#include <sstream>

#include "export/daily_sums_export.h"
#include "export_fixture.h"
#include "text/calendar.h"
#include "viewer/export_commands.h"
#include "viewer/span_years.h"

namespace cie {
namespace {

using test::CrLfLines;
using test::ExportTest;
using test::YearData;

// Runs the daily sums export from the date controls to the finished lines. YearData writes the
// year files, Dates sets the range, and ExportLines returns the title, the column heading and one
// row for each day. The export takes its dates from the range and its doses from the year files,
// so years without a file still give rows, with 0. The tests also check what the export shows
// while it runs and that it leaves the viewer's statistics alone. This title belongs to the cell
// used by most tests.
const char* const kFirstLine = "Daily sums 0\xB0 [E]50\xB0 [N] CIE dose [kJ/m2]";

class DailySumsTest : public ExportTest {
protected:
    // The data rows of a Daily sums export over the given dates.
    std::vector<std::string> Rows(int d1, int m1, int y1, int d2, int m2, int y2) {
        Dates(d1, m1, y1, d2, m2, y2);
        std::vector<std::string> lines = ExportLines(ExportDailySums);
        EXPECT_GE(lines.size(), 2u);
        EXPECT_EQ(lines.at(0), kFirstLine);
        EXPECT_EQ(lines.at(1), "RRRR;MM;DD; VALUE");
        // Drops the title and the column heading, which were checked just above.
        return std::vector<std::string>(lines.begin() + 2, lines.end());
    }
    // Each row's date must follow the one before by exactly one day.
    void ExpectConsecutiveDays(const std::vector<std::string>& rows) {
        int previous = 0;
        for (const std::string& row : rows) {
            // The fields have fixed columns: in "1960; 3; 7" the year starts at 0, the month at 5
            // and the day at 8. std::stoi skips the blank that pads a single digit.
            const int date =
                EncodeDate(std::stoi(row.substr(0, 4)), std::stoi(row.substr(5, 2)), std::stoi(row.substr(8, 2)));
            // Zero means that no row has been seen yet. Encoded dates count days, so the step of 1
            // also holds across the end of a month or a year.
            if (previous != 0) {
                ASSERT_EQ(date, previous + 1) << row;
            }
            previous = date;
        }
    }
};

TEST_F(DailySumsTest, WorkedExampleWithEitherSeparator) {
    YearData().Dose(3, 7, 50, 0, "12.3456").Dose(3, 8, 50, 0, "5.1").WriteTo(data_, 1960);
    // A dose takes at least 8 characters with five decimals, so 5.1 is padded with a blank and
    // 12.3456 is not.
    EXPECT_EQ(Rows(7, 3, 1960, 8, 3, 1960), (std::vector<std::string>{"1960; 3; 7;12.34560", "1960; 3; 8; 5.10000"}));
    view_.Semicolon = false;
    const std::vector<std::string> lines = ExportLines(ExportDailySums);
    EXPECT_EQ(lines.at(1), "RRRR,MM,DD, VALUE");
    EXPECT_EQ(lines.at(2), "1960, 3, 7,12.34560");
}

TEST_F(DailySumsTest, BodyStreamsRowsIntoAnyStream) {
    YearData().Dose(3, 7, 50, 0, "12.3456").WriteTo(data_, 1960);
    ExportRequest request;
    request.Kind = ExportKind::DailySums;
    request.Separator = ";";
    request.Cell = PlaceOf(GridCell{50, 0});
    request.StartDate = EncodeDate(1960, 3, 7);
    request.EndDate = EncodeDate(1960, 3, 7);
    request.FirstYear = request.LastYear = 1960;
    std::ostringstream out;
    SpanYearReader years(state_.Reader, view_, request.Cell);
    WriteDailySums(out, request, years.Source());
    // The body begins with the column heading, as the title is not part of what WriteDailySums
    // writes. Lines end in CR LF in a plain string stream too.
    EXPECT_EQ(out.str(), "RRRR;MM;DD; VALUE\r\n1960; 3; 7;12.34560\r\n");
}

TEST_F(DailySumsTest, RowsCoverExactlyTheRangeAndTheCalendar) {
    struct Case {
        const char* Rule;
        int D1, M1, Y1, D2, M2, Y2;
        std::size_t Rows;
        const char* First;
        const char* Last;
    };
    // No year files exist here, so the rows depend on the calendar alone. From 15 March to 2 April
    // gives 17 + 2 = 19 rows, and a leap year gives 366.
    const Case cases[] = {
        {"range inside a year", 15, 3, 1960, 2, 4, 1960, 19, "1960; 3;15; 0.00000", "1960; 4; 2; 0.00000"},
        {"common year", 1, 1, 1961, 31, 12, 1961, 365, "1961; 1; 1; 0.00000", "1961;12;31; 0.00000"},
        {"leap year", 1, 1, 1960, 31, 12, 1960, 366, "1960; 1; 1; 0.00000", "1960;12;31; 0.00000"},
        {"one day", 29, 2, 1960, 29, 2, 1960, 1, "1960; 2;29; 0.00000", "1960; 2;29; 0.00000"},
        {"across a year end", 30, 12, 1960, 2, 1, 1961, 4, "1960;12;30; 0.00000", "1961; 1; 2; 0.00000"},
    };
    for (const auto& c : cases) {
        const std::vector<std::string> rows = Rows(c.D1, c.M1, c.Y1, c.D2, c.M2, c.Y2);
        ASSERT_EQ(rows.size(), c.Rows) << c.Rule;
        EXPECT_EQ(rows.front(), c.First) << c.Rule;
        EXPECT_EQ(rows.back(), c.Last) << c.Rule;
        ExpectConsecutiveDays(rows);
    }
}

TEST_F(DailySumsTest, EmptyRangeWritesTheHeaderOnly) {
    struct Case {
        const char* Rule;
        int D1, M1, Y1, D2, M2, Y2;
        std::size_t YearsRead;
    };
    // Years are walked first and days within them second. An end year before the start year
    // therefore reads nothing, while a reversed range inside 1960 still reads that year once
    // before it finds no day to write.
    const Case cases[] = {
        {"end year before start year", 1, 1, 1960, 31, 12, 1959, 0},
        {"end date before start date in one year", 10, 3, 1960, 5, 3, 1960, 1},
    };
    for (const auto& c : cases) {
        // Drops the events of the previous case, so the counts below belong to this export.
        view_.Forget();
        EXPECT_TRUE(Rows(c.D1, c.M1, c.Y1, c.D2, c.M2, c.Y2).empty()) << c.Rule;
        EXPECT_EQ(view_.Label9Visibility, (std::vector<bool>{true, false})) << c.Rule;
        EXPECT_EQ(view_.EventsStartingWith("Label9=").size(), c.YearsRead) << c.Rule;
        EXPECT_EQ(view_.Progress.empty(), c.YearsRead == 0) << c.Rule;
    }
}

TEST_F(DailySumsTest, DosesAreWrittenAsStoredAndNeverCut) {
    YearData()
        .Dose(1, 1, 50, 0, "123.456")
        .Dose(1, 2, 50, 0, "-1.5")
        .Dose(1, 3, 50, 0, "-12.5")
        .Dose(1, 4, 50, 0, "0.015625")
        .Dose(1, 5, 50, 0, "99.999999")
        .WriteTo(data_, 1960);
    // The width is a minimum, so 123.456 and -12.5 make the row longer instead of losing digits.
    // 0.015625 is an exact tie at five decimals and goes up to 0.01563, where rounding halves to
    // even would give 0.01562. 99.999999 already becomes 100 when stored as a float. Negative
    // doses are written as well, although the statistics skip them.
    EXPECT_EQ(Rows(1, 1, 1960, 5, 1, 1960),
              (std::vector<std::string>{"1960; 1; 1;123.45600", "1960; 1; 2;-1.50000", "1960; 1; 3;-12.50000",
                                        "1960; 1; 4; 0.01563", "1960; 1; 5;100.00000"}));
}

TEST_F(DailySumsTest, EveryPassIsDatedWithItsOwnYear) {
    struct Case {
        const char* Rule;
        std::string Bytes1960;  // 1959 has no file at all
    };
    const std::string regular = YearData().Dose(1, 1, 50, 0, "3.5").Bytes(1960);
    // The rows differ in what the last line of 1960 leaves in the parse cursor: a normal date,
    // month 0, another year or garbage. None of this may reach the dates written, which must
    // follow the year being exported.
    const Case cases[] = {
        {"regular file", regular},
        {"file ending in a blank line", regular + "\r\n"},
        {"last line naming another year", regular + YearData().Dose(6, 6, 40, 0, "1.0").Bytes(1961)},
        {"malformed last line", regular + "garbage"},
    };
    YearData().Dose(12, 31, 50, 0, "2.25").WriteTo(data_, 1958);
    for (const auto& c : cases) {
        test::WriteYearFile(data_, 1960, c.Bytes1960);
        const std::vector<std::string> rows = Rows(31, 12, 1958, 1, 1, 1960);
        ASSERT_EQ(rows.size(), 1u + 365u + 1u) << c.Rule;
        EXPECT_EQ(rows.front(), "1958;12;31; 2.25000") << c.Rule;
        EXPECT_EQ(rows[1], "1959; 1; 1; 0.00000") << c.Rule;
        // Row 0 is the single day of 1958, so the 365 days of 1959 fill rows 1 to 365 and 1960
        // starts at 366.
        EXPECT_EQ(rows[365], "1959;12;31; 0.00000") << c.Rule;
        EXPECT_EQ(rows.back(), "1960; 1; 1; 3.50000") << c.Rule;
        ExpectConsecutiveDays(rows);
    }
}

TEST_F(DailySumsTest, MissingFirstYearRightAfterStartIsDatedToo) {
    // Nothing read since start: the cursor's year is still 0.
    const std::vector<std::string> rows = Rows(1, 1, 1958, 3, 1, 1958);
    EXPECT_EQ(rows, (std::vector<std::string>{"1958; 1; 1; 0.00000", "1958; 1; 2; 0.00000", "1958; 1; 3; 0.00000"}));
    EXPECT_FALSE(view_.Label9Visible());
}

TEST_F(DailySumsTest, WholeSpanOfEmptyYearsHas16436Rows) {
    const std::vector<std::string> rows = Rows(1, 1, 1958, 31, 12, 2002);
    // 45 years of 365 days make 16425, and the 11 leap years from 1960 to 2000 add one day each.
    ASSERT_EQ(rows.size(), 16436u);
    EXPECT_EQ(rows.front(), "1958; 1; 1; 0.00000");
    EXPECT_EQ(rows.back(), "2002;12;31; 0.00000");
    ExpectConsecutiveDays(rows);
}

TEST_F(DailySumsTest, ShowsEachYearAndLeavesStatisticsTableAndFlags) {
    YearData().Dose(1, 1, 50, 0, "2.5").WriteTo(data_, 1958);
    // Loads 1958 first, so there are real statistics that the export could disturb, then keeps
    // copies to compare with.
    ReadYear(state_, view_);
    const StatisticsRecord before = state_.Statistics;
    const bool reload = state_.ReloadNeeded;
    view_.Forget();
    Rows(1, 1, 1959, 31, 12, 1960);
    // The order matters: the file name is asked for before any year is read, and the label shows
    // the year and is repainted before progress starts.
    EXPECT_EQ(std::vector<std::string>(view_.Events.begin(), view_.Events.begin() + 5),
              (std::vector<std::string>{"ask Daily_sums_1_1_1959-31_12_1960_0E50N.csv", "label9 shown", "Label9=1959",
                                        "repaint", "progress 0"}));
    EXPECT_EQ(view_.EventsStartingWith("Label9="), (std::vector<std::string>{"Label9=1959", "Label9=1960"}));
    EXPECT_EQ(view_.Events.back(), "label9 hidden");
    EXPECT_EQ(view_.CellWrites, 0);
    EXPECT_TRUE(view_.EventsStartingWith("Label6=").empty());
    EXPECT_TRUE(view_.EventsStartingWith("StaticText1=").empty());
    EXPECT_EQ(state_.Statistics.MonthSum[1], before.MonthSum[1]);
    EXPECT_EQ(state_.Statistics.TotalAvg, before.TotalAvg);
    EXPECT_EQ(state_.Statistics.YearCount, before.YearCount);
    EXPECT_EQ(state_.ReloadNeeded, reload);
    EXPECT_TRUE(state_.SingleYearView);
    // The export counts days with counters of its own: the parse cursor keeps
    // the last line read (1959 and 1960 have no file).
    EXPECT_EQ(state_.Reader.Cursor.CurYear, 1958);
}

TEST_F(DailySumsTest, ReadYearAfterwardsReadsItsYearAgain) {
    YearData().Dose(1, 1, 50, 0, "2.5").WriteTo(data_, 1958);
    YearData().Dose(1, 1, 50, 0, "9.5").WriteTo(data_, 1959);
    ReadYear(state_, view_);
    Rows(1, 1, 1958, 31, 12, 1959);  // the grid now holds 1959
    view_.Forget();
    view_.Set(Spin::StartDay, 1);
    ReadYear(state_, view_);  // no reload pending, but the grid is not 1958 any more
    // A first progress value of 0 shows that the file was read again and not taken from the grid.
    EXPECT_EQ(view_.Progress.front(), 0);
    // The two years differ on 1 January, 2.5 in 1958 and 9.5 in 1959, so this value shows which
    // year the table holds.
    EXPECT_EQ(view_.Cell(1, 1), test::Cell22("2.50000"));
    EXPECT_EQ(view_.CaptionText(Caption::DayValue), "2.50000");
}

TEST_F(DailySumsTest, OutOfRangeCellIsKeptInsideTheGrid) {
    YearData().Dose(1, 1, 31, -25, "4.5").WriteTo(data_, 1960);
    view_.Set(Spin::Latitude, 20);
    view_.Set(Spin::Longitude, -40);
    Dates(1, 1, 1960, 1, 1, 1960);
    const std::vector<std::string> lines = ExportLines(ExportDailySums);
    // Latitude 20 and longitude -40 are moved to the nearest cell of the grid, 31 and -25, where
    // the dose was placed. The title names the cell actually used and not the one asked for.
    EXPECT_EQ(lines.at(0), "Daily sums -25\xB0 [E]31\xB0 [N] CIE dose [kJ/m2]");
    EXPECT_EQ(lines.at(2), "1960; 1; 1; 4.50000");
}

TEST_F(DailySumsTest, YearOutsideTheControlsOnlyNamesAMissingFile) {
    const std::vector<std::string> rows = Rows(30, 12, 1957, 1, 1, 1958);
    // The year 1957 is not moved into the range of the controls: its days keep their own dates,
    // and the absent file gives 0.
    EXPECT_EQ(rows, (std::vector<std::string>{"1957;12;30; 0.00000", "1957;12;31; 0.00000", "1958; 1; 1; 0.00000"}));
}

}  // namespace
}  // namespace cie
