// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "engine/year_grid.h"
#include "support/recording_view.h"
#include "support/year_data.h"
#include "text/platform_error.h"
#include "viewer/commands.h"
#include "viewer/viewer_state.h"

namespace cie {
namespace {

using test::Cell22;
using test::RecordingView;
using test::YearData;

// Drives the window's commands against a RecordingView, which stands in for the window and notes
// what is written to it. Spin values set on the view are the input; the commands read year files
// from state_.Reader.DataDir and write table cells, captions and progress. Two flags in
// ViewerState link one command to the next: ReloadNeeded makes the next ReadYear read its file
// again, and SingleYearView tells whether the table shows one year. Setting a spin value runs no
// command, so each test calls the command itself. kEmptyRow holds the start values that a row
// without valid doses shows.
const std::string kEmptyRow[4] = {Cell22("0.00000"), Cell22("0.00000"), Cell22("9999.00000"), Cell22("-9999.00000")};

// Each test gets its own folder with one year file, 1958, and a window that has been prepared but
// has read nothing.
class ViewingCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = test::FreshFolder(std::string(info->test_suite_name()) + "_" + info->name());
        state_.Reader.DataDir = dir_.string();
        // 1958 at 50 N 0 E: January 8.0 over three days, one July day;
        // at 45 N -5 E one day of its own.
        YearData()
            .Dose(1, 1, 50, 0, "2.5")
            .Dose(1, 2, 50, 0, "1.5")
            .Dose(1, 31, 50, 0, "4.0")
            .Dose(7, 15, 50, 0, "30.25")
            .Dose(4, 30, 50, 0, "-1.5")
            .Dose(3, 3, 45, -5, "7.75")
            .WriteTo(dir_, 1958);
        // Preparing the window writes headings. Forget drops those records, so counts and event
        // lists in a test hold only what its own commands did; the texts of cells and captions
        // stay.
        PrepareShownWindow(state_, view_);
        view_.Forget();
    }
    // Columns 1 to 4 are the monthly sum, the daily average, the minimum and the maximum; column 0
    // holds the row's name, hence the index shifted by one.
    void ExpectRow(int row, const std::string (&cells)[4], const std::string& what) {
        for (int column = 1; column <= 4; ++column)
            EXPECT_EQ(view_.Cell(column, row), cells[column - 1]) << what << " column " << column;
    }
    std::filesystem::path dir_;
    ViewerState state_;
    RecordingView view_;
};

TEST_F(ViewingCommandsTest, ShownWindowHasTheFixedHeadingsAndAPendingReload) {
    // A separate pair, because the fixture's view has already been prepared and its records
    // dropped.
    ViewerState freshState;
    RecordingView fresh;
    PrepareShownWindow(freshState, fresh);
    struct Case {
        int Column, Row;
        const char* Text;
    };
    const Case cases[] = {
        {0, 0, "MONTH\\CIE [kJ/m2] "}, {1, 0, " AVG MONT. SUM"},     {2, 0, " AVG DAILY SUM"},
        {3, 0, " MIN DAILY SUM"},      {4, 0, " MAX DAILY SUM"},     {0, 1, "               I"},
        {0, 2, "               II"},   {0, 3, "               III"}, {0, 4, "               IV"},
        {0, 5, "               V"},    {0, 6, "              VI"},   {0, 7, "              VII"},
        {0, 8, "              VIII"},  {0, 9, "               IX"},  {0, 10, "               X"},
        {0, 11, "              XI"},   {0, 12, "              XII"}, {0, 13, "            YEAR"},
    };
    for (const auto& c : cases) EXPECT_EQ(fresh.Cell(c.Column, c.Row), c.Text) << c.Column << "," << c.Row;
    // Five headings in row 0 and thirteen names in column 0, each cell written once.
    EXPECT_EQ(fresh.CellWrites, 18);
    // Row 0 left to right, then column 0 top to bottom.
    EXPECT_EQ(fresh.Events[4], "cell 4,0");
    EXPECT_EQ(fresh.Events[5], "cell 0,1");
    for (int row = 1; row <= 13; ++row)
        for (int column = 1; column <= 4; ++column) EXPECT_EQ(fresh.Cell(column, row), "");
    // The pending reload is what makes the first ReadYear open a file.
    EXPECT_TRUE(freshState.ReloadNeeded);
    EXPECT_FALSE(freshState.SingleYearView);
}

TEST_F(ViewingCommandsTest, ReadYearShowsTheStartYearAtTheCell) {
    ReadYear(state_, view_);
    EXPECT_EQ(view_.CaptionText(Caption::TableTitle),
              "Monthly statistic     Year: 1958  Geographic coordinates: 50 N 0 E");
    // 2.5 + 1.5 + 4.0 is 8.0, and over three days that averages 2.66667.
    ExpectRow(1, {Cell22("8.00000"), Cell22("2.66667"), Cell22("1.50000"), Cell22("4.00000")}, "January");
    // Day 1 of July is missing, so its sum is not averaged over years: it stays the plain sum.
    ExpectRow(7, {Cell22("30.25000"), Cell22("30.25000"), Cell22("30.25000"), Cell22("30.25000")}, "July");
    ExpectRow(2, kEmptyRow, "February");
    // 8.0 + 30.25 is 38.25, and over four days 9.5625. The -1.5 of 30 April counts neither in the
    // sum nor in the days, and does not become the minimum.
    ExpectRow(13, {Cell22("38.25000"), Cell22("9.56250"), Cell22("1.50000"), Cell22("30.25000")}, "year");
    EXPECT_EQ(view_.CaptionText(Caption::DayValue), "2.50000");
    // Thirteen rows of four values; the headings are not written again.
    EXPECT_EQ(view_.CellWrites, 52);
    EXPECT_EQ(state_.Statistics.YearCount, 1);
    EXPECT_FALSE(state_.ReloadNeeded);
    EXPECT_TRUE(state_.SingleYearView);
    EXPECT_EQ(view_.Progress, (std::vector<int>{0, 9, 9, 9, 27, 36, 63}));
}

TEST_F(ViewingCommandsTest, CaptionsNameYearOrSpanAndLocation) {
    struct Case {
        const char* Rule;
        int From, To, Lat, Lon;
        // A pointer to the command lets one table cover both ReadYear and ReadYears.
        void (*Command)(ViewerState&, View&);
        const char* Label6;
    };
    const Case cases[] = {
        {"one year", 1958, 2002, 50, 0, ReadYear, "Monthly statistic     Year: 1958  Geographic coordinates: 50 N 0 E"},
        {"negative longitude keeps its sign", 1958, 2002, 50, -5, ReadYear,
         "Monthly statistic     Year: 1958  Geographic coordinates: 50 N -5 E"},
        {"span", 1958, 1959, 50, 0, ReadYears,
         "Monthly statistic     Year: 1958-1959  Geographic coordinates: 50 N 0 E"},
        {"span of one year", 1958, 1958, 50, 0, ReadYears,
         "Monthly statistic     Year: 1958-1958  Geographic coordinates: 50 N 0 E"},
        {"span backwards in the controls' order", 2000, 1990, 50, 0, ReadYears,
         "Monthly statistic     Year: 2000-1990  Geographic coordinates: 50 N 0 E"},
        {"a year without file is named all the same", 1970, 2002, 31, 35, ReadYear,
         "Monthly statistic     Year: 1970  Geographic coordinates: 31 N 35 E"},
    };
    for (const auto& c : cases) {
        view_.Set(Spin::StartYear, c.From);
        view_.Set(Spin::EndYear, c.To);
        view_.Set(Spin::Latitude, c.Lat);
        view_.Set(Spin::Longitude, c.Lon);
        // The last case needs no StartYearChanged before it: the ReadYears of the case before
        // leaves a reload pending.
        c.Command(state_, view_);
        EXPECT_EQ(view_.CaptionText(Caption::TableTitle), c.Label6) << c.Rule;
    }
}

TEST_F(ViewingCommandsTest, YearWithoutFileShowsStartValuesIn22Characters) {
    // No file exists for 1970. That is no error: the year counts as empty.
    view_.Set(Spin::StartYear, 1970);
    ReadYear(state_, view_);
    for (int row = 1; row <= 13; ++row) ExpectRow(row, kEmptyRow, "row " + std::to_string(row));
    // Written out in full, so that the padding made by Cell22 is itself checked: 15 blanks and 7
    // characters make 22.
    EXPECT_EQ(kEmptyRow[0], "               0.00000");
    EXPECT_EQ(kEmptyRow[2], "            9999.00000");
    EXPECT_EQ(kEmptyRow[3], "           -9999.00000");
    EXPECT_EQ(view_.CaptionText(Caption::DayValue), "0.00000");
}

TEST_F(ViewingCommandsTest, DayValueIsTheStoredDoseWithoutLeadingBlanks) {
    struct Case {
        const char* Rule;
        int Day, Month, Lat, Lon;
        const char* Shown;
    };
    // The day value comes straight from the stored grid. It shows the -1.5 that the statistics
    // leave out, and a date that does not exist shows the 0 of a slot that was never filled.
    const Case cases[] = {
        {"a dose of the file", 31, 1, 50, 0, "4.00000"},
        {"31 April, never filled", 31, 4, 50, 0, "0.00000"},
        {"a negative dose shows as stored", 30, 4, 50, 0, "-1.50000"},
        {"another cell", 3, 3, 45, -5, "7.75000"},
    };
    for (const auto& c : cases) {
        view_.Set(Spin::StartDay, c.Day);
        view_.Set(Spin::StartMonth, c.Month);
        view_.Set(Spin::Latitude, c.Lat);
        view_.Set(Spin::Longitude, c.Lon);
        ReadYear(state_, view_);
        EXPECT_EQ(view_.CaptionText(Caption::DayValue), c.Shown) << c.Rule;
    }
}

TEST_F(ViewingCommandsTest, ReadYearWithoutPendingReloadRecomputesFromTheGrid) {
    ReadYear(state_, view_);  // the first change of day, month or cell reads the file
    // A read of a file reports progress from 0, so the list of progress values tells whether one
    // took place.
    ASSERT_EQ(view_.Progress.front(), 0);
    std::filesystem::remove(dir_ / "1958.txt");  // a second read would now give an empty year
    view_.Forget();
    // Only the cell and the day change, not the year, so the grid already in memory has all that
    // is needed.
    view_.Set(Spin::Latitude, 45);
    view_.Set(Spin::Longitude, -5);
    view_.Set(Spin::StartDay, 3);
    view_.Set(Spin::StartMonth, 3);
    ReadYear(state_, view_);
    EXPECT_TRUE(view_.Progress.empty()) << "no file read";
    EXPECT_EQ(view_.CaptionText(Caption::TableTitle),
              "Monthly statistic     Year: 1958  Geographic coordinates: 45 N -5 E");
    // The cell has a single dose, which is therefore sum, average, minimum and maximum at once.
    ExpectRow(3, {Cell22("7.75000"), Cell22("7.75000"), Cell22("7.75000"), Cell22("7.75000")}, "March at the new cell");
    ExpectRow(1, kEmptyRow, "January at the new cell");
    EXPECT_EQ(view_.CaptionText(Caption::DayValue), "7.75000");
    EXPECT_EQ(state_.Statistics.YearCount, 1);
    EXPECT_TRUE(state_.SingleYearView);
}

TEST_F(ViewingCommandsTest, ChangingAYearMarksAReloadThatTheNextReadYearDoes) {
    struct Case {
        const char* Rule;
        void (*Change)(ViewerState&, View&);
    };
    const Case cases[] = {
        {"end year changed", EndYearChanged}, {"start year changed", StartYearChanged}, {"read years ran", ReadYears}};
    for (const auto& c : cases) {
        // The file is rewritten between the two reads; the change command alone must not read it,
        // only mark the reload.
        YearData().Dose(1, 1, 50, 0, "2.5").WriteTo(dir_, 1958);
        ReadYear(state_, view_);
        YearData().Dose(1, 1, 50, 0, "6.5").WriteTo(dir_, 1958);
        c.Change(state_, view_);
        EXPECT_TRUE(state_.ReloadNeeded) << c.Rule;
        view_.Forget();
        view_.Set(Spin::StartDay, 2);  // a change of day runs Read year
        ReadYear(state_, view_);
        // A first progress of 0 shows that the file was opened again.
        EXPECT_EQ(view_.Progress.front(), 0) << c.Rule;
        EXPECT_EQ(view_.Cell(1, 1), Cell22("6.50000")) << c.Rule;
        EXPECT_EQ(view_.CaptionText(Caption::TableTitle),
                  "Monthly statistic     Year: 1958  Geographic coordinates: 50 N 0 E")
            << c.Rule;
        // Back to the first day for the next round.
        view_.Set(Spin::StartDay, 1);
    }
}

TEST_F(ViewingCommandsTest, YearChangesRewriteTheButtonsAndResetTheProgress) {
    view_.Set(Spin::StartYear, 1960);
    view_.Set(Spin::EndYear, 1965);
    StartYearChanged(state_, view_);
    // Compares the complete list in order. Both buttons are rewritten whichever year changed: the
    // start year writes BitBtn2 first, the end year BitBtn3.
    EXPECT_EQ(view_.Events,
              (std::vector<std::string>{"progress 0", "BitBtn2=Read year 1960", "BitBtn3=Read years 1960-1965"}));
    view_.Forget();
    // The span now runs backwards, and the button shows it as set, without correction.
    view_.Set(Spin::EndYear, 1950);
    EndYearChanged(state_, view_);
    EXPECT_EQ(view_.Events,
              (std::vector<std::string>{"progress 0", "BitBtn3=Read years 1960-1950", "BitBtn2=Read year 1960"}));
    EXPECT_TRUE(state_.ReloadNeeded);
}

TEST_F(ViewingCommandsTest, ReadYearsTakesTheYearsTogether) {
    // 1959 has doses on two days of January; together with 1958 that makes five January days and
    // six in the whole span.
    YearData().Dose(1, 1, 50, 0, "1.5").Dose(1, 2, 50, 0, "10.0").WriteTo(dir_, 1959);
    ReadYear(state_, view_);  // sets the day value, which Read years leaves alone
    view_.Forget();
    view_.Set(Spin::EndYear, 1960);  // 1960 has no file
    ReadYears(state_, view_);
    // January: 8.0 + 11.5 over the two years whose 1 January was valid; days 1.5..10.
    ExpectRow(1, {Cell22("9.75000"), Cell22("3.90000"), Cell22("1.50000"), Cell22("10.00000")}, "January");
    // The year row is averaged over all three years of the span.
    ExpectRow(13, {Cell22("16.58333"), Cell22("8.29167"), Cell22("1.50000"), Cell22("30.25000")}, "year");
    EXPECT_EQ(state_.Statistics.YearCount, 3);
    EXPECT_EQ(view_.CaptionText(Caption::DayValue), "2.50000");
    EXPECT_EQ(view_.EventsStartingWith("Label9="),
              (std::vector<std::string>{"Label9=1958", "Label9=1959", "Label9=1960"}));
    // Each year: its number, a repaint, then the read.
    EXPECT_EQ(std::vector<std::string>(view_.Events.begin(), view_.Events.begin() + 4),
              (std::vector<std::string>{"label9 shown", "Label9=1958", "repaint", "progress 0"}));
    // Shown once before the first year and hidden once after the last, not for each year.
    EXPECT_EQ(view_.Label9Visibility, (std::vector<bool>{true, false}));
    EXPECT_EQ(view_.Events.back(), "label9 hidden");
    EXPECT_FALSE(state_.SingleYearView);
    // The grid no longer stands for a single year, so a following ReadYear has to load its file
    // again.
    EXPECT_TRUE(state_.ReloadNeeded);
}

TEST_F(ViewingCommandsTest, ReadYearsBackwardsReadsNothingAndShowsStartValues) {
    view_.Set(Spin::StartYear, 2000);
    view_.Set(Spin::EndYear, 1990);
    ReadYears(state_, view_);
    EXPECT_TRUE(view_.Progress.empty());
    EXPECT_EQ(view_.Repaints, 0);
    EXPECT_EQ(view_.Label9Visibility, (std::vector<bool>{true, false}));
    EXPECT_EQ(view_.CaptionText(Caption::YearInProgress), std::string(10, ' '));
    // The count is end - start + 1, here 1990 - 2000 + 1 = -9. It is not raised to zero, and the
    // rows must still come out as start values instead of being divided by it.
    EXPECT_EQ(state_.Statistics.YearCount, -9);
    for (int row = 1; row <= 13; ++row) ExpectRow(row, kEmptyRow, "row " + std::to_string(row));
}

TEST_F(ViewingCommandsTest, ReadYearDoesNothingWhileAValueIsBeingTypedOutOfRange) {
    ReadYear(state_, view_);
    const std::string label6 = view_.CaptionText(Caption::TableTitle);
    const std::string januarySum = view_.Cell(1, 1);
    // Both flags get the opposite of what a completed ReadYear leaves, so a command that touches
    // either of them is noticed.
    state_.ReloadNeeded = true;
    state_.SingleYearView = false;
    struct Case {
        const char* Rule;
        // The type is qualified because the member has the same name and would otherwise change
        // its meaning inside the struct.
        cie::Spin Spin;
        int Typed;
    };
    const Case cases[] = {
        {"day 0", Spin::StartDay, 0},
        {"day 99", Spin::StartDay, 99},
        {"month 13", Spin::StartMonth, 13},
        {"month 0", Spin::StartMonth, 0},
        {"latitude 8", Spin::Latitude, 8},
        {"latitude 500", Spin::Latitude, 500},
        {"longitude -26", Spin::Longitude, -26},
        {"longitude 36", Spin::Longitude, 36},
    };
    for (const auto& c : cases) {
        view_.Forget();
        view_.Set(c.Spin, c.Typed);
        ReadYear(state_, view_);
        // Not even a caption or the progress may be written; the table keeps the last complete
        // result.
        EXPECT_TRUE(view_.Events.empty()) << c.Rule;
        EXPECT_TRUE(state_.ReloadNeeded) << c.Rule;
        EXPECT_FALSE(state_.SingleYearView) << c.Rule;
        EXPECT_EQ(view_.CaptionText(Caption::TableTitle), label6) << c.Rule;
        EXPECT_EQ(view_.Cell(1, 1), januarySum) << c.Rule;
        // Puts the field back in range, so that each case has only one value at fault.
        view_.Set(c.Spin, RangeOf(c.Spin).Start);
    }
    // The correction on losing focus is a change, and Read year runs for it.
    view_.Forget();
    view_.Set(Spin::StartDay, 31);
    ReadYear(state_, view_);
    // The dose of 31 January, which shows that the command works again once the value is in range.
    EXPECT_EQ(view_.CaptionText(Caption::DayValue), "4.00000");
    EXPECT_TRUE(state_.SingleYearView);
}

TEST_F(ViewingCommandsTest, ReadYearsKeepsAnOutOfRangeCellInsideTheGrid) {
    YearData().Dose(1, 1, 80, 35, "3.5").WriteTo(dir_, 1958);
    view_.Set(Spin::EndYear, 1958);
    // ReadYears does not refuse such values as ReadYear does, but takes the nearest cell: 81
    // becomes 80 and 99 becomes 35. The caption names the cell used, not the one typed.
    view_.Set(Spin::Latitude, 81);
    view_.Set(Spin::Longitude, 99);
    ReadYears(state_, view_);
    EXPECT_EQ(view_.Cell(1, 1), Cell22("3.50000"));
    EXPECT_EQ(view_.CaptionText(Caption::TableTitle),
              "Monthly statistic     Year: 1958-1958  Geographic coordinates: 80 N 35 E");
}

TEST_F(ViewingCommandsTest, AnErrorWhileReadingYearsStillHidesLabel9) {
    // 1e400 is beyond the largest double, about 1.8e308, so reading 1959 raises an error after
    // 1958 has been read.
    test::WriteBytes(dir_ / "1959.txt", "1959 1 1 50  1e400\r\n");
    view_.Set(Spin::EndYear, 1960);
    try {
        ReadYears(state_, view_);
        FAIL() << "no error";
    } catch (const PlatformError& e) {
        EXPECT_STREQ(e.what(), "Floating point overflow");
    }
    // The label must be hidden on the way out of an exception too; otherwise it would stay on the
    // window.
    EXPECT_EQ(view_.Label9Visibility, (std::vector<bool>{true, false}));
    // The caption still names the year that failed, and 1960 was never begun.
    EXPECT_EQ(view_.CaptionText(Caption::YearInProgress), "1959");
}

}  // namespace
}  // namespace cie
