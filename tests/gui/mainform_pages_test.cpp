// The pages "Charts" and "Map" follow the commands run on "Daily sums",
// from what is in memory.
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QLineSeries>
#include <QTabWidget>
#include <QTest>

#include "app/charts_page.h"
#include "app/map_page.h"
#include "window_fixture.h"

namespace cie::test {
namespace {

QBarSet* Bars(QChart* chart) {
    for (QAbstractSeries* series : chart->series())
        if (auto* bars = qobject_cast<QBarSeries*>(series)) return bars->barSets().value(0);
    return nullptr;
}

// The points of the daily line, all runs together.
std::vector<QPointF> DailyPoints(QChart* chart) {
    std::vector<QPointF> points;
    for (QAbstractSeries* series : chart->series())
        if (auto* line = qobject_cast<QLineSeries*>(series); line && line->name() == "daily dose")
            for (const QPointF& p : line->points()) points.push_back(p);
    return points;
}

TEST_F(WindowTest, ChartsFollowReadYearAndReadYears) {
    Open();
    auto* charts = Find<ChartsPage>("TabSheetCharts");
    Click("BitBtn2");
    QBarSet* bars = Bars(charts->Chart(ChartKind::MonthlySums));
    ASSERT_NE(bars, nullptr);
    EXPECT_DOUBLE_EQ(bars->at(0), 511.5) << "January 1958: 1.5 + 2.5 + ... + 31.5";
    std::vector<QPointF> days = DailyPoints(charts->Chart(ChartKind::DailyDoses));
    ASSERT_EQ(days.size(), 31u) << "January only; missing days are gaps";
    EXPECT_EQ(days.front().y(), 1.5);

    TypeInto("SERto", "1959");
    Click("BitBtn3");
    EXPECT_DOUBLE_EQ(Bars(charts->Chart(ChartKind::MonthlySums))->at(0), (511.5 + 511.5 + 31 * 100) / 2) << "the span's average";
    days = DailyPoints(charts->Chart(ChartKind::DailyDoses));
    ASSERT_EQ(days.size(), 31u);
    EXPECT_EQ(days.front().y(), 1.5) << "still the start year 1958, not the span's last year";
}

TEST_F(WindowTest, ClickOnTheMapSetsTheLocationAndRunsReadYear) {
    Open();
    Click("BitBtn2");
    auto* map = Find<MapPage>("TabSheetMap");
    Find<QTabWidget>("PageControl1")->setCurrentWidget(map);
    QTest::mouseClick(map, Qt::LeftButton, {}, map->CellRect(45, 10).center());
    EXPECT_EQ(Text("SElat"), "45");
    EXPECT_EQ(Text("SElon"), "10");
    EXPECT_EQ(Text("Label6"), "Monthly statistic     Year: 1958  Geographic coordinates: 45 N 10 E");
    EXPECT_EQ(Text("StaticText1"), "0.00000") << "no line for 45 N in the test's year";
}

}  // namespace
}  // namespace cie::test
