// SPDX-License-Identifier: GPL-3.0-or-later
// A region dragged on the Map page, its statistics on the page "Region" and
// the trend map, beside the commands of "Daily sums", which they leave alone.
#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include "app/map_page.h"
#include "app/region_page.h"
#include "window_fixture.h"

namespace cie::test {
namespace {

void Drag(MapPage* map, QPoint from, QPoint to) {
    QTest::mousePress(map, Qt::LeftButton, {}, from);
    QMouseEvent move(QEvent::MouseMove, QPointF(to), map->mapToGlobal(QPointF(to)), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(map, &move);
    QTest::mouseRelease(map, Qt::LeftButton, {}, to);
}

TEST_F(WindowTest, DraggedRegionGetsTheCellRulesOnItsOwnPage) {
    Open();
    TypeInto("SERto", "1959");
    Click("BitBtn2");
    const std::string mainCaption = Text("Label6");
    auto* map = Find<MapPage>("TabSheetMap");
    Find<QTabWidget>("PageControl1")->setCurrentWidget(map);
    Drag(map, map->CellRect(51, -5).center(), map->CellRect(49, 5).center());
    ASSERT_TRUE(map->ShownRegion().has_value());
    EXPECT_EQ(map->ShownRegion()->South, 49);
    EXPECT_EQ(map->ShownRegion()->East, 5);
    EXPECT_EQ(Text("SElat"), "50") << "a drag is no click: the location stays";
    EXPECT_EQ(Text("LabelRegion"), "Region 49..51 N, -5..5 E (cells weighted by cos(latitude))");

    Click("BtnRegionStats");
    const auto* table = Find<QTableWidget>("RegionGrid");
    // Only 50 N holds doses, the same at every longitude: the region's daily
    // dose is that dose. January: 1.5..31.5 in 1958, 101.5..131.5 in 1959.
    const auto cell = [&](int row, int column) { return table->item(row, column)->text().toStdString(); };
    EXPECT_EQ(cell(0, 0), "2061.50000") << "(511.5 + 3611.5) / 2 years";
    EXPECT_EQ(cell(0, 1), "66.50000");
    EXPECT_EQ(cell(0, 2), "1.50000");
    EXPECT_EQ(cell(0, 3), "131.50000");
    EXPECT_EQ(cell(1, 0), "0.00000") << "February: no dose, shown as the cell table shows it";
    EXPECT_EQ(cell(1, 2), "9999.00000");
    EXPECT_EQ(cell(12, 0), "2061.50000");
    EXPECT_EQ(Text("LabelRegionCaption"), "Region 49..51 N, -5..5 E  Year: 1958-1959");
    EXPECT_EQ(Text("Label6"), mainCaption) << "the page Daily sums is left as it was";
}

TEST_F(WindowTest, TrendMapShowsTheAnnualSlopeOfEveryCell) {
    Open();
    TypeInto("SERto", "1959");
    Click("BtnTrendMap");
    auto* map = Find<MapPage>("TabSheetMap");
    EXPECT_EQ(Find<QTabWidget>("PageControl1")->currentWidget(), map);
    ASSERT_TRUE(map->ShowsField());
    // 50 N: an annual sum of 511.5 in 1958 and 3611.5 in 1959.
    EXPECT_EQ(map->ScaleTop(), 35000.0) << "31000 per decade, on a scale fitted to it";
    const QImage image = map->grab().toImage();
    const QRgb rising = image.pixel(map->CellRect(50, 20).topLeft() + QPoint(1, 1));
    const QRgb empty = image.pixel(map->CellRect(40, 20).topLeft() + QPoint(1, 1));
    EXPECT_GT(qRed(rising), qBlue(rising) + 60) << "a rise is red";
    EXPECT_EQ(qRed(empty), qBlue(empty)) << "no sums: grey";

    Click("BitBtn2");
    EXPECT_FALSE(map->ShowsField()) << "the next command shows the day's doses again";
}

TEST_F(WindowTest, TheScaleBoxChoosesAFittedOrAFixedScaleForTheTrendAndCompareMaps) {
    Open();
    TypeInto("SERto", "1959");
    Click("BtnTrendMap");
    auto* map = Find<MapPage>("TabSheetMap");
    auto* box = Find<QComboBox>("FieldScale");
    EXPECT_TRUE(box->isVisibleTo(map));
    EXPECT_FALSE(Find<QComboBox>("MapScale")->isVisibleTo(map)) << "the dose scales are not a field's";
    EXPECT_EQ(box->currentText().toStdString(), "Scale fitted to the map");
    box->setCurrentIndex(1);
    EXPECT_EQ(box->currentText().toStdString(), "Fixed scale \u00b150");
    EXPECT_EQ(map->ScaleTop(), 50.0) << "kJ/m2 per decade, whatever the field";
    Find<QLineEdit>("EditPeriodA")->setText("1958-1958");
    Find<QLineEdit>("EditPeriodB")->setText("1959-1959");
    Click("BtnCompareMap");
    EXPECT_EQ(box->currentText().toStdString(), "Fixed scale \u00b1100") << "the choice stays, the kind's top changes";
    EXPECT_EQ(map->ScaleTop(), 100.0);
    box->setCurrentIndex(0);
    EXPECT_EQ(map->ScaleTop(), 3500.0);
    Click("BitBtn2");
    EXPECT_FALSE(box->isVisibleTo(map));
    EXPECT_TRUE(Find<QComboBox>("MapScale")->isVisibleTo(map));
}

TEST_F(WindowTest, CompareMapShowsBMinusAOfTheAnnualSums) {
    Open();
    auto* map = Find<MapPage>("TabSheetMap");
    Find<QLineEdit>("EditPeriodA")->setText("1958-1958");
    Find<QLineEdit>("EditPeriodB")->setText("1959-1959");
    Click("BtnCompareMap");
    ASSERT_TRUE(map->ShowsField());
    EXPECT_EQ(map->ScaleTop(), 3500.0) << "3611.5 - 511.5 = 3100 at 50 N, on a scale fitted to it";
    EXPECT_GT(qRed(map->ColourOf(50, 0)), qBlue(map->ColourOf(50, 0)) + 60) << "a rise is red";
    EXPECT_EQ(map->ClassOf(40, 0), CellClass::NoDose) << "no dose in either period: no value";

    Click("BitBtn2");
    Find<QLineEdit>("EditPeriodA")->setText("1959-1958");
    Click("BtnCompareMap");
    EXPECT_FALSE(map->ShowsField());
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_EQ(errors_.back(), "Period A 1959-1958: the years run backwards, give the first year first.")
        << "the one check of typed years, as cie's";
}

}  // namespace
}  // namespace cie::test
