// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/charts_page.h"

#include <gtest/gtest.h>

#include <QAreaSeries>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QComboBox>
#include <QLegendMarker>
#include <QLineSeries>
#include <QScatterSeries>
#include <QTest>
#include <QTextDocument>
#include <QValueAxis>
#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "app/trend_text.h"
#include "tests/gui_pages/synthetic_grid.h"
#include "text/calendar.h"

namespace cie {
namespace {

// NaN fails every ordered comparison: a filter that keeps doses above 0 drops it, while one that
// drops doses of 0 or less would let it through.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// What a finished record holds for a month without any valid dose.
StatisticsRecord NoValidDose() {
    StatisticsRecord s;
    // The record counts its months from 1, whereas CellYearDoses counts months and days from 0.
    for (int m = 1; m <= kMonths; ++m) {
        s.MonthSum[m] = 0;
        s.MonthAvg[m] = 0;
        // A minimum above the maximum is the mark of an untouched month. Drawn as figures, the
        // pair would stretch an axis from -9999 to 9999.
        s.MonthMin[m] = 9999;
        s.MonthMax[m] = -9999;
    }
    return s;
}

// Leaves MonthAvg alone, so on top of NoValidDose the average stays 0. A test that looks at
// averages sets them itself after this call.
void SetMonth(StatisticsRecord& s, int month, double sum, float min, float max) {
    s.MonthSum[month] = sum;
    s.MonthMin[month] = min;
    s.MonthMax[month] = max;
}

// Gives the first set of the first bar series, or null when the chart has none. A later Show call
// replaces the series, so fetch the set again after it instead of keeping the pointer.
QBarSet* Bars(QChart* chart) {
    for (QAbstractSeries* series : chart->series())
        if (auto* bars = qobject_cast<QBarSeries*>(series)) return bars->barSets().value(0);
    return nullptr;
}

// The tests index the result by run, earliest months first, and so rely on the order in which the
// chart lists its series.
std::vector<QAreaSeries*> Bands(QChart* chart) {
    std::vector<QAreaSeries*> bands;
    for (QAbstractSeries* series : chart->series())
        if (auto* band = qobject_cast<QAreaSeries*>(series)) bands.push_back(band);
    return bands;
}

// The line series named `name` ("daily dose", "average daily dose").
std::vector<QLineSeries*> Lines(QChart* chart, const QString& name) {
    // The name has to match in full. For a trend line, whose name holds its figures, finding the
    // series is therefore already a check of the figures.
    std::vector<QLineSeries*> runs;
    for (QAbstractSeries* series : chart->series())
        if (auto* line = qobject_cast<QLineSeries*>(series); line && line->name() == name) runs.push_back(line);
    return runs;
}

// The daily chart has one series for each unbroken run of days, so the size of the result is the
// number of runs, not of days.
std::vector<QLineSeries*> DayRuns(QChart* chart) { return Lines(chart, "daily dose"); }

// Month m spans m-1.5..m-0.5 on every month chart (a month per unit from 0).
bool InMonth(double x, int month) { return x > month - 1.5 && x < month - 0.5; }

// Null when no vertical axis stands on that side, and also when the one found there is not a value
// axis.
QValueAxis* ValueAxis(QChart* chart, Qt::Alignment side) {
    for (QAbstractAxis* axis : chart->axes(Qt::Vertical))
        if (axis->alignment() == side) return qobject_cast<QValueAxis*>(axis);
    return nullptr;
}

// Slots of dates that no calendar has are filled as well, so a chart that walked the whole array
// would draw more points than the year has days.
CellYearDoses AllDays(float dose) {
    CellYearDoses doses{};
    for (auto& month : doses) month.fill(dose);
    return doses;
}

class ChartsPageTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so each begins with a page that has no data
    // and draws in kJ/m2.
    ChartsPage page;
};

// Months 1, 7, 9 and 12 have no valid dose (12 also carries NaN figures),
// month 8 stands alone between two gaps.
StatisticsRecord MixedYear() {
    StatisticsRecord s = NoValidDose();
    SetMonth(s, 2, 40.5, 0.8f, 2.1f);
    SetMonth(s, 3, 75.0, 1.1f, 3.4f);
    SetMonth(s, 4, 110.25, 2.0f, 5.0f);
    SetMonth(s, 5, 150.0, 3.5f, 6.25f);
    SetMonth(s, 6, 170.0, 4.0f, 7.5f);
    SetMonth(s, 8, 140.0, 3.0f, 6.0f);
    SetMonth(s, 10, 60.0, 0.9f, 2.8f);
    SetMonth(s, 11, 30.0, 0.4f, 1.5f);
    // NaN is not equal to 0, so a check for a zero sum alone would let December through as a valid
    // month.
    SetMonth(s, 12, kNaN, kNaN, kNaN);
    return s;
}

QString TitleOf(QChart* chart) { return chart->title(); }

TEST_F(ChartsPageTest, BarsHoldTheAverageMonthlySumAndZeroForMonthsWithoutDose) {
    const StatisticsRecord s = MixedYear();
    page.ShowStatistics(s, "Monthly statistic     Year: 1958  Geographic coordinates: 70 N 20 E");
    QBarSet* bars = Bars(page.Chart(ChartKind::MonthlySums));
    ASSERT_NE(bars, nullptr);
    ASSERT_EQ(bars->count(), 12);
    // Position 0 is January, so February's 40.5 stands at 1. December's NaN has to arrive as 0
    // like the other months without a dose.
    const double expected[12] = {0, 40.5, 75.0, 110.25, 150.0, 170.0, 0, 140.0, 0, 60.0, 30.0, 0};
    for (int i = 0; i < 12; ++i) EXPECT_DOUBLE_EQ(bars->at(i), expected[i]) << "month " << i + 1;
    EXPECT_EQ(TitleOf(page.Chart(ChartKind::MonthlySums)),
              "Monthly statistic Year: 1958 Geographic coordinates: 70 N 20 E")
        << "runs of blanks fold to one";
}

TEST_F(ChartsPageTest, RangeBandsCoverValidMonthsOnlyOneBandPerRun) {
    page.ShowStatistics(MixedYear(), "t");
    const std::vector<QAreaSeries*> bands = Bands(page.Chart(ChartKind::DailyRange));
    // The three gaps at 7, 9 and 12 and the missing January leave three runs; a missing month at
    // either end of the year adds no band.
    ASSERT_EQ(bands.size(), 3u);  // Feb-Jun, Aug, Oct-Nov
    struct Point {
        double Month;
        double Low;
        double High;
    };
    // The horizontal place is the month less 1: February is drawn at 1 and November at 10, in line
    // with the bars of the sums chart.
    const std::vector<std::vector<Point>> expected = {
        {{1, 0.8, 2.1}, {2, 1.1, 3.4}, {3, 2.0, 5.0}, {4, 3.5, 6.25}, {5, 4.0, 7.5}},
        {{7, 3.0, 6.0}},
        {{9, 0.9, 2.8}, {10, 0.4, 1.5}},
    };
    for (std::size_t b = 0; b < bands.size(); ++b) {
        const QList<QPointF> highs = bands[b]->upperSeries()->points();
        const QList<QPointF> lows = bands[b]->lowerSeries()->points();
        // Both edges are checked for length before any point is read, as the loop below indexes
        // the two lists side by side.
        ASSERT_EQ(static_cast<std::size_t>(highs.size()), expected[b].size()) << "band " << b;
        ASSERT_EQ(static_cast<std::size_t>(lows.size()), expected[b].size()) << "band " << b;
        for (std::size_t i = 0; i < expected[b].size(); ++i) {
            const auto k = static_cast<qsizetype>(i);
            EXPECT_DOUBLE_EQ(highs[k].x(), expected[b][i].Month);
            EXPECT_DOUBLE_EQ(lows[k].x(), expected[b][i].Month);
            // The record holds floats and the chart doubles: 0.8f widened to double is not 0.8, so
            // both sides go back to float first.
            EXPECT_FLOAT_EQ(static_cast<float>(highs[k].y()), static_cast<float>(expected[b][i].High));
            EXPECT_FLOAT_EQ(static_cast<float>(lows[k].y()), static_cast<float>(expected[b][i].Low));
        }
    }
    // The average daily dose runs with the bands, inside each band.
    const std::vector<QLineSeries*> averages = Lines(page.Chart(ChartKind::DailyRange), "average daily dose");
    // Only runs and counts are checked here, because MixedYear leaves its averages at 0, which is
    // below the minimum of each valid month.
    ASSERT_EQ(averages.size(), 3u);
    EXPECT_EQ(averages[1]->count(), 1);
    // A line with one point has no length and would leave nothing to see, so its point has to be
    // switched on.
    EXPECT_TRUE(averages[1]->pointsVisible()) << "a lone month shows as a point";
}

TEST_F(ChartsPageTest, AverageDailyDoseIsDrawnAndHeldWithinItsRange) {
    StatisticsRecord s = NoValidDose();
    SetMonth(s, 3, 75.0, 1.0f, 4.0f);
    s.MonthAvg[3] = 2.5f;
    SetMonth(s, 4, 90.0, 2.0f, 5.0f);
    // The chart is expected to cut this to the month's maximum, 5.0, and still draw the month, so
    // the line keeps two points.
    s.MonthAvg[4] = 9.0f;  // above the maximum: not a figure the band allows
    page.ShowStatistics(s, "t");
    const std::vector<QLineSeries*> averages = Lines(page.Chart(ChartKind::DailyRange), "average daily dose");
    ASSERT_EQ(averages.size(), 1u);
    ASSERT_EQ(averages[0]->count(), 2);
    EXPECT_EQ(averages[0]->at(0), QPointF(2, 2.5));
    EXPECT_EQ(averages[0]->at(1), QPointF(3, 5.0));
}

TEST_F(ChartsPageTest, AxesFitTheValidFiguresNotTheMarkers) {
    page.ShowStatistics(MixedYear(), "t");
    QValueAxis* sums = ValueAxis(page.Chart(ChartKind::MonthlySums), Qt::AlignLeft);
    QValueAxis* daily = ValueAxis(page.Chart(ChartKind::DailyRange), Qt::AlignLeft);
    ASSERT_NE(sums, nullptr);
    ASSERT_NE(daily, nullptr);
    // Zero is the foot of the bars. A marker of -9999 taken for a figure would pull this end far
    // below it.
    EXPECT_EQ(sums->min(), 0);
    EXPECT_GE(sums->max(), 170.0);
    // The largest sum is 170. The upper limit leaves space for rounding up to a whole tick but not
    // for an axis that took in a marker.
    EXPECT_LT(sums->max(), 300.0);
    EXPECT_EQ(daily->min(), 0);
    EXPECT_GE(daily->max(), 7.5);
    // The largest daily maximum is 7.5; an axis fitted to the 9999 of an empty month would fail
    // here.
    EXPECT_LT(daily->max(), 15.0);
}

TEST_F(ChartsPageTest, ARecordWithoutAnyValidDoseDrawsNoRangeAndNoMarkerValues) {
    page.ShowStatistics(NoValidDose(), "Monthly statistic     Year: 1958  Geographic coordinates: 50 N 0 E");
    QBarSet* bars = Bars(page.Chart(ChartKind::MonthlySums));
    ASSERT_NE(bars, nullptr);
    for (int i = 0; i < bars->count(); ++i) EXPECT_EQ(bars->at(i), 0) << "month " << i + 1;
    EXPECT_TRUE(Bands(page.Chart(ChartKind::DailyRange)).empty());
    // The two charts differ on purpose of the check: a record is enough for the twelve bars, even
    // if all are 0, while the range needs at least one valid month.
    EXPECT_TRUE(page.HasData(ChartKind::MonthlySums));
    EXPECT_FALSE(page.HasData(ChartKind::DailyRange)) << "a hint instead of empty axes";
}

TEST_F(ChartsPageTest, AMonthWhoseMinimumNeverLeftItsMarkerStillCountsAsValid) {
    StatisticsRecord s = NoValidDose();
    // A rule that dropped months whose minimum equals 9999 would lose this June, although its sum
    // and its maximum show that it had doses.
    SetMonth(s, 6, 400000.0, 9999.0f, 12000.0f);  // MonthMin never left 9999
    page.ShowStatistics(s, "t");
    const std::vector<QAreaSeries*> bands = Bands(page.Chart(ChartKind::DailyRange));
    ASSERT_EQ(bands.size(), 1u);
    EXPECT_EQ(bands[0]->lowerSeries()->at(0).y(), 9999.0);
    EXPECT_EQ(bands[0]->upperSeries()->at(0).y(), 12000.0);
}

TEST_F(ChartsPageTest, EachShowReplacesTheSeriesBefore) {
    page.ShowStatistics(MixedYear(), "first");
    StatisticsRecord s = NoValidDose();
    // July is empty in the first record, and February, filled there, is empty in this one. A
    // leftover series would show at either place.
    SetMonth(s, 7, 200.0, 5.0f, 8.0f);
    page.ShowStatistics(s, "second");
    int barSeries = 0;
    for (QAbstractSeries* series : page.Chart(ChartKind::MonthlySums)->series())
        barSeries += qobject_cast<QBarSeries*>(series) ? 1 : 0;
    EXPECT_EQ(barSeries, 1);
    EXPECT_EQ(Bands(page.Chart(ChartKind::DailyRange)).size(), 1u);
    EXPECT_EQ(Bars(page.Chart(ChartKind::MonthlySums))->at(6), 200.0);
    EXPECT_EQ(Bars(page.Chart(ChartKind::MonthlySums))->at(1), 0.0);
    EXPECT_EQ(TitleOf(page.Chart(ChartKind::MonthlySums)), "second");
}

// The daily line.

qsizetype PointCount(const std::vector<QLineSeries*>& runs) {
    // Adds up the days drawn over all runs, so a day lost at a break shows in the total even when
    // the number of runs is right.
    qsizetype n = 0;
    for (QLineSeries* run : runs) n += run->count();
    return n;
}

// Days is written by hand for each year, so the point count is held against a figure that does not
// come from the calendar functions.
struct YearCase {
    int Year;
    int Days;
};

class DailyYearLength : public ChartsPageTest, public ::testing::WithParamInterface<YearCase> {};

TEST_P(DailyYearLength, OnePointPerCalendarDayInOneUnbrokenLine) {
    page.ShowDailyDoses(GetParam().Year, 50, 0, AllDays(2.5f));
    const std::vector<QLineSeries*> runs = DayRuns(page.Chart(ChartKind::DailyDoses));
    // A valid year has to come as one series; a break at the end of a month would show up here as
    // more runs.
    ASSERT_EQ(runs.size(), 1u);
    ASSERT_EQ(runs[0]->count(), GetParam().Days);
    // In calendar order, each day inside its month's place on the month charts.
    int i = 0;
    // The point index runs on across the months, so this loop also fixes the order: point 31 is 1
    // February.
    for (int m = 1; m <= kMonths; ++m)
        for (int d = 1; d <= DataDaysInMonth(GetParam().Year, m); ++d, ++i) {
            ASSERT_TRUE(InMonth(runs[0]->at(i).x(), m)) << m << "-" << d;
            if (i > 0) {
                // Strictly rising places rule out two days drawn on one spot, for instance the
                // last of a month and the first of the next.
                ASSERT_LT(runs[0]->at(i - 1).x(), runs[0]->at(i).x());
            }
        }
    QAbstractAxis* days = page.Chart(ChartKind::DailyDoses)->axes(Qt::Horizontal).value(0);
    ASSERT_NE(days, nullptr);
    // These are the outer edges of January and December when a month takes one unit centred on its
    // number less 1.
    EXPECT_DOUBLE_EQ(qobject_cast<QCategoryAxis*>(days)->min(), -0.5);
    EXPECT_DOUBLE_EQ(qobject_cast<QCategoryAxis*>(days)->max(), 11.5);
}

// Both lengths of year are covered; 2000 stays a leap year although it is divisible by 100, as it
// is also divisible by 400.
INSTANTIATE_TEST_SUITE_P(Years, DailyYearLength,
                         ::testing::Values(YearCase{1958, 365}, YearCase{1960, 366}, YearCase{2000, 366},
                                           YearCase{2002, 365}));

TEST_F(ChartsPageTest, MissingDaysBreakTheLineAndAreNotDrawn) {
    CellYearDoses doses = AllDays(3.0f);
    doses[0][9] = 0;       // 10 January: day 10
    doses[2][4] = -1;      // 5 March: day 64
    doses[2][5] = kNaN;    // 6 March: day 65
    doses[11][30] = 0;     // 31 December: day 365, the last
    doses[5][14] = 4.25f;  // 15 June: day 166
    page.ShowDailyDoses(1958, 50, 0, doses);
    const std::vector<QLineSeries*> runs = DayRuns(page.Chart(ChartKind::DailyDoses));
    // Four missing days give three runs: 5 and 6 March form one gap, and a missing last day cuts
    // the line short without starting another run.
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(PointCount(runs), 365 - 4);
    EXPECT_EQ(runs[0]->count(), 9) << "1-9 January";
    // 21 days of January, 28 of February and 4 of March make 53; with 9 before and 299 after, that
    // is the total of 361.
    EXPECT_EQ(runs[1]->count(), 31 - 10 + 28 + 4) << "11 January - 4 March";
    EXPECT_EQ(runs[2]->count(), 364 - 65) << "7 March - 30 December";
    EXPECT_TRUE(InMonth(runs[2]->at(0).x(), 3));
    EXPECT_TRUE(InMonth(runs[2]->at(runs[2]->count() - 1).x(), 12));
    // The third run starts on day 66, so day n of the year is at n - 66, and 15 June, day 166, is
    // point 100.
    EXPECT_EQ(runs[2]->at(166 - 66).y(), 4.25);
}

TEST_F(ChartsPageTest, DaysTheCalendarLacksAreSkippedWithoutABreak) {
    CellYearDoses doses = AllDays(1.0f);
    // A conspicuous 9 in the slots that 1958 has no date for: if one were drawn, the value check
    // on each point would find it.
    doses[1][28] = 9.0f;  // 29 February
    doses[1][29] = 9.0f;  // 30 February
    doses[3][30] = 9.0f;  // 31 April
    page.ShowDailyDoses(1958, 50, 0, doses);
    std::vector<QLineSeries*> runs = DayRuns(page.Chart(ChartKind::DailyDoses));
    ASSERT_EQ(runs.size(), 1u);
    // A date outside the calendar is unlike a missing dose: 28 February joins straight on to 1
    // March, with neither a point nor a break between.
    EXPECT_EQ(runs[0]->count(), 365);
    for (const QPointF& p : runs[0]->points()) EXPECT_EQ(p.y(), 1.0) << "day " << p.x();

    page.ShowDailyDoses(1960, 50, 0, doses);  // a leap year keeps 29 February as day 60
    runs = DayRuns(page.Chart(ChartKind::DailyDoses));
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0]->count(), 366);
    // Points count from 0: 31 days of January and 29 of February put the leap day at 59 and 1
    // March at 60.
    EXPECT_EQ(runs[0]->at(59).y(), 9.0);
    EXPECT_EQ(runs[0]->at(60).y(), 1.0);
}

TEST_F(ChartsPageTest, ALoneValidDayShowsAsAPoint) {
    CellYearDoses doses{};
    // The rest of the array is zero, so this day has a gap on both sides.
    doses[6][0] = 5.0f;  // 1 July only
    page.ShowDailyDoses(1958, 50, 0, doses);
    const std::vector<QLineSeries*> runs = DayRuns(page.Chart(ChartKind::DailyDoses));
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0]->count(), 1);
    EXPECT_TRUE(InMonth(runs[0]->at(0).x(), 7));
    EXPECT_EQ(runs[0]->at(0).y(), 5.0);
    // A single point draws no stroke, so without visible points the chart would look empty
    // although it has data.
    EXPECT_TRUE(runs[0]->pointsVisible());
}

TEST_F(ChartsPageTest, AYearWithoutValidDoseDrawsNoLineAndSaysSo) {
    // The year and the cell still have to be named when nothing is drawn, so that a reader can
    // tell which cell was empty.
    page.ShowDailyDoses(1958, 80, -5, CellYearDoses{});
    EXPECT_TRUE(DayRuns(page.Chart(ChartKind::DailyDoses)).empty());
    EXPECT_EQ(TitleOf(page.Chart(ChartKind::DailyDoses)), "Daily doses 1958 at 80 N -5 E (no valid dose)");
}

TEST_F(ChartsPageTest, DailyTitleNamesYearAndCell) {
    page.ShowDailyDoses(1975, 50, -5, AllDays(1.0f));
    EXPECT_EQ(TitleOf(page.Chart(ChartKind::DailyDoses)), "Daily doses 1975 at 50 N -5 E");
    // The same year with a month and a day added: they only extend the title and leave its first
    // part as it was.
    page.ShowDailyDoses(1975, 50, -5, AllDays(1.0f), 6, 15);
    EXPECT_EQ(TitleOf(page.Chart(ChartKind::DailyDoses)), "Daily doses 1975 at 50 N -5 E, marked: 15 June");
}

TEST_F(ChartsPageTest, DailyAxisFitsTheDosesNotZeroToTen) {
    CellYearDoses doses = AllDays(2.0f);
    doses[5][20] = 3.0f;
    page.ShowDailyDoses(1975, 50, 0, doses);
    QValueAxis* axis = ValueAxis(page.Chart(ChartKind::DailyDoses), Qt::AlignLeft);
    ASSERT_NE(axis, nullptr);
    // The doses run from 2 to 3, and each end may lie at most 0.5 beyond them, so an axis from 0
    // to 10 fails on both limits.
    EXPECT_GE(axis->min(), 1.5);
    EXPECT_LE(axis->min(), 2.0);
    EXPECT_GE(axis->max(), 3.0);
    EXPECT_LE(axis->max(), 3.5);
}

TEST_F(ChartsPageTest, TheChosenDayIsMarkedOnItsDose) {
    // The marked day differs from all the others, so a mark put on a neighbouring day would show
    // the wrong dose.
    CellYearDoses doses = AllDays(2.0f);
    doses[5][14] = 2.75f;  // 15 June
    page.ShowDailyDoses(1975, 50, 0, doses, 6, 15);
    std::vector<QScatterSeries*> marks;
    for (QAbstractSeries* series : page.Chart(ChartKind::DailyDoses)->series())
        if (auto* scatter = qobject_cast<QScatterSeries*>(series)) marks.push_back(scatter);
    ASSERT_EQ(marks.size(), 1u);
    ASSERT_EQ(marks[0]->count(), 1);
    EXPECT_EQ(marks[0]->at(0).y(), 2.75);
    const std::vector<QLineSeries*> runs = DayRuns(page.Chart(ChartKind::DailyDoses));
    ASSERT_EQ(runs.size(), 1u);
    // The sum is the index from 0, that is 165: the days of January to May, then 14 more. The mark
    // has to share its place with the daily line's own point.
    EXPECT_EQ(marks[0]->at(0).x(), runs[0]->at(31 + 28 + 31 + 30 + 31 + 14).x()) << "day 166 of 1975";
    const std::vector<QLineSeries*> line = Lines(page.Chart(ChartKind::DailyDoses), "chosen day");
    ASSERT_EQ(line.size(), 1u);
    // The vertical line and the point are separate series, and they must stand at the same day.
    EXPECT_EQ(line[0]->at(0).x(), marks[0]->at(0).x());

    // The title and the line of doses need a year only; a date that the year lacks simply gets no
    // mark.
    page.ShowDailyDoses(1975, 50, 0, doses, 2, 30);  // a day 1975 lacks
    EXPECT_TRUE(Lines(page.Chart(ChartKind::DailyDoses), "chosen day").empty());
}

// The annual sums and their trend.

TEST_F(ChartsPageTest, AnnualSumsShowTheSpansYearsAndTheTrendPerDecade) {
    // Hand-computed: years 1960..1964 about their mean 1962 are -2..2
    // (sum of squares 10); the sums about their mean 605 are -5, -3, 2, 1, 5;
    // sum of products 10 + 3 + 0 + 1 + 10 = 24: 2.4 kJ/m2 a year.
    const AnnualSumsByYear sums = {{1958, 900}, {1960, 600}, {1961, 602}, {1962, 607},
                                   {1963, 606}, {1964, 610}, {1970, 100}};
    // The 900 of 1958 and the 100 of 1970 lie outside the span. They are extreme enough to spoil
    // both the points and the slope if they were let in.
    page.ShowAnnualSums(1960, 1964, 50, 0, sums);
    ASSERT_TRUE(page.HasData(ChartKind::AnnualSums));
    QChart* chart = page.Chart(ChartKind::AnnualSums);
    std::vector<QScatterSeries*> points;
    for (QAbstractSeries* series : chart->series())
        if (auto* scatter = qobject_cast<QScatterSeries*>(series)) points.push_back(scatter);
    ASSERT_EQ(points.size(), 1u);
    ASSERT_EQ(points[0]->count(), 5) << "only the years of the span";
    EXPECT_EQ(points[0]->at(0), QPointF(1960, 600));
    // The residuals -0.2, -0.6, 2, -1.4, 0.2 give s^2 = 6.4 / 3, a standard
    // error of sqrt(s^2 / 10) a year and, with t(0.975, 3) = 3.1824, 24 +-
    // 14.70 per decade; the ten pairs' slopes have the median 2.25 a year;
    // S = 9 - 1 = 8, exactly p = 2 x 5 / 120.
    const std::vector<QLineSeries*> trend = Lines(
        chart, "trend +24.00 kJ/m2 per decade<br>95 %: +9.30 to +38.70<br>Sen's slope +22.50; p = 0.083; 5 years");
    // The series is looked up by its whole legend text, so one match confirms the slope, the
    // interval, Sen's slope, p and the number of years together.
    ASSERT_EQ(trend.size(), 1u);
    // The line runs from the first year to the last, two years either side of the mean: 600.2 in
    // 1960 and 609.8 in 1964.
    EXPECT_NEAR(trend[0]->at(0).y(), 605 - 2 * 2.4, 1e-9);
    EXPECT_NEAR(trend[0]->at(1).y(), 605 + 2 * 2.4, 1e-9);
    EXPECT_EQ(TitleOf(chart), "Annual sums 1960-1964 at 50 N 0 E");
}

TEST_F(ChartsPageTest, EveryChartShowsAHintUntilItHasData) {
    for (const ChartKind kind : kChartKinds) EXPECT_FALSE(page.HasData(kind));
    // A sum is passed, but for a year outside the span. The hint therefore depends on the years
    // that remain, not on whether the map is empty.
    page.ShowAnnualSums(1960, 1964, 50, 0, {{1970, 600}});
    EXPECT_FALSE(page.HasData(ChartKind::AnnualSums)) << "no year of the span";
    page.ShowAnnualSums(1960, 1964, 50, 0, {{1960, 600}});
    EXPECT_TRUE(page.HasData(ChartKind::AnnualSums));
    // Counted by the start of the name, since the rest of a trend's name changes with its figures.
    int trends = 0;
    for (QAbstractSeries* series : page.Chart(ChartKind::AnnualSums)->series())
        trends += series->name().startsWith("trend") ? 1 : 0;
    EXPECT_EQ(trends, 0) << "one year has no trend";
}

// What the page keeps of the years the commands read.

std::vector<QPointF> AnnualPoints(QChart* chart) {
    for (QAbstractSeries* series : chart->series())
        if (auto* scatter = qobject_cast<QScatterSeries*>(series)) {
            // Kept in a variable because points() returns a copy: begin and end have to come from
            // the same list.
            const QList<QPointF> points = scatter->points();
            return {points.begin(), points.end()};
        }
    return {};
}

// Every day of January at (lat, lon) holds `dose`; nothing else is set.
void FillJanuary(synthetic::GridBox& grid, int lat, int lon, float dose) {
    // GridDose takes the month and day counted from 1 and the cell in degrees, so no index
    // arithmetic is needed here.
    for (int d = 1; d <= 31; ++d) GridDose(grid.Doses, 1, d, {lat, lon}) = dose;
}

// Every day of the calendar year at a cell, and at a far cell that tells
// the analyses the grid holds data in every month.
void FillYear(synthetic::GridBox& grid, int year, int lat, int lon, float dose) {
    for (int m = 1; m <= 12; ++m)
        for (int d = 1; d <= GregorianDaysInMonth(year, m); ++d) {
            // Writes only the dates of the given year. Doses put there before, or on dates it
            // lacks, stay unless this call covers them.
            GridDose(grid.Doses, m, d, {lat, lon}) = dose;
            GridDose(grid.Doses, m, d, {31, 35}) = 1.0f;
        }
}

TEST_F(ChartsPageTest, AnnualSumsFollowTheAnalysesRulesOverTheYearsRead) {
    // The grid holds more than a million floats, one for each day and cell, which is why it lives
    // on the heap and not on the stack.
    auto grid = std::make_unique<synthetic::GridBox>();
    FillYear(*grid, 1960, 50, 0, 1.0f);
    FillYear(*grid, 1960, 51, 0, 100.0f);  // a neighbour: not this cell's
    // The three ways a dose can be invalid, on consecutive days: zero, negative and NaN. The 26
    // days left have the mean 1, so February counts 29 and the year 366.
    GridDose(grid->Doses, 2, 1, {50, 0}) = 0.0f;
    GridDose(grid->Doses, 2, 2, {50, 0}) = -2.0f;
    GridDose(grid->Doses, 2, 3, {50, 0}) = kNaN;
    GridDose(grid->Doses, 2, 30, {50, 0}) = 5.0f;  // a line for a day the calendar lacks
    // The arguments after the grid are the start year of the span and the cell. The start year
    // stays 1960 while the first argument moves on through the years.
    page.YearRead(1960, grid->Doses, 1960, 50, 0);
    auto missing = std::make_unique<synthetic::GridBox>();  // a year without its file reads as all 0
    page.YearRead(1961, missing->Doses, 1960, 50, 0);
    auto gap = std::make_unique<synthetic::GridBox>();
    FillYear(*gap, 1962, 50, 0, 2.0f);
    page.YearRead(1962, gap->Doses, 1960, 50, 0);
    // The same grid is filled again after 1962 was handed over. The expected 730 for 1962
    // therefore needs YearRead to take its figures during the call.
    FillYear(*gap, 1963, 50, 0, 2.0f);
    for (int d = 1; d <= 5; ++d) GridDose(gap->Doses, 7, d, {50, 0}) = 0.0f;
    page.YearRead(1963, gap->Doses, 1960, 50, 0);
    // Without a grid, the last argument, the page can draw only from what the YearRead calls left
    // with it.
    page.FollowChoice(1960, 1963, 1, 1, 50, 0, nullptr);
    EXPECT_EQ(AnnualPoints(page.Chart(ChartKind::AnnualSums)), (std::vector<QPointF>{{1960, 366}, {1962, 730}}))
        << "three missing days of February leave its mean, 30 February counts nowhere; a missing year and a July "
           "without 5 days in a row have no annual sum, not a point of 0";

    auto other = std::make_unique<synthetic::GridBox>();
    FillYear(*other, 1964, 45, 0, 0.5f);
    page.YearRead(1964, other->Doses, 1960, 45, 0);
    // The cell asked for is the old one, whose sums of 1960 and 1962 have been dropped, so the
    // chart goes back to its hint.
    page.FollowChoice(1960, 1964, 1, 1, 50, 0, nullptr);
    EXPECT_FALSE(page.HasData(ChartKind::AnnualSums)) << "a read at another cell started the sums afresh";
    page.FollowChoice(1960, 1964, 1, 1, 45, 0, nullptr);
    // 1964 has 366 days of 0.5, which is 183; the sums read at 50 N must not turn up beside it.
    EXPECT_EQ(AnnualPoints(page.Chart(ChartKind::AnnualSums)), (std::vector<QPointF>{{1964, 183}}));
}

TEST_F(ChartsPageTest, TheAnnualTitleNamesTheYearsDrawnNotTheSpanAskedFor) {
    auto grid = std::make_unique<synthetic::GridBox>();
    FillYear(*grid, 1960, 50, 0, 1.0f);
    // One grid filled by the leap year's calendar covers the common years too, so all five calls
    // give a complete year.
    for (int year = 1958; year <= 1962; ++year) page.YearRead(year, grid->Doses, 1958, 50, 0);
    page.FollowChoice(1958, 1962, 1, 1, 50, 0, nullptr);
    EXPECT_EQ(TitleOf(page.Chart(ChartKind::AnnualSums)).toStdString(), "Annual sums 1958-1962 at 50 N 0 E");
    // A change of latitude runs Read year there: one year read at the new cell.
    FillYear(*grid, 1960, 45, 0, 2.0f);
    // The first read at 45 N drops the five sums of 50 N, so the unchanged span of 1958 to 1962
    // has one year left to draw.
    page.YearRead(1958, grid->Doses, 1958, 45, 0);
    page.FollowChoice(1958, 1962, 1, 1, 45, 0, nullptr);
    EXPECT_EQ(AnnualPoints(page.Chart(ChartKind::AnnualSums)).size(), 1u);
    // With a single year the title turns to the singular and names no range.
    EXPECT_EQ(TitleOf(page.Chart(ChartKind::AnnualSums)).toStdString(), "Annual sum 1958 at 45 N 0 E");
}

TEST_F(ChartsPageTest, AYearWithoutASumBreaksTheLineAndTheTitleSaysSo) {
    struct Case {
        const char* Rule;
        AnnualSumsByYear Sums;
        // The number of line series expected, which is one more than the number of gaps between
        // the first and last year with a sum.
        std::size_t Runs;
        std::string Title;
    };
    const Case cases[] = {
        {"every year: one line", {{1958, 500}, {1959, 510}, {1960, 505}}, 1, "Annual sums 1958-1960 at 50 N 0 E"},
        {"one year missing: two lines and a note",
         {{1958, 500}, {1959, 510}, {1961, 505}, {1962, 507}},
         2,
         "Annual sums 1958-1962 at 50 N 0 E<br>gap in the line: no sum in 1960"},
        {"two gaps",
         {{1958, 500}, {1960, 510}, {1962, 505}},
         3,
         "Annual sums 1958-1962 at 50 N 0 E<br>gap in the line: no sum in 1959, 1961"},
        {"many years missing: how many",
         {{1958, 500}, {1963, 510}},
         2,
         "Annual sums 1958-1963 at 50 N 0 E<br>gap in the line: no sum in 4 years"},
    };
    for (const Case& c : cases) {
        // The span asked for reaches 2002 in each row. Years after the last sum are no gap, so the
        // title ends at that last year and does not list them.
        page.ShowAnnualSums(1958, 2002, 50, 0, c.Sums);
        QChart* chart = page.Chart(ChartKind::AnnualSums);
        std::vector<QLineSeries*> joined;
        for (QAbstractSeries* series : chart->series())
            if (auto* line = qobject_cast<QLineSeries*>(series);
                line && !qobject_cast<QScatterSeries*>(series) && !line->name().startsWith("trend"))
                joined.push_back(line);
        // The last row has two runs of one point each: the four years between them are one gap,
        // told by their number and not one by one.
        EXPECT_EQ(joined.size(), c.Runs) << c.Rule;
        // Consecutive points of a run must be exactly one year apart. A run with a single point
        // has nothing to compare and passes.
        for (const QLineSeries* line : joined)
            for (int i = 1; i < line->count(); ++i)
                EXPECT_EQ(line->at(i).x(), line->at(i - 1).x() + 1) << c.Rule << ": no line across a missing year";
        EXPECT_EQ(TitleOf(chart).toStdString(), c.Title) << c.Rule;
    }
}

// A step of 1, 2 or 5 times a power of ten, each tick labelled as it is.
void ExpectRoundTicks(const QValueAxis* axis, const std::string& what) {
    // An ASSERT leaves only this helper, not the test that called it, so a caller that goes on to
    // use the axis has to check the pointer itself.
    ASSERT_NE(axis, nullptr) << what;
    ASSERT_GE(axis->tickCount(), 2) << what;
    // n ticks enclose n - 1 steps, so the check for at least two ticks above also keeps this
    // division from being one by zero.
    const double step = (axis->max() - axis->min()) / (axis->tickCount() - 1);
    // Divides out the power of ten: for a step of 20 the logarithm is 1.30, its floor 1, and 20 /
    // 10 leaves 2. The small addition keeps a step of 10 whose logarithm falls just short of 1
    // from being read as 10 times 1.
    const double mantissa = step / std::pow(10.0, std::floor(std::log10(step) + 1e-9));
    EXPECT_TRUE(std::abs(mantissa - 1) < 1e-6 || std::abs(mantissa - 2) < 1e-6 || std::abs(mantissa - 5) < 1e-6)
        << what << ": a step of " << step;
    for (int k = 0; k < axis->tickCount(); ++k) {
        const double tick = axis->min() + k * step;
        // The label is made with the axis's own format and read back below. A format without
        // decimals on a step of 0.5 would show a tick of 5.5 as a whole number and fail.
        const QString label = QString::asprintf(axis->labelFormat().toLatin1().constData(), tick);
        EXPECT_NEAR(label.toDouble(), tick, 1e-9) << what << ": label " << label.toStdString();
    }
}

TEST_F(ChartsPageTest, AnnualTicksAreRoundNumbersShownAsTheyAre) {
    // The ranges differ in width from 0.7 to 130 and in height, so that the step falls in
    // different powers of ten. 400 to 410 has its ends on round numbers already.
    for (const auto& [low, high] : {std::pair{401.0, 409.0}, std::pair{400.0, 410.0}, std::pair{1203.0, 1260.0},
                                    std::pair{5.2, 5.9}, std::pair{880.0, 1010.0}}) {
        page.ShowAnnualSums(1958, 1960, 50, 0, {{1958, low}, {1959, (low + high) / 2}, {1960, high}});
        QValueAxis* axis = ValueAxis(page.Chart(ChartKind::AnnualSums), Qt::AlignLeft);
        ExpectRoundTicks(axis, std::to_string(low) + ".." + std::to_string(high));
        ASSERT_NE(axis, nullptr);
        // Rounding the ends to whole ticks may widen the axis but must not cut off the smallest or
        // the largest sum.
        EXPECT_LE(axis->min(), low);
        EXPECT_GE(axis->max(), high);
    }
}

TEST_F(ChartsPageTest, TheFirstAndLastMarkersAreWhollyInsideThePlot) {
    AnnualSumsByYear sums;
    // 45 years with sums from 500 to 506, so that points lie at both ends of the years and near
    // the top and bottom of the axis.
    for (int year = 1958; year <= 2002; ++year) sums[year] = 500 + (year % 7);
    page.resize(657, 465);
    page.show();
    page.ShowAnnualSums(1958, 2002, 50, 0, sums);
    QChart* chart = page.Chart(ChartKind::AnnualSums);
    QScatterSeries* points = nullptr;
    for (QAbstractSeries* series : chart->series())
        if (auto* scatter = qobject_cast<QScatterSeries*>(series)) points = scatter;
    ASSERT_NE(points, nullptr);
    // The plot gets its place from the layout, which runs in the event loop after show(). Waiting
    // for a real width keeps the positions below from being measured on an empty area.
    ASSERT_TRUE(QTest::qWaitFor([&] { return chart->plotArea().width() > 50; }));
    const QRectF plot = chart->plotArea();
    // markerSize is the full width of a marker, while the mapped position is its centre, so half
    // of it is the space needed on each side.
    const qreal radius = points->markerSize() / 2;
    for (const QPointF& p : points->points()) {
        const QPointF at = chart->mapToPosition(p, points);
        EXPECT_GE(at.x() - plot.left(), radius) << p.x();
        EXPECT_GE(plot.right() - at.x(), radius) << p.x();
        EXPECT_GE(at.y() - plot.top(), radius) << p.x();
        EXPECT_GE(plot.bottom() - at.y(), radius) << p.x();
    }
}

TEST_F(ChartsPageTest, TheDailyChartKeepsTheStartYearReadAtTheCell) {
    auto first = std::make_unique<synthetic::GridBox>();
    FillJanuary(*first, 50, 0, 1.5f);
    auto later = std::make_unique<synthetic::GridBox>();
    // A dose unlike the start year's 1.5, so the chart shows by its values which of the two reads
    // it came from.
    FillJanuary(*later, 50, 0, 9.0f);
    // A span's first year, then the next: the grid has moved on by the end.
    page.YearRead(1960, first->Doses, 1960, 50, 0);
    page.YearRead(1961, later->Doses, 1960, 50, 0);
    // The third and fourth numbers are the month and day to mark, here 5 January. No grid is
    // passed, so the doses have to come from the page's own copy of 1960.
    page.FollowChoice(1960, 1961, 1, 5, 50, 0, nullptr);
    QChart* chart = page.Chart(ChartKind::DailyDoses);
    std::vector<QLineSeries*> runs = DayRuns(chart);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0]->count(), 31);
    EXPECT_EQ(runs[0]->at(0).y(), 1.5) << "the start year's doses, not the last year read";
    EXPECT_EQ(TitleOf(chart), "Daily doses 1960 at 50 N 0 E, marked: 5 January");

    // Another cell without a read of the start year there: the chart stays.
    page.FollowChoice(1960, 1961, 1, 5, 45, 0, nullptr);
    EXPECT_EQ(TitleOf(chart), "Daily doses 1960 at 50 N 0 E, marked: 5 January");
    // The grid in memory holds the start year: its doses at the new cell.
    FillJanuary(*first, 45, 0, 3.0f);
    // The grid is passed this time. The page has no read of 1960 at 45 N, so the 3.0 can only come
    // from here.
    page.FollowChoice(1960, 1961, 1, 6, 45, 0, &first->Doses);
    runs = DayRuns(chart);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0]->at(0).y(), 3.0);
    EXPECT_EQ(TitleOf(chart), "Daily doses 1960 at 45 N 0 E, marked: 6 January");
}

// The unit of the charts.

// Every figure a chart draws from the doses, series by series and point by
// point: bars, bands, lines and points, but not the mark's vertical line
// (it spans the axis) nor the trend line (fitted, not drawn from a dose).
std::vector<double> DrawnDoses(QChart* chart) {
    // The order is that of the series and of their points, so two results taken from the same
    // chart can be compared position by position.
    std::vector<double> figures;
    const auto add = [&](const QXYSeries* xy) {
        for (const QPointF& p : xy->points()) figures.push_back(p.y());
    };
    for (QAbstractSeries* series : chart->series()) {
        if (auto* bars = qobject_cast<QBarSeries*>(series)) {
            for (int i = 0; i < bars->barSets().value(0)->count(); ++i) figures.push_back(bars->barSets()[0]->at(i));
        } else if (auto* band = qobject_cast<QAreaSeries*>(series)) {
            // The two edges of a band belong to the area series, so they are read through it, the
            // upper one first.
            add(band->upperSeries());
            add(band->lowerSeries());
        } else if (auto* xy = qobject_cast<QXYSeries*>(series);
                   xy && xy->name() != "chosen day" && !xy->name().startsWith("trend")) {
            add(xy);
        } else if (auto* mark = qobject_cast<QScatterSeries*>(series)) {
            // A scatter series is a QXYSeries too and is normally taken by the branch above. It
            // gets here only when its name was turned away there, and its point is a dose, unlike
            // the line of the same name.
            add(mark);  // the chosen day's point
        }
    }
    return figures;
}

struct AxisFit {
    double Min, Max;
    int Ticks;
    // Compares the doubles exactly, so an axis that comes back almost the same after a change of
    // unit does not count as equal.
    bool operator==(const AxisFit&) const = default;
};

// The page with something on every chart: MixedYear, 1975 at 50 N 0 E with
// 15 June marked, and the annual sums of 1960-1964.
class ChartsUnitTest : public ChartsPageTest {
protected:
    void SetUp() override {
        // The order of the three Show calls does not matter to the tests, as each fills charts of
        // its own: this one the sums and the daily range.
        page.ShowStatistics(MixedYear(), "Monthly statistic     Year: 1958");
        CellYearDoses doses = AllDays(2.0f);
        doses[5][14] = 2.75f;
        doses[7][3] = 0;  // a gap
        page.ShowDailyDoses(1975, 50, 0, doses, 6, 15);
        page.ShowAnnualSums(1960, 1964, 50, 0, {{1960, 600}, {1961, 602}, {1962, 607}, {1963, 606}, {1964, 610}});
        // The box is found by its object name and belongs to the page, so it must not be deleted
        // here.
        box = page.findChild<QComboBox*>("ChartsUnit");
        // A fatal failure in SetUp keeps GoogleTest from running the test body, so the tests may
        // use the box without checking it again.
        ASSERT_NE(box, nullptr);
    }
    std::vector<std::vector<double>> AllDoses() {
        std::vector<std::vector<double>> all;
        // Follows kChartKinds, as the two functions below do, so one index means the same chart in
        // all three results.
        for (ChartKind kind : kChartKinds) all.push_back(DrawnDoses(page.Chart(kind)));
        return all;
    }
    std::vector<std::string> AxisTitles() {
        std::vector<std::string> titles;
        for (ChartKind kind : kChartKinds)
            titles.push_back(ValueAxis(page.Chart(kind), Qt::AlignLeft)->titleText().toStdString());
        return titles;
    }
    std::vector<AxisFit> AxisFits() {
        std::vector<AxisFit> fits;
        for (ChartKind kind : kChartKinds) {
            const QValueAxis* axis = ValueAxis(page.Chart(kind), Qt::AlignLeft);
            fits.push_back({axis->min(), axis->max(), axis->tickCount()});
        }
        return fits;
    }
    QComboBox* box = nullptr;
};

TEST_F(ChartsUnitTest, SedDrawsEveryChartTenTimesTheKilojoulesAndKilojoulesDrawThemAgain) {
    EXPECT_EQ(box->currentText(), "kJ/m2");
    EXPECT_EQ(page.Unit(), DoseUnit::KilojoulesPerSquareMetre);
    // Taken before the unit changes; both the tenfold check and the check after switching back are
    // held against these figures.
    const std::vector<std::vector<double>> kilojoules = AllDoses();
    const std::vector<AxisFit> fits = AxisFits();
    std::vector<QString> titles;
    for (ChartKind kind : kChartKinds) titles.push_back(page.Chart(kind)->title());
    EXPECT_EQ(AxisTitles(), (std::vector<std::string>{"Average monthly<br>sum [kJ/m2]", "Daily dose [kJ/m2]",
                                                      "Daily dose [kJ/m2]", "Annual sum [kJ/m2]"}));

    // Chosen by its text, so the test does not depend on the order of the entries in the box.
    box->setCurrentIndex(box->findText("SED"));
    EXPECT_EQ(page.Unit(), DoseUnit::Sed);
    const std::vector<std::vector<double>> sed = AllDoses();
    for (std::size_t c = 0; c < kChartKinds.size(); ++c) {
        ASSERT_EQ(sed[c].size(), kilojoules[c].size()) << "chart " << c << ": the same series and points";
        // Without this, a chart that lost its figures in both units would pass the loop below
        // without a single comparison.
        ASSERT_FALSE(sed[c].empty()) << "chart " << c;
        // The comparison is exact, not near: each figure has to be the kilojoule figure multiplied
        // by 10 as a double.
        for (std::size_t i = 0; i < sed[c].size(); ++i)
            EXPECT_EQ(sed[c][i], kilojoules[c][i] * 10) << "chart " << c << ", figure " << i;
        const QValueAxis* axis = ValueAxis(page.Chart(kChartKinds[c]), Qt::AlignLeft);
        ExpectRoundTicks(axis, "chart " + std::to_string(c) + " in SED");
        // The axis has to be fitted anew. One left as it was for kilojoules would end far below
        // figures ten times as large.
        EXPECT_GE(axis->max(), *std::max_element(sed[c].begin(), sed[c].end())) << "chart " << c;
        EXPECT_EQ(page.Chart(kChartKinds[c])->title(), titles[c]) << "chart " << c;
        EXPECT_TRUE(page.HasData(kChartKinds[c])) << "chart " << c;
    }
    EXPECT_EQ(AxisTitles(), (std::vector<std::string>{"Average monthly<br>sum [SED]", "Daily dose [SED]",
                                                      "Daily dose [SED]", "Annual sum [SED]"}));
    const std::vector<QLineSeries*> mark = Lines(page.Chart(ChartKind::DailyDoses), "chosen day");
    ASSERT_EQ(mark.size(), 1u);
    const QValueAxis* daily = ValueAxis(page.Chart(ChartKind::DailyDoses), Qt::AlignLeft);
    // The line runs from the bottom of the axis to its top, so it has to be drawn again when the
    // axis changes, though it shows no dose.
    EXPECT_EQ(mark[0]->at(0).y(), daily->min()) << "the mark spans the axis in SED";
    EXPECT_EQ(mark[0]->at(1).y(), daily->max());

    box->setCurrentIndex(box->findText("kJ/m2"));
    // Exact equality again: the kilojoule figures must come back without rounding left over from
    // the way through SED.
    EXPECT_EQ(AllDoses(), kilojoules);
    EXPECT_EQ(AxisFits(), fits);
    EXPECT_EQ(AxisTitles()[3], "Annual sum [kJ/m2]");
}

TEST_F(ChartsUnitTest, TheTrendInTheLegendIsInSedWithTheSameTest) {
    // The figures of AnnualSumsShowTheSpansYearsAndTheTrendPerDecade times
    // ten: 240 +- 146.99 SED per decade, Sen's slope 225; p and the years
    // as they were.
    box->setCurrentIndex(box->findText("SED"));
    QChart* chart = page.Chart(ChartKind::AnnualSums);
    const std::vector<QLineSeries*> trend = Lines(
        chart, "trend +240.00 SED per decade<br>95 %: +93.01 to +386.99<br>Sen's slope +225.00; p = 0.083; 5 years");
    ASSERT_EQ(trend.size(), 1u);
    // Mean and slope both grow tenfold, to 6050 and 24 a year, which puts the ends at 6002 and
    // 6098.
    EXPECT_NEAR(trend[0]->at(0).y(), 6050 - 2 * 24, 1e-9);
    EXPECT_NEAR(trend[0]->at(1).y(), 6050 + 2 * 24, 1e-9);
    // Asks the legend for the entries of this series only, so the label compared is certain to be
    // the trend's own.
    const QList<QLegendMarker*> legend = chart->legend()->markers(trend[0]);
    ASSERT_EQ(legend.size(), 1);
    EXPECT_EQ(legend[0]->label(), trend[0]->name()) << "the legend says it";
    box->setCurrentIndex(box->findText("kJ/m2"));
    // The series is looked up again, because the change of unit may have replaced the one found
    // before.
    EXPECT_EQ(
        Lines(chart, "trend +24.00 kJ/m2 per decade<br>95 %: +9.30 to +38.70<br>Sen's slope +22.50; p = 0.083; 5 years")
            .size(),
        1u);
}

TEST_F(ChartsPageTest, TheUnitChosenBeforeAnyDataDrawsWhatComesInIt) {
    auto* box = page.findChild<QComboBox*>("ChartsUnit");
    ASSERT_NE(box, nullptr);
    box->setCurrentIndex(box->findText("SED"));
    for (const ChartKind kind : kChartKinds) EXPECT_FALSE(page.HasData(kind)) << "nothing to redraw: the hints stay";
    // The title of the axis has to follow the unit even while the chart has no doses to draw.
    EXPECT_EQ(ValueAxis(page.Chart(ChartKind::DailyDoses), Qt::AlignLeft)->titleText(), "Daily dose [SED]");
    page.ShowDailyDoses(1958, 50, 0, AllDays(2.5f));
    const std::vector<QLineSeries*> runs = DayRuns(page.Chart(ChartKind::DailyDoses));
    ASSERT_EQ(runs.size(), 1u);
    // Doses are passed in kJ/m2 whatever the unit shown, so 2.5 is drawn as 25.
    EXPECT_EQ(runs[0]->at(0).y(), 25.0);
    EXPECT_FALSE(page.HasData(ChartKind::AnnualSums));
}

// Taking a cell's year out of the grid.

struct CellCase {
    int Lat;
    int Lon;
    // Whether the cell lies on the grid, which covers 31 to 80 N and -25 to 35 E; outside it each
    // dose is expected to be 0.
    bool Inside;
};

class CellFromGrid : public ::testing::TestWithParam<CellCase> {};

TEST_P(CellFromGrid, CopiesThatCellOnlyAndNothingOutsideTheGrid) {
    auto grid = std::make_unique<synthetic::GridBox>();
    // Every dose names its place: month, day, longitude index, latitude index.
    for (int m = 0; m < kMonths; ++m)
        for (int d = 0; d < kDays; ++d)
            for (int o = 0; o < kLons; ++o)
                for (int a = 0; a < kLats; ++a)
                    grid->Doses[m][d][o][a] = static_cast<float>(m * 1000000 + d * 10000 + o * 100 + a + 1);
    // The parts of the number cannot run into each other, and the largest, just over 11 million,
    // is still exact in a float. The added 1 keeps the first place from being 0, which stands for
    // a cell outside. For 50 N 0 E, 1 January holds 25 x 100 + 19 + 1 = 2520.
    const CellCase c = GetParam();
    const CellYearDoses doses = CellDosesOf(grid->Doses, {c.Lat, c.Lon});
    for (int m = 0; m < kMonths; ++m) {
        for (int d = 0; d < kDays; ++d) {
            const float expected =
                c.Inside ? static_cast<float>(m * 1000000 + d * 10000 + (c.Lon + 25) * 100 + (c.Lat - 31) + 1) : 0.0f;
            ASSERT_EQ(doses[static_cast<std::size_t>(m)][static_cast<std::size_t>(d)], expected) << m << " " << d;
        }
    }
}

// Two opposite corners and a cell inside, then one step beyond each of the four edges, where an
// index off by one would read a neighbour's dose or leave the array.
INSTANTIATE_TEST_SUITE_P(Cells, CellFromGrid,
                         ::testing::Values(CellCase{31, -25, true}, CellCase{80, 35, true}, CellCase{50, 0, true},
                                           CellCase{30, 0, false}, CellCase{81, 0, false}, CellCase{50, -26, false},
                                           CellCase{50, 36, false}));

// The legend's label is HTML: a "<" of its own must reach the eye as one.
TEST(TrendLegendText, ThreeLinesWhoseLessThanSignIsShownAsOne) {
    TrendFigures trend;
    trend.Values = 45;
    trend.Slope = 12.84;
    trend.SlopeLow = 7.32;
    trend.SlopeHigh = 18.36;
    trend.TheilSen = 12.5;
    // Below 0.001, so the text says "p < 0.001" and brings in the sign that would otherwise be
    // taken for the start of a tag.
    trend.MannKendallP = 0.0004;
    QTextDocument shown;
    shown.setHtml(TrendLegendText(trend, "kJ/m2"));
    // Rich text can hold a line break as a separator character of its own, so it is turned into a
    // newline before the comparison.
    EXPECT_EQ(shown.toPlainText().replace(QChar::LineSeparator, '\n').toStdString(),
              "trend +12.84 kJ/m2 per decade\n95 %: +7.32 to +18.36\nSen's slope +12.50; p < 0.001; 45 years");
}

}  // namespace
}  // namespace cie
