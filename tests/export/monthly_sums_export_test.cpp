// SPDX-License-Identifier: GPL-3.0-or-later
#include "export_fixture.h"

namespace cie {
namespace {

using test::Cell22;
using test::ExportTest;
using test::YearData;

// Checks the monthly sums export, which writes one row for each month whose last day lies in the
// chosen range. The tests put small year files into the data folder, set dates and cell, run the
// command and compare the rows. A row is an eight-character year and month, then sum, average,
// minimum and maximum in fields of twelve, with a separator after the last one too. The export
// reads year by year through the statistics and the table of the window, so the last tests also
// check what it leaves there.
const char* const kEmptyJune = "1975; 6;     0.00000;     0.00000;  9999.00000; -9999.00000;";

class MonthlySumsTest : public ExportTest {
protected:
    // Checks title and heading on every call and returns the rows after them. It expects the cell
    // 0 E, 50 N and the semicolon, so a test that changes these has to call ExportLines itself.
    std::vector<std::string> Rows(int d1, int m1, int y1, int d2, int m2, int y2) {
        Dates(d1, m1, y1, d2, m2, y2);
        std::vector<std::string> lines = ExportLines(ExportMonthlySums);
        EXPECT_GE(lines.size(), 2u);
        EXPECT_EQ(lines.at(0), "Monthly sums 0\xB0 [E]50\xB0 [N] CIE dose [kJ/m2]");
        EXPECT_EQ(lines.at(1), "RRRR;MM; MONTHLY SUM; AVG DAILY SUM; MIN DAILY SUM; MAX DAILY SUM");
        return std::vector<std::string>(lines.begin() + 2, lines.end());
    }
    // June 1975: 30 valid doses summing to 1234.5, the smallest 12.25, the largest 60.5.
    void WriteJune1975() {
        YearData june;
        june.Dose(6, 1, 50, 0, "12.25").Dose(6, 2, 50, 0, "60.5").Dose(6, 3, 50, 0, "41.25");
        // 27 days at 41.5 make 1120.5; with 12.25 + 60.5 + 41.25 = 114 the month comes to 1234.5,
        // and divided by 30 the average is 41.15.
        for (int day = 4; day <= 30; ++day) june.Dose(6, day, 50, 0, "41.5");
        june.WriteTo(data_, 1975);
    }
};

TEST_F(MonthlySumsTest, WorkedExamples) {
    WriteJune1975();
    EXPECT_EQ(Rows(1, 6, 1975, 30, 6, 1975),
              (std::vector<std::string>{"1975; 6;  1234.50000;    41.15000;    12.25000;    60.50000;"}));
    // The file exists but holds nothing for this cell, so the row is still written, with the start
    // values in it.
    view_.Set(Spin::Longitude, 1);  // a cell without any valid dose
    const std::vector<std::string> lines = ExportLines(ExportMonthlySums);
    EXPECT_EQ(lines.at(2), kEmptyJune);
    view_.Semicolon = false;
    view_.Set(Spin::Longitude, 0);
    // The comma replaces the semicolon everywhere in the row, including the one at its end.
    EXPECT_EQ(ExportLines(ExportMonthlySums).at(2), "1975, 6,  1234.50000,    41.15000,    12.25000,    60.50000,");
}

TEST_F(MonthlySumsTest, MonthBelongsWhenItsLastDayLiesInTheRange) {
    struct Case {
        const char* Rule;
        int D1, M1, Y1, D2, M2, Y2;
        std::size_t Rows;
        const char* First;
        const char* Last;
    };
    // The first day of a month doesn't matter: from 15 January to 10 March 1960, the 31st of
    // January and the 29th of February lie in the range but the 31st of March doesn't, which gives
    // two rows. The long span has 45 * 12 = 540 months less December 2002, whose last day is
    // missing by one.
    const Case cases[] = {
        {"range from mid-January to 10 March", 15, 1, 1960, 10, 3, 1960, 2, "1960; 1;", "1960; 2;"},
        {"a whole year", 1, 1, 1960, 31, 12, 1960, 12, "1960; 1;", "1960;12;"},
        {"leap February ends on the 29th", 29, 2, 1960, 29, 2, 1960, 1, "1960; 2;", "1960; 2;"},
        {"common February ends on the 28th", 28, 2, 1961, 28, 2, 1961, 1, "1961; 2;", "1961; 2;"},
        {"the whole span but December 2002", 1, 1, 1958, 30, 12, 2002, 539, "1958; 1;", "2002;11;"},
        {"end before the month's last day", 1, 3, 1960, 30, 3, 1960, 0, "", ""},
    };
    for (const auto& c : cases) {
        const std::vector<std::string> rows = Rows(c.D1, c.M1, c.Y1, c.D2, c.M2, c.Y2);
        ASSERT_EQ(rows.size(), c.Rows) << c.Rule;
        // front and back must not be called on an empty vector, so the case without rows ends
        // here.
        if (rows.empty()) continue;
        EXPECT_EQ(rows.front().substr(0, 8), c.First) << c.Rule;
        EXPECT_EQ(rows.back().substr(0, 8), c.Last) << c.Rule;
        // No year file exists in this test, so the part after year and month consists of start
        // values.
        EXPECT_EQ(rows.front().substr(8), "     0.00000;     0.00000;  9999.00000; -9999.00000;") << c.Rule;
    }
}

TEST_F(MonthlySumsTest, ValueLongerThanTheFieldIsCutToTwelve) {
    // With five decimals the text is "1000000.00000", 13 characters; the field takes twelve, so
    // the last decimal is dropped.
    YearData().Dose(1, 1, 50, 0, "1000000").WriteTo(data_, 1960);
    // The minimum starts at 9999, which no larger dose undercuts.
    EXPECT_EQ(Rows(1, 1, 1960, 31, 1, 1960),
              (std::vector<std::string>{"1960; 1;1000000.0000;1000000.0000;  9999.00000;1000000.0000;"}));
}

TEST_F(MonthlySumsTest, MissingYearKeepsItsOwnYearAndStartValues) {
    YearData().Dose(12, 1, 50, 0, "5.0").WriteTo(data_, 1958);
    YearData().Dose(1, 1, 50, 0, "6.0").WriteTo(data_, 1960);
    const std::vector<std::string> rows = Rows(1, 12, 1958, 31, 1, 1960);
    // December 1958, the twelve months of 1959 and January 1960 make 14 rows.
    ASSERT_EQ(rows.size(), 14u);
    EXPECT_EQ(rows.front(), "1958;12;     5.00000;     5.00000;     5.00000;     5.00000;");
    // Row 0 is December 1958, so row m is month m of 1959. The year without a file must show
    // neither its neighbour's year nor its neighbour's doses.
    for (int m = 1; m <= 12; ++m)
        EXPECT_EQ(rows[static_cast<std::size_t>(m)], "1959;" + std::string(m < 10 ? " " : "") + std::to_string(m) +
                                                         ";     0.00000;     0.00000;  9999.00000; -9999.00000;");
    EXPECT_EQ(rows.back(), "1960; 1;     6.00000;     6.00000;     6.00000;     6.00000;");
}

TEST_F(MonthlySumsTest, TableFollowsEachYearAndEndsWithTheLastAlone) {
    YearData().Dose(1, 1, 50, 0, "2.0").WriteTo(data_, 1958);
    YearData().Dose(1, 1, 50, 0, "8.0").Dose(2, 1, 50, 0, "4.0").WriteTo(data_, 1959);
    view_.Set(Spin::EndYear, 1959);
    ReadYears(state_, view_);
    // Kept for comparison: the export rewrites the table's cells but has to leave its title alone.
    const std::string label6 = view_.CaptionText(Caption::TableTitle);
    view_.Forget();
    Rows(1, 1, 1958, 31, 12, 1959);
    // Each of the two years writes the whole table once: 4 columns by 13 rows are 52 cells.
    EXPECT_EQ(view_.CellWrites, 2 * 52);
    // January shows the 8 of 1959 alone; adding up the two years would give 10, and averaging them
    // 5.
    EXPECT_EQ(view_.Cell(1, 1), Cell22("8.00000"));
    EXPECT_EQ(view_.Cell(1, 2), Cell22("4.00000"));
    // The year row is the year's own total: no averaging over years.
    EXPECT_EQ(view_.Cell(1, 13), Cell22("12.00000"));
    // 12 divided by the two valid days of 1959.
    EXPECT_EQ(view_.Cell(2, 13), Cell22("6.00000"));
    EXPECT_EQ(state_.Statistics.TotalSum, 12.0);
    EXPECT_EQ(view_.CaptionText(Caption::TableTitle), label6);
    EXPECT_TRUE(view_.EventsStartingWith("StaticText1=").empty());
    EXPECT_TRUE(state_.ReloadNeeded);
    EXPECT_FALSE(state_.SingleYearView);
    // Each year announces itself once, in rising order, while the label is shown once for the
    // whole run and hidden at the end.
    EXPECT_EQ(view_.EventsStartingWith("Label9="), (std::vector<std::string>{"Label9=1958", "Label9=1959"}));
    EXPECT_EQ(view_.Label9Visibility, (std::vector<bool>{true, false}));
}

TEST_F(MonthlySumsTest, BackwardsSpanResetsTheStatisticsButNotTheTable) {
    YearData().Dose(1, 1, 50, 0, "2.0").WriteTo(data_, 1958);
    ReadYear(state_, view_);
    view_.Forget();
    // The end year lies before the start year, so the loop over the years doesn't run at all and
    // just title and heading are written.
    EXPECT_TRUE(Rows(1, 1, 1960, 31, 12, 1959).empty());
    EXPECT_EQ(view_.Label9Visibility, (std::vector<bool>{true, false}));
    EXPECT_TRUE(view_.Progress.empty());
    EXPECT_EQ(view_.CellWrites, 0);
    // The table still shows the year read before, because cells are written when a year is read.
    EXPECT_EQ(view_.Cell(1, 1), Cell22("2.00000"));
    // The reset comes before the loop, so it takes effect even without a year: sums go to 0,
    // minima to 9999, maxima to -9999 and the year count to 0.
    EXPECT_EQ(state_.Statistics.MonthSum[1], 0.0);
    EXPECT_EQ(state_.Statistics.MonthMin[1], 9999.0f);
    EXPECT_EQ(state_.Statistics.TotalMax, -9999.0f);
    EXPECT_EQ(state_.Statistics.YearCount, 0);
}

}  // namespace
}  // namespace cie
