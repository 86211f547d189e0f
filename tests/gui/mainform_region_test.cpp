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

// Drives the map with mouse and buttons and checks the statistics of a dragged region, the trend
// map and the comparison of two periods. Drag plays a whole gesture, and the region it leaves on
// the map is what the statistics button then works on. Most tests first write years of one
// constant dose at 50 N, so that sums and slopes can be worked out by hand and other latitudes
// stay empty. Running Read year afterwards brings back the map of the day's doses, which several
// tests use to show that a field is gone.
void Drag(MapPage* map, QPoint from, QPoint to) {
    QTest::mousePress(map, Qt::LeftButton, {}, from);
    // The event is built by hand because QTest::mouseMove takes no button. A move reports no
    // button of its own but must list the left one as held, or it would look like plain hovering.
    QMouseEvent move(QEvent::MouseMove, QPointF(to), map->mapToGlobal(QPointF(to)), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(map, &move);
    QTest::mouseRelease(map, Qt::LeftButton, {}, to);
}

TEST_F(WindowTest, DraggedRegionGetsTheCellRulesOnItsOwnPage) {
    Open();
    TypeInto("SERto", "1959");
    Click("BitBtn2");
    // Kept from before the drag, to show at the end that the region's commands did not touch this
    // caption.
    const std::string mainCaption = Text("Label6");
    auto* map = Find<MapPage>("TabSheetMap");
    Find<QTabWidget>("PageControl1")->setCurrentWidget(map);
    // Along 50 N, the one latitude with doses: a region's day needs 80 % of
    // its area with a value.
    Drag(map, map->CellRect(50, -5).center(), map->CellRect(50, 5).center());
    // Asserted first, since the lines below look inside the optional value.
    ASSERT_TRUE(map->ShownRegion().has_value());
    EXPECT_EQ(map->ShownRegion()->South, 50);
    EXPECT_EQ(map->ShownRegion()->East, 5);
    EXPECT_EQ(Text("SElat"), "50") << "a drag is no click: the location stays";
    EXPECT_EQ(Text("LabelRegion"), "Region 50..50 N, -5..5 E (cells weighted by cos(latitude))");

    Click("BtnRegionStats");
    const auto* table = Find<QTableWidget>("RegionGrid");
    // Only 50 N holds doses, the same at every longitude: the region's daily
    // dose is that dose. January: 1.5..31.5 in 1958, 101.5..131.5 in 1959.
    const auto cell = [&](int row, int column) { return table->item(row, column)->text().toStdString(); };
    // The columns read here are the number of years, mean sum, mean daily dose, smallest and
    // largest dose. Rows 0 to 11 are the months and row 12 the year.
    EXPECT_EQ(cell(0, 0), "2") << "both Januaries complete";
    EXPECT_EQ(cell(0, 1), "2061.50000") << "(511.5 + 3611.5) / 2 years";
    // The mean of the 62 January days: (511.5 + 3611.5) / 62 = 66.5. Weighting by area changes
    // nothing, as the region is a single row of cells of one latitude.
    EXPECT_EQ(cell(0, 2), "66.50000");
    EXPECT_EQ(cell(0, 3), "1.50000");
    EXPECT_EQ(cell(0, 4), "131.50000");
    // A count of zero is a figure and is printed; the sums and doses of such a month have no
    // value.
    EXPECT_EQ(cell(1, 0), "0") << "February: no dose anywhere, no value";
    EXPECT_EQ(cell(1, 1), "") << "shown empty, as cie prints it";
    EXPECT_EQ(cell(1, 3), "");
    EXPECT_EQ(cell(12, 1), "") << "no year with twelve complete months";
    EXPECT_EQ(table->horizontalHeaderItem(1)->text().toStdString(), "Mean sum (kJ/m2)") << "a unit in every head";
    EXPECT_EQ(Text("LabelRegionCaption"),
              "Region 50..50 N, -5..5 E  Years: 1958-1959  (normals over the complete years)");
    EXPECT_EQ(Text("Label6"), mainCaption) << "the page Daily sums is left as it was";

    // In SED: ten per kJ/m2, the heads saying so, the years as they were.
    Find<QComboBox>("RegionUnit")->setCurrentIndex(1);
    // The factor of 10 applies to doses and sums, while the count of years has no unit and must
    // not be scaled.
    EXPECT_EQ(cell(0, 1), "20615.00000");
    EXPECT_EQ(cell(0, 3), "15.00000");
    EXPECT_EQ(cell(1, 1), "");
    EXPECT_EQ(table->horizontalHeaderItem(1)->text().toStdString(), "Mean sum (SED)");
    EXPECT_EQ(table->horizontalHeaderItem(0)->text().toStdString(), "Years");
    // Read while the page is in SED and compared again after the switch back, so a scaled count
    // would show up.
    const std::string years = cell(0, 0);
    Find<QComboBox>("RegionUnit")->setCurrentIndex(0);
    EXPECT_EQ(cell(0, 1), "2061.50000");
    EXPECT_EQ(cell(0, 0), years);
}

TEST_F(WindowTest, TrendMapShowsTheAnnualSlopeOfEveryCell) {
    PutFile(start_ / "data" / "1958.txt", YearAt50N(1958, "1.5"));
    PutFile(start_ / "data" / "1959.txt", YearAt50N(1959, "2.5"));
    Open();
    TypeInto("SERto", "1959");
    Click("BtnTrendMap");
    auto* map = Find<MapPage>("TabSheetMap");
    // The command brings the map to the front by itself; the test has not changed the page.
    EXPECT_EQ(Find<QTabWidget>("PageControl1")->currentWidget(), map);
    ASSERT_TRUE(map->ShowsField());
    // 50 N: an annual sum of 547.5 in 1958 and 912.5 in 1959.
    EXPECT_EQ(map->ScaleTop(), 4000.0) << "3650 per decade, on a scale fitted to it";
    const QImage image = map->grab().toImage();
    // One pixel in from the corner keeps the sample inside the cell and off its outermost row and
    // column of pixels.
    const QRgb rising = image.pixel(map->CellRect(50, 20).topLeft() + QPoint(1, 1));
    const QRgb empty = image.pixel(map->CellRect(40, 20).topLeft() + QPoint(1, 1));
    // The margin of 60 asks for a clear red without tying the test to one exact colour; the grey
    // below needs red and blue to be equal.
    EXPECT_GT(qRed(rising), qBlue(rising) + 60) << "a rise is red";
    EXPECT_EQ(qRed(empty), qBlue(empty)) << "no sums: grey";
    // The tooltip gives the trend's figures; two years have no interval and no p.
    EXPECT_EQ(map->ToolTipAt(map->CellRect(50, 20).center()).toStdString(),
              "50\u00b0N 20\u00b0E: 3650.00000 kJ/m2 per decade\n95 %: n/a; Sen's slope +3650.00; p n/a; 2 years");

    Click("BitBtn2");
    EXPECT_FALSE(map->ShowsField()) << "the next command shows the day's doses again";
}

TEST_F(WindowTest, TheTrendMapsTooltipGivesTheIntervalSensSlopePAndTheYears) {
    PutFile(start_ / "data" / "1958.txt", YearAt50N(1958, "1.5"));
    PutFile(start_ / "data" / "1959.txt", YearAt50N(1959, "2.5"));
    PutFile(start_ / "data" / "1960.txt", YearAt50N(1960, "3.5"));
    Open();
    TypeInto("SERto", "1960");
    Click("BtnTrendMap");
    // Three years are the fewest that leave a degree of freedom once a line is fitted, so this is
    // the shortest span with an interval. The slope's standard error is the root of 2.0417 / 2,
    // about 1.0104; times 12.706 and ten years that is 128.38, hence 3667.50 - 128.38 = 3539.12 at
    // the lower end.
    auto* map = Find<MapPage>("TabSheetMap");
    ASSERT_TRUE(map->ShowsField());
    // Sums 547.5, 912.5 and 1281 (a leap year): 366.75 a year, residuals
    // 0.583, -1.167, 0.583, so s^2 = 2.0417 with 1 degree of freedom and
    // t(0.975, 1) = 12.706: +-128.38 per decade; the pairs' slopes 365,
    // 366.75, 368.5; S = 3, exactly p = 2 / 6.
    EXPECT_EQ(map->ToolTipAt(map->CellRect(50, 0).center()).toStdString(),
              "50\u00b0N 0\u00b0: 3667.50000 kJ/m2 per decade\n"
              "95 %: +3539.12 to +3795.88; Sen's slope +3667.50; p = 0.333; 3 years");
    // A cell without a trend falls back to the wording for a missing dose, with no line of figures
    // below it.
    EXPECT_EQ(map->ToolTipAt(map->CellRect(40, 0).center()).toStdString(), "40\u00b0N 0\u00b0: no dose (0 or negative)")
        << "no sums, no figures";
}

TEST_F(WindowTest, TheScaleBoxChoosesAFittedOrAFixedScaleForTheTrendAndCompareMaps) {
    PutFile(start_ / "data" / "1958.txt", YearAt50N(1958, "1.5"));
    PutFile(start_ / "data" / "1959.txt", YearAt50N(1959, "2.5"));
    Open();
    TypeInto("SERto", "1959");
    Click("BtnTrendMap");
    auto* map = Find<MapPage>("TabSheetMap");
    auto* box = Find<QComboBox>("FieldScale");
    // Asks whether the box would show if the map did, so the answer does not depend on which page
    // is in front.
    EXPECT_TRUE(box->isVisibleTo(map));
    EXPECT_FALSE(Find<QComboBox>("MapScale")->isVisibleTo(map)) << "the dose scales are not a field's";
    EXPECT_EQ(box->currentText().toStdString(), "Scale fitted to the map");
    box->setCurrentIndex(1);
    EXPECT_EQ(box->currentText().toStdString(), "Fixed scale \u00b150");
    // The trend at 50 N is 3650, far beyond this top: a fixed scale does not stretch to hold the
    // field.
    EXPECT_EQ(map->ScaleTop(), 50.0) << "kJ/m2 per decade, whatever the field";
    Find<QLineEdit>("EditPeriodA")->setText("1958-1958");
    Find<QLineEdit>("EditPeriodB")->setText("1959-1959");
    Click("BtnCompareMap");
    // The box keeps its index when the kind of map changes, but its text and the top are set anew,
    // 50 for a trend and 100 for a comparison.
    EXPECT_EQ(box->currentText().toStdString(), "Fixed scale \u00b1100") << "the choice stays, the kind's top changes";
    EXPECT_EQ(map->ScaleTop(), 100.0);
    box->setCurrentIndex(0);
    // The difference of 365 is fitted to the round figure of 400.
    EXPECT_EQ(map->ScaleTop(), 400.0) << "365 at 50 N";
    Click("BitBtn2");
    EXPECT_FALSE(box->isVisibleTo(map));
    EXPECT_TRUE(Find<QComboBox>("MapScale")->isVisibleTo(map));
}

TEST_F(WindowTest, CompareMapShowsBMinusAOfTheAnnualSums) {
    PutFile(start_ / "data" / "1958.txt", YearAt50N(1958, "1.5"));
    PutFile(start_ / "data" / "1959.txt", YearAt50N(1959, "2.5"));
    Open();
    auto* map = Find<MapPage>("TabSheetMap");
    Find<QLineEdit>("EditPeriodA")->setText("1958-1958");
    Find<QLineEdit>("EditPeriodB")->setText("1959-1959");
    Click("BtnCompareMap");
    ASSERT_TRUE(map->ShowsField());
    EXPECT_EQ(map->ScaleTop(), 400.0) << "912.5 - 547.5 = 365 at 50 N, on a scale fitted to it";
    EXPECT_GT(qRed(map->ColourOf(50, 0)), qBlue(map->ColourOf(50, 0)) + 60) << "a rise is red";
    EXPECT_EQ(map->ClassOf(40, 0), CellClass::NoDose) << "no dose in either period: no value";

    // Going back to the day's map first gives the check below its meaning: a field still shown
    // from the comparison before would hide that the refused one drew nothing.
    Click("BitBtn2");
    Find<QLineEdit>("EditPeriodA")->setText("1959-1958");
    Click("BtnCompareMap");
    EXPECT_FALSE(map->ShowsField());
    // Asserted before back() is called on the list, and it also shows that the valid comparison
    // earlier reported nothing.
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_EQ(errors_.back(), "Period A 1959-1958: the years run backwards, give the first year first.")
        << "the one check of typed years, as cie's";
}

}  // namespace
}  // namespace cie::test
