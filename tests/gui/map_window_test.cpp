// SPDX-License-Identifier: GPL-3.0-or-later
// The map window: the Map page's map once more, zoomable, fed what the page
// shows, its clicks, drags and pictures bound as the page's are.
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QWheelEvent>
#include <cmath>

#include "app/map_page.h"
#include "app/map_window.h"
#include "app/region_page.h"
#include "window_fixture.h"

namespace cie::test {
namespace {

// Cells in open sea, away from every coastline and border.
constexpr std::pair<int, int> kSeaCells[] = {{50, -20}, {40, -20}, {35, 20}, {75, 0}};

// Adds to the shared window fixture the step each test here takes after opening the program:
// getting at the second map, which is reached through MapWindow::Map() and is a MapPage like the
// page's own.
class MapWindowTest : public WindowTest {
protected:
    MapPage* Page() const { return Find<MapPage>("TabSheetMap"); }
    // Opened from the Map page's button; the window takes the keyboard.
    MapWindow* OpenMapWindow() {
        Find<QTabWidget>("PageControl1")->setCurrentWidget(Page());
        Click("OpenMapWindow");
        auto* window = Find<MapWindow>("MapWindow");
        // The window system activates it in its own time.
        if (window) {
            // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that
            // returns a value. A window that never becomes active fails the test but is still
            // returned.
            EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == window; }));
        }
        return window;
    }
};

// Turns the wheel over the map at a point in the map's own coordinates. The angle is in Qt's
// eighths of a degree, 120 to a notch, and positive zooms in. sendEvent delivers at once, so the
// new view can be read on return.
void Wheel(MapPage* map, QPoint at, int angle) {
    QWheelEvent wheel(QPointF(at), map->mapToGlobal(QPointF(at)), QPoint(), QPoint(0, angle), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(map, &wheel);
}

// Presses, moves once and releases; both points are in the map's coordinates. The whole way is
// covered by a single move, with no points between.
void Drag(MapPage* map, Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint from, QPoint to) {
    QTest::mousePress(map, button, modifiers, from);
    // Built by hand because QTest::mouseMove takes neither buttons nor modifiers. In a move no
    // button changes, hence NoButton, while the held one goes in the buttons argument.
    QMouseEvent move(QEvent::MouseMove, QPointF(to), map->mapToGlobal(QPointF(to)), Qt::NoButton, button, modifiers);
    QApplication::sendEvent(map, &move);
    QTest::mouseRelease(map, button, modifiers, to);
}

// Checks both directions: what the page shows reaches the open window, and what is chosen in the
// window reaches the page.
TEST_F(MapWindowTest, OpensWithThePagesClassesAndColoursAndFollowsThePage) {
    PutFile(start_ / "data" / "1958.txt", YearAt50N(1958, "1.5"));
    PutFile(start_ / "data" / "1959.txt", YearAt50N(1959, "2.5"));
    Open();
    // The range must span both year files, or the trend below would have no second year to rise
    // to.
    TypeInto("SERto", "1959");
    Click("BitBtn2");
    MapWindow* window = OpenMapWindow();
    ASSERT_NE(window, nullptr);
    MapPage* map = window->Map();
    EXPECT_TRUE(window->isWindow());
    EXPECT_TRUE(map->Zoomable());
    EXPECT_EQ(window->windowTitle().toStdString(), "Map \u2013 Daily erythemal dose on 1 January 1958");
    // Compares the two maps cell by cell over the whole grid, ends included. A failed ASSERT
    // leaves only this lambda, not the test, so the name passed in tells which state differed.
    const auto expectSameAsPage = [&](const char* what) {
        for (int lat = kFirstLat; lat <= kLastLat; ++lat)
            for (int lon = kFirstLon; lon <= kLastLon; ++lon) {
                ASSERT_EQ(map->ClassOf(lat, lon), Page()->ClassOf(lat, lon)) << what << " " << lat << " " << lon;
                ASSERT_EQ(map->ColourOf(lat, lon), Page()->ColourOf(lat, lon)) << what << " " << lat << " " << lon;
            }
        // As drawn: each cell in its own colour, not merely held.
        const QImage image = map->grab().toImage();
        // A coastline or border drawn over a cell would change the sampled pixel, hence the sea
        // cells. The mask drops the alpha byte, so only red, green and blue are compared.
        for (const auto& [lat, lon] : kSeaCells)
            // Off the middle, where a trend map's dot is.
            EXPECT_EQ(image.pixel(map->CellRect(lat, lon).topLeft() + QPoint(2, 2)) & 0xffffff,
                      Page()->ColourOf(lat, lon) & 0xffffff)
                << what << " " << lat << " " << lon;
        // Each map is asked at its own pixel for the cell, since the two have their own
        // projections and one pixel may be different places on them.
        EXPECT_EQ(map->ToolTipAt(map->CellRect(50, -20).center()),
                  Page()->ToolTipAt(Page()->CellRect(50, -20).center()))
            << what;
    };
    expectSameAsPage("the day");
    // Guards the comparison above, which two maps of one single colour would also pass.
    EXPECT_NE(map->ColourOf(50, -20), map->ColourOf(40, -20)) << "a dose and no dose";

    // The window is not opened again: the same map pointer must now show the trend.
    Click("BtnTrendMap");
    ASSERT_TRUE(map->ShowsField()) << "the trend map, while the window is open";
    expectSameAsPage("the trend");
    EXPECT_EQ(map->ScaleTop(), Page()->ScaleTop());
    EXPECT_TRUE(window->windowTitle().startsWith(QString::fromUtf8("Map \u2013 Trend of the annual sum")));

    // A choice in the window is the page's too.
    window->findChild<QComboBox*>("MapUnit")->setCurrentIndex(1);
    EXPECT_EQ(Page()->Unit(), DoseUnit::Sed);
    // The unit chosen just before must outlast this second choice, which the last check of the
    // unit shows.
    window->findChild<QComboBox*>("FieldScale")->setCurrentIndex(1);
    EXPECT_EQ(Page()->FieldScaleChoice(), FieldScale::Fixed);
    EXPECT_EQ(map->ScaleTop(), Page()->ScaleTop());
    EXPECT_EQ(map->Unit(), DoseUnit::Sed);

    Page()->SetRegion(Region{45, 55, -5, 10});
    EXPECT_EQ(map->ShownRegion(), Page()->ShownRegion());
    EXPECT_TRUE(errors_.empty());
}

// Each notch multiplies the zoom by 1.25, so 240 in one event gives 1.25 * 1.25 = 1.5625 and -120
// gives 0.8.
TEST_F(MapWindowTest, TheWheelZoomsAboutThePointer) {
    Open();
    Click("BitBtn2");
    MapPage* map = OpenMapWindow()->Map();
    ASSERT_NE(map, nullptr);
    struct Case {
        const char* Rule;
        int Lat, Lon;
        QPoint Offset;  // from the cell's middle
        int Angle;
    };
    // The cases build on each other: each starts from the view the one before left, and together
    // they come to three notches in, 1.25 cubed or about 1.95 times the opening zoom.
    const Case cases[] = {
        {"in, about the middle of a cell", 50, 0, {0, 0}, 120},
        {"in again, off the middle, two notches", 60, 20, {3, -2}, 240},
        {"in near the grid's south-west corner", 32, -23, {1, 1}, 120},
        {"out again", 45, 10, {0, 0}, -120},
    };
    for (const Case& c : cases) {
        const QPoint at = map->CellRect(c.Lat, c.Lon).center() + c.Offset;
        // A copy, as the wheel replaces the projection and the old one is needed to tell which
        // place was under the pointer.
        const MapProjection before = *map->Projection();
        const double zoom = map->View()->Zoom;
        Wheel(map, at, c.Angle);
        EXPECT_NEAR(map->View()->Zoom, zoom * std::pow(1.25, c.Angle / 120.0), 1e-9) << c.Rule;
        EXPECT_TRUE(map->CellRect(c.Lat, c.Lon).contains(at)) << c.Rule;
        // The projection counts pixels from the map box's corner, not the widget's, so the box's
        // offset comes off first.
        const QPoint inMap = at - map->MapBox().topLeft();
        const GeoPoint was = ToDegrees(before, {double(inMap.x()), double(inMap.y())});
        const GeoPoint is = ToDegrees(*map->Projection(), {double(inMap.x()), double(inMap.y())});
        EXPECT_NEAR(is.Lat, was.Lat, 1e-9) << c.Rule << ": the place under the pointer stays";
        EXPECT_NEAR(is.Lon, was.Lon, 1e-9) << c.Rule;
    }
    EXPECT_GT(map->CellRect(50, 0).height(), 15) << "zoomed in";
}

// Panning must move the centre, keep the zoom and leave both region and cell as they were.
TEST_F(MapWindowTest, ADragWithCtrlOrTheMiddleButtonPansAndChoosesNothing) {
    Open();
    Click("BitBtn2");
    MapPage* map = OpenMapWindow()->Map();
    ASSERT_NE(map, nullptr);
    Wheel(map, map->CellRect(50, 0).center(), 240);
    struct Case {
        Qt::MouseButton Button;
        Qt::KeyboardModifiers Modifiers;
        int Lat, Lon;
        QPoint By;
    };
    const Case cases[] = {
        {Qt::LeftButton, Qt::ControlModifier, 50, 0, {120, -80}},
        {Qt::MiddleButton, Qt::NoModifier, 48, 3, {-90, 60}},
    };
    for (const Case& c : cases) {
        // Looked up afresh in each round, because the drag before has moved the cells.
        const QPoint from = map->CellRect(c.Lat, c.Lon).center();
        const MapView before = *map->View();
        Drag(map, c.Button, c.Modifiers, from, from + c.By);
        // Both drags have a sideways part, 120 and -90 pixels, so the longitude has to change.
        EXPECT_NE(map->View()->Centre.Lon, before.Centre.Lon) << c.Button;
        EXPECT_EQ(map->View()->Zoom, before.Zoom) << c.Button;
        EXPECT_TRUE(map->CellRect(c.Lat, c.Lon).contains(from + c.By)) << c.Button << ": the cell followed the pointer";
    }
    EXPECT_FALSE(map->ShownRegion().has_value()) << "no region";
    // The second drag starts on 48 N 3 E, so a click wrongly taken from it would show here as 48
    // and 3.
    EXPECT_EQ(Text("SElat"), "50") << "no click";
    EXPECT_EQ(Text("SElon"), "0");
}

TEST_F(MapWindowTest, APlainDragChoosesARegionForTheRegionPageAndAClickACell) {
    Open();
    TypeInto("SERto", "1959");
    Click("BitBtn2");
    MapPage* map = OpenMapWindow()->Map();
    ASSERT_NE(map, nullptr);
    Wheel(map, map->CellRect(50, 0).center(), 120);
    // Both ends lie in the row of 50 N, so the region is one row high and eleven cells wide, -5 to
    // 5 with both ends counted.
    Drag(map, Qt::LeftButton, {}, map->CellRect(50, -5).center(), map->CellRect(50, 5).center());
    EXPECT_EQ(Text("LabelRegion"), "Region 50..50 N, -5..5 E (cells weighted by cos(latitude))") << "as from the page";
    ASSERT_TRUE(Page()->ShownRegion().has_value()) << "outlined on the page too";
    // The parentheses round the Region keep the macro from splitting it at its commas.
    EXPECT_EQ(*Page()->ShownRegion(), (Region{50, 50, -5, 5}));
    EXPECT_EQ(map->ShownRegion(), Page()->ShownRegion());
    EXPECT_EQ(Text("SElat"), "50") << "a drag is no click";

    // Press and release at one point, with no move between, count as a click and not as a region
    // of one cell.
    QTest::mouseClick(map, Qt::LeftButton, {}, map->CellRect(45, 10).center());
    EXPECT_EQ(Text("SElat"), "45");
    EXPECT_EQ(Text("SElon"), "10");
    EXPECT_EQ(Text("Label6"), "Monthly statistic     Year: 1958  Geographic coordinates: 45 N 10 E")
        << "the click runs Read year";
    EXPECT_EQ(map->ClassOf(45, 10), Page()->ClassOf(45, 10));
    EXPECT_TRUE(errors_.empty());
}

TEST_F(MapWindowTest, AtSixtyNorthADegreeOfLongitudeIsHalfAsWideAsOneOfLatitude) {
    Open();
    Click("BitBtn2");
    MapPage* map = OpenMapWindow()->Map();
    ASSERT_NE(map, nullptr);
    // The centre is given longitude first, {5, 60} being 5 E 60 N, the reverse of CellRect's
    // latitude and longitude.
    map->SetView({{5, 60}, 4});
    const MapProjection at60 = *map->Projection();
    EXPECT_NEAR(at60.PixelsPerLon / at60.PixelsPerLat, 0.5, 1e-12);
    const QRect cell = map->CellRect(60, 5);
    // Cell edges fall on whole pixels, so the width may be off by up to one.
    EXPECT_NEAR(cell.width(), cell.height() / 2.0, 1.0) << cell.width() << "x" << cell.height();
    map->SetView({{5, 40}, 4});
    // At 40 N the ratio is cos(40 degrees), about 0.766, against 0.5 at 60 N.
    EXPECT_NEAR(map->Projection()->PixelsPerLon / map->Projection()->PixelsPerLat, std::cos(40 * M_PI / 180), 1e-12)
        << "the aspect follows the centre";
    EXPECT_EQ(map->Projection()->PixelsPerLat, at60.PixelsPerLat) << "the height of a degree does not";
}

TEST_F(MapWindowTest, SavePictureProposesTheNameOfEachKindOfMapAsThePageDoes) {
    PutFile(start_ / "data" / "1958.txt", YearAt50N(1958, "1.5"));
    PutFile(start_ / "data" / "1959.txt", YearAt50N(1959, "2.5"));
    Open();
    TypeInto("SERto", "1959");
    Click("BitBtn2");
    MapWindow* window = OpenMapWindow();
    ASSERT_NE(window, nullptr);
    auto* save = window->findChild<QPushButton*>("MapSavePicture");
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(window->findChild<QPushButton*>("OpenMapWindow"), nullptr) << "no window from the window";
    const fs::path png = root_ / "window.png";
    pictureAnswer_ = QString::fromStdString(png.string());
    save->click();
    ASSERT_EQ(pictureDialogs_.size(), 1u);
    // The name holds day, month and year, then the cell with its longitude first.
    EXPECT_EQ(pictureDialogs_[0].ProposedName, "Map_1_1_1958_0E50N.png");
    QImage image;
    ASSERT_TRUE(image.load(QString::fromStdString(png.string())));
    // The picture is written at twice the map's size on screen, times the screen's pixel ratio.
    EXPECT_EQ(image.size(), window->Map()->size() * 2 * window_->devicePixelRatio()) << "the window's map";

    pictureAnswer_.reset();
    // With no path answered, a click still records its dialog, and the newest is at the back.
    const auto proposed = [&] {
        save->click();
        return pictureDialogs_.back().ProposedName;
    };
    Click("BtnTrendMap");
    EXPECT_EQ(proposed(), "Trend_1958-1959.png");
    Find<QLineEdit>("EditPeriodA")->setText("1958-1958");
    Find<QLineEdit>("EditPeriodB")->setText("1959-1959");
    Click("BtnCompareMap");
    EXPECT_EQ(proposed(), "Compare_1958-1958_1959-1959.png");
    Click("BitBtn2");
    EXPECT_EQ(proposed(), "Map_1_1_1958_0E50N.png");
    Page()->SetRegion(Region{45, 55, -5, 10});
    // The region's south-west corner comes first, then its north-east: Region{45, 55, -5, 10}
    // gives -5E45N and 10E55N.
    EXPECT_EQ(proposed(), "Region_1_1_1958_-5E45N_10E55N.png");
    EXPECT_TRUE(errors_.empty());
}

TEST_F(MapWindowTest, EscClosesOnlyTheWindowWhichOpensAgainAsItWasAndCaughtUp) {
    Open();
    Click("BitBtn2");
    MapWindow* window = OpenMapWindow();
    ASSERT_NE(window, nullptr);
    MapPage* map = window->Map();
    map->setFocus();
    Wheel(map, map->CellRect(50, 0).center(), 240);
    // Copied before closing, to compare with the view after the window is opened again.
    const MapView zoomed = *map->View();
    QTest::keyClick(map, Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(window_->isVisible()) << "the program goes on";

    TypeInto("SEDfrom", "2");  // a new day on the page while the window is closed
    ASSERT_EQ(OpenMapWindow(), window) << "the same window";
    EXPECT_EQ(map->View()->Zoom, zoomed.Zoom) << "closing lost nothing";
    EXPECT_EQ(map->View()->Centre.Lat, zoomed.Centre.Lat);
    EXPECT_EQ(window->windowTitle().toStdString(), "Map \u2013 Daily erythemal dose on 2 January 1958");
    EXPECT_EQ(map->Title(), Page()->Title());
    EXPECT_EQ(map->ColourOf(50, 0), Page()->ColourOf(50, 0));

    QTest::keyClick(map, Qt::Key_Home);
    EXPECT_EQ(map->View()->Zoom, 1.0) << "Home: the whole grid";
    // From the whole grid one press of Plus gives the same 1.25 as one wheel notch.
    QTest::keyClick(map, Qt::Key_Plus);
    EXPECT_DOUBLE_EQ(map->View()->Zoom, 1.25);
    EXPECT_TRUE(errors_.empty());
}

}  // namespace
}  // namespace cie::test
