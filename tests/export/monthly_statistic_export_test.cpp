// SPDX-License-Identifier: GPL-3.0-or-later
#include <sstream>

#include "export/monthly_statistic_export.h"
#include "export_fixture.h"
#include "viewer/export_commands.h"

namespace cie {
namespace {

using test::CrLfLines;
using test::ExportTest;
using test::YearData;

// Checks the table that the monthly statistic export writes: one heading, twelve month rows and a
// YEAR row with fixed cell widths. One test calls the writer directly with a filled record; the
// others go through the command, which puts a title line in front, so their row indexes are one
// higher. The command writes the statistics held in the viewer state, so several tests look at
// what other reads and exports leave there.
const char* const kHeader = "  MONTH\\DOSE; AVG MONT. SUM; AVG DAILY SUM; MIN DAILY SUM; MAX DAILY SUM";

// Pads on the left to 16 characters. The text must not be longer: 16 minus its size would wrap
// round to a huge count, and the string constructor would throw.
std::string Cell16(const std::string& text) { return std::string(16 - text.size(), ' ') + text; }

std::string Row(const std::string& label, const std::string& sum, const std::string& avg, const std::string& min,
                const std::string& max) {
    // The blank after the first separator stands outside the cell; the later cells follow their
    // separator directly.
    return label + "; " + Cell16(sum) + ";" + Cell16(avg) + ";" + Cell16(min) + ";" + Cell16(max);
}

class MonthlyStatisticTest : public ExportTest {};

TEST_F(MonthlyStatisticTest, WorkedExampleFieldByField) {
    // Months 1 and 7 and the year total are filled in; index 0 is left alone because months count
    // from 1. The values are exact binary fractions, so storing them as float doesn't change the
    // printed digits.
    StatisticsRecord s;
    s.MonthSum[1] = 52.5, s.MonthAvg[1] = 1.5f, s.MonthMin[1] = 0.25f, s.MonthMax[1] = 3.75f;
    s.MonthSum[7] = 1046.75, s.MonthAvg[7] = 33.75f, s.MonthMin[7] = 12.5f, s.MonthMax[7] = 48.125f;
    s.TotalSum = 5460.5, s.TotalAvg = 15.0f, s.TotalMin = 0.25f, s.TotalMax = 48.125f;
    for (const char* sep : {";", ","}) {
        std::ostringstream out;
        WriteMonthlyStatistic(out, s, sep);
        std::string expected[] = {
            kHeader,
            "   1;         52.50000;         1.50000;         0.25000;         3.75000",
            "   7;       1046.75000;        33.75000;        12.50000;        48.12500",
            "YEAR;       5460.50000;        15.00000;         0.25000;        48.12500",
        };
        // The expected lines are written once with semicolons and converted for the other
        // separator. This works because a semicolon occurs in them as separator only.
        for (auto& line : expected)
            for (char& ch : line)
                if (ch == ';') ch = *sep;
        const std::vector<std::string> lines = CrLfLines(out.str());
        ASSERT_EQ(lines.size(), 14u) << sep;
        EXPECT_EQ(lines[0], expected[0]) << sep;
        EXPECT_EQ(lines[1], expected[1]) << sep;
        EXPECT_EQ(lines[7], expected[2]) << sep;
        EXPECT_EQ(lines[13], expected[3]) << sep;
        // The heading is one character shorter than a row: 12 + 4 * 15 = 72, against 4 for the
        // label, 2 for separator and blank, 16, and 3 * 17, which is 73.
        EXPECT_EQ(lines[0].size(), 72u);
        for (std::size_t i = 1; i < lines.size(); ++i) EXPECT_EQ(lines[i].size(), 73u) << "line " << i;
    }
}

TEST_F(MonthlyStatisticTest, RightAfterStartEveryCellIsZero) {
    // No year has been read yet, so even minimum and maximum are zero; 9999 and -9999 appear once
    // a read has reset them.
    const std::string bytes = Export(ExportMonthlyStatistic);
    std::string expected = "Monthly statistic 0\xB0 [E]50\xB0 [N] CIE dose [kJ/m2]\r\n" + std::string(kHeader) + "\r\n";
    for (int m = 1; m <= 12; ++m)
        expected +=
            Row(std::string(m < 10 ? "   " : "  ") + std::to_string(m), "0.00000", "0.00000", "0.00000", "0.00000") +
            "\r\n";
    expected += Row("YEAR", "0.00000", "0.00000", "0.00000", "0.00000") + "\r\n";
    EXPECT_EQ(bytes, expected);
}

TEST_F(MonthlyStatisticTest, MonthsWithoutValidDayWriteTheStartValues) {
    // A missing year file is no error. The read resets the statistics, and without a valid dose
    // the minimum stays at 9999 and the maximum at -9999.
    view_.Set(Spin::StartYear, 1970);  // no such file
    ReadYear(state_, view_);
    const std::vector<std::string> lines = ExportLines(ExportMonthlyStatistic);
    ASSERT_EQ(lines.size(), 15u);
    EXPECT_EQ(lines[2], Row("   1", "0.00000", "0.00000", "9999.00000", "-9999.00000"));
    EXPECT_EQ(lines[14], Row("YEAR", "0.00000", "0.00000", "9999.00000", "-9999.00000"));
    EXPECT_EQ(view_.ProposedNames.back(), "Monthly_stat_1_1_1970-1_1_1970_0E50N.csv");
}

TEST_F(MonthlyStatisticTest, TextLongerThanTheCellIsCutToSixteen) {
    state_.Statistics.MonthSum[3] = 1e10;  // "10000000000.00000", 17 characters
    state_.Statistics.MonthMax[3] = 123456.5f;
    const std::vector<std::string> lines = ExportLines(ExportMonthlyStatistic);
    // The cut drops the last decimal and keeps the leading digits, so the row keeps its width of
    // 73.
    EXPECT_EQ(lines.at(4), Row("   3", "10000000000.0000", "0.00000", "0.00000", "123456.50000"));
    EXPECT_EQ(lines.at(4).size(), 73u);
}

TEST_F(MonthlyStatisticTest, DailySumsLeaveTheStatisticsOnShow) {
    YearData().Dose(1, 1, 50, 0, "2.5").Dose(1, 2, 50, 0, "3.5").WriteTo(data_, 1958);
    // Differs from 1958 on purpose: if the daily export stored its years in the shared statistics,
    // January would change from 6 to 40.
    YearData().Dose(1, 1, 50, 0, "40.0").Dose(6, 1, 50, 0, "20.0").WriteTo(data_, 1959);
    ReadYear(state_, view_);
    const std::string before = Export(ExportMonthlyStatistic, "before.csv");
    const std::string tableJanuary = view_.Cell(1, 1);
    Dates(1, 1, 1958, 31, 12, 1959);
    Export(ExportDailySums, "daily.csv");
    EXPECT_EQ(Export(ExportMonthlyStatistic, "after.csv"), before);
    // January 1958 has two valid days: 2.5 + 3.5 = 6, and 6 / 2 = 3.
    EXPECT_EQ(CrLfLines(before).at(2), Row("   1", "6.00000", "3.00000", "2.50000", "3.50000"));
    EXPECT_EQ(view_.Cell(1, 1), tableJanuary);
}

TEST_F(MonthlyStatisticTest, AfterMonthlySumsItWritesTheLastYearOfThatSpan) {
    YearData().Dose(1, 1, 50, 0, "2.5").WriteTo(data_, 1958);
    YearData().Dose(1, 1, 50, 0, "40.0").Dose(6, 1, 50, 0, "20.0").WriteTo(data_, 1959);
    view_.Set(Spin::EndYear, 1959);
    ReadYears(state_, view_);  // a span on show: the name names the span
    // Reads the years one at a time into the shared statistics, so the span's figures are gone
    // afterwards and those of 1959 remain.
    Export(ExportMonthlySums, "monthly.csv");
    const std::vector<std::string> lines = ExportLines(ExportMonthlyStatistic);
    EXPECT_EQ(lines.at(2), Row("   1", "40.00000", "40.00000", "40.00000", "40.00000"));
    EXPECT_EQ(lines.at(7), Row("   6", "20.00000", "20.00000", "20.00000", "20.00000"));
    // The total covers 1959 alone: 40 + 20 = 60 over two valid days gives 30. January 1958 with
    // its 2.5 no longer counts.
    EXPECT_EQ(lines.at(14), Row("YEAR", "60.00000", "30.00000", "20.00000", "40.00000"));
    // The name still comes from the dates and the view flag, so it gives the whole span although
    // the rows hold the last year.
    EXPECT_EQ(view_.ProposedNames.back(), "Monthly_stat_1_1_1958-31_12_1959_0E50N.csv");
}

TEST_F(MonthlyStatisticTest, TwoClicksWriteIdenticalFiles) {
    YearData().Dose(5, 5, 50, 0, "17.125").WriteTo(data_, 1958);
    ReadYear(state_, view_);
    // The export must not alter the statistics it writes, or the second file would differ.
    EXPECT_EQ(Export(ExportMonthlyStatistic, "one.csv"), Export(ExportMonthlyStatistic, "two.csv"));
}

}  // namespace
}  // namespace cie
