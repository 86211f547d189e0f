// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/map_page.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QImage>
#include <QSignalSpy>
#include <QTest>
#include <cmath>
#include <limits>
#include <memory>

#include "tests/gui_pages/synthetic_grid.h"

namespace cie {
namespace {

// Tests a map widget by giving it a synthetic year of doses and reading back what it reports and
// paints. The fixture fills one June day of the grid and sizes the page. Each test then passes a
// day or a field to the page and checks the cell classes, colours, scale tops, tooltips, click
// signals or grabbed pixels. The page works on its own copy of the day, so a change to the grid
// shows up after the next ShowDay. Cells are addressed by whole degrees of latitude and longitude,
// and CellRect turns such a pair into page pixels.
constexpr int kMonth = 6;
constexpr int kDay = 21;

// Months and days count from 1 but index from 0, and longitude comes before latitude. Cell 60 N 10
// E on 21 June is Doses[5][20][35][29], since the grid starts at 25 W and 31 N. Nothing checks the
// range, so the caller must stay inside the grid. The reference lets tests overwrite a cell in
// place.
float& Dose(synthetic::GridBox& grid, int lat, int lon) {
    return grid.Doses[kMonth - 1][kDay - 1][lon - kFirstLon][lat - kFirstLat];
}

bool IsGrey(QRgb c) { return qRed(c) == qGreen(c) && qGreen(c) == qBlue(c); }

// A day whose doses rise from 1 in the south to 5.9 in the north, with a few
// cells of no data and one of the smallest valid dose.
class MapPageTest : public ::testing::Test {
protected:
    // Fills 21 June and nothing else; the remaining days keep the zeros from GridBox. The page is
    // not shown a day here, so a test can still change the grid or the scale first.
    void SetUp() override {
        page.resize(657, 465);
        for (int lat = kFirstLat; lat <= kLastLat; ++lat)
            for (int lon = kFirstLon; lon <= kLastLon; ++lon)
                Dose(*grid, lat, lon) = 1.0f + 0.1f * static_cast<float>(lat - kFirstLat);
        // These four neighbours at 60 N replace their ramp values after the loop, which would
        // otherwise overwrite them.
        Dose(*grid, 60, 10) = 0.0f;
        Dose(*grid, 60, 11) = -1.0f;
        Dose(*grid, 60, 12) = std::numeric_limits<float>::quiet_NaN();
        // For a float, min() is the smallest positive normal value, not the most negative one as
        // for integers, so this cell must still count as a dose.
        Dose(*grid, 60, 13) = std::numeric_limits<float>::min();  // smallest valid dose
    }

    // The cell passed here is the one that gets marked, so pixel checks should pick cells away
    // from it. The file flag keeps its default, which stands for a year file that was found.
    void Show(int lat, int lon) { page.ShowDay(grid->Doses, 1958, kMonth, kDay, lat, lon); }
    QImage Picture() { return page.grab().toImage(); }
    // CellRect counts in page pixels and QImage::pixel in image pixels, so the two agree at a
    // device pixel ratio of 1.
    QRgb CentreColour(const QImage& image, int lat, int lon) { return image.pixel(page.CellRect(lat, lon).center()); }
    // Cells away from every coast and border, where the picture shows the fill.
    static constexpr std::pair<int, int> kOpenSea[] = {{40, -20}, {35, -15}, {45, -15}, {75, -10}};

    std::unique_ptr<synthetic::GridBox> grid = std::make_unique<synthetic::GridBox>();
    MapPage page;
};

TEST_F(MapPageTest, EachCellFallsInOneOfThreeClasses) {
    // A missing year file outranks the stored value: 50 N 0 holds 2.9 and is a dose with the file,
    // but belongs to the no-file class without it.
    struct Case {
        const char* Rule;
        int Lat, Lon;
        bool FileFound;
        CellClass Expected;
    };
    const Case cases[] = {
        {"a dose > 0 is a dose", 50, 0, true, CellClass::Dose},
        {"the smallest float > 0 is a dose", 60, 13, true, CellClass::Dose},
        {"0 (polar night) is no dose", 60, 10, true, CellClass::NoDose},
        {"a negative value is no dose", 60, 11, true, CellClass::NoDose},
        {"NaN is no dose", 60, 12, true, CellClass::NoDose},
        {"without the year file a dose cell is no year file", 50, 0, false, CellClass::NoYearFile},
        {"without the year file a 0 cell is no year file", 60, 10, false, CellClass::NoYearFile},
    };
    for (const Case& c : cases) {
        page.ShowDay(grid->Doses, 1958, kMonth, kDay, 50, 0, c.FileFound);
        EXPECT_EQ(page.ClassOf(c.Lat, c.Lon), c.Expected) << c.Rule;
    }
}

TEST_F(MapPageTest, TheThreeClassesLookDifferent) {
    Show(50, 0);
    const QRgb lowest = page.ColourOf(60, 13);
    const QRgb noDose = page.ColourOf(60, 10);
    EXPECT_FALSE(IsGrey(lowest));
    EXPECT_TRUE(IsGrey(noDose));
    // Longitudes 11 and 12 hold the negative value and the NaN; both must look exactly like the 0
    // at longitude 10.
    for (const int lon : {11, 12}) EXPECT_EQ(page.ColourOf(60, lon), noDose) << "lon " << lon;
    page.ShowDay(grid->Doses, 1958, kMonth, kDay, 50, 0, false);
    const QRgb noFile = page.ColourOf(60, 10);
    EXPECT_NE(noFile, noDose);
    EXPECT_NE(noFile, lowest);
    // No year file is also hatched: its cell is not one flat colour.
    const QImage image = Picture();
    // An open sea cell away from the mark at 50 N 0, so a pixel that differs from the corner comes
    // from the hatching and not from a coastline or the frame.
    const QRect cell = page.CellRect(40, -20);
    bool hatched = false;
    for (int x = cell.left(); x <= cell.right(); ++x)
        for (int y = cell.top(); y <= cell.bottom(); ++y) hatched |= image.pixel(x, y) != image.pixel(cell.topLeft());
    EXPECT_TRUE(hatched);
}

TEST_F(MapPageTest, ColoursFollowTheDose) {
    Show(50, 0);
    // Doses in this fixture depend on latitude alone, so two cells at 40 N both hold 1.9.
    EXPECT_EQ(page.ColourOf(40, -20), page.ColourOf(40, 30));  // equal doses
    EXPECT_NE(page.ColourOf(31, 0), page.ColourOf(80, 0));     // 1 against 5.9
    // On the default scale up to 8, a step of 0.1 is one eightieth of the range and must still
    // change the colour.
    EXPECT_NE(page.ColourOf(31, 0), page.ColourOf(32, 0));     // one step of 0.1
    // The picture shows the fill where no line crosses the cell.
    const QImage image = Picture();
    for (const auto& [lat, lon] : kOpenSea)
        EXPECT_EQ(CentreColour(image, lat, lon), page.ColourOf(lat, lon)) << lat << " " << lon;
}

TEST_F(MapPageTest, TheDataSetScaleIsTheSameForEveryDay) {
    EXPECT_EQ(page.Scale(), MapScale::DataSet) << "the default";
    Show(50, 0);
    EXPECT_DOUBLE_EQ(page.ScaleTop(), kDataSetScaleTop);
    EXPECT_DOUBLE_EQ(page.ScaleTop(), 8.0);
    // 40 N is nine rows above the southern edge, so its dose is 1 + 9 x 0.1 = 1.9.
    const QRgb june = page.ColourOf(40, 0);  // 1.9 kJ/m2
    // A winter day whose largest dose is far lower: 1.9 keeps its colour.
    for (int lat = kFirstLat; lat <= kLastLat; ++lat)
        for (int lon = kFirstLon; lon <= kLastLon; ++lon) grid->Doses[11][0][lon - kFirstLon][lat - kFirstLat] = 0.5f;
    // Index [11][0] is 1 December, a day that SetUp leaves at 0. Its doses are now 0.5 apart from
    // this one cell.
    grid->Doses[11][0][0 - kFirstLon][40 - kFirstLat] = 1.9f;
    page.ShowDay(grid->Doses, 1958, 12, 1, 50, 0);
    EXPECT_DOUBLE_EQ(page.ScaleTop(), 8.0);
    EXPECT_EQ(page.ColourOf(40, 0), june);
    // A dose above the scale takes its top colour, like the scale's top.
    grid->Doses[11][0][0 - kFirstLon][40 - kFirstLat] = 30.0f;
    page.ShowDay(grid->Doses, 1958, 12, 1, 50, 0);
    // The page still holds the 30 from the last ShowDay, so the colour read next belongs to 30
    // although the grid now says 8. Moving the read below the second ShowDay would compare 8 with
    // itself.
    grid->Doses[11][0][0 - kFirstLon][40 - kFirstLat] = 8.0f;
    const QRgb above = page.ColourOf(40, 0);
    page.ShowDay(grid->Doses, 1958, 12, 1, 50, 0);
    EXPECT_EQ(above, page.ColourOf(40, 0));
}

TEST_F(MapPageTest, TheComboBoxChoosesTheScale) {
    // The grid must be complete before ShowDay. The infinity and the NaN lie on 1 and 2 February,
    // so the search for the year's largest dose meets them and has to pass over both to arrive at
    // 12.
    grid->Doses[0][0][0][0] = 12.0f;                                   // the year's largest dose, on 1 January
    grid->Doses[1][0][0][0] = std::numeric_limits<float>::infinity();  // no dose, not a top
    grid->Doses[1][1][0][0] = std::numeric_limits<float>::quiet_NaN();
    Show(50, 0);
    auto* box = page.findChild<QComboBox*>("MapScale");
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->count(), 3);
    const QRgb fixed = page.ColourOf(80, 0);
    // The entries are ordered data set, year, day. Changing the index takes effect at once, with
    // no new ShowDay in between.
    box->setCurrentIndex(1);
    EXPECT_EQ(page.Scale(), MapScale::Year);
    EXPECT_DOUBLE_EQ(page.ScaleTop(), 12.0) << "fitted to 12";
    box->setCurrentIndex(2);
    EXPECT_EQ(page.Scale(), MapScale::Day);
    // 80 N holds 5.9, which is near the top of a scale to 6 but about three quarters of the way up
    // a scale to 8, hence the different colour below.
    EXPECT_DOUBLE_EQ(page.ScaleTop(), 6.0) << "fitted to 5.9";
    EXPECT_NE(page.ColourOf(80, 0), fixed) << "recoloured at once";
    box->setCurrentIndex(0);
    EXPECT_EQ(page.ColourOf(80, 0), fixed);
}

// SED: ten per kJ/m2 in the tooltips and on the bar; the colours stay.
TEST_F(MapPageTest, TheUnitBoxShowsTheDosesInSedWithTheSameColours) {
    Dose(*grid, 48, 16) = 3.0642f;
    Show(50, 0);
    const QRgb before = page.ColourOf(48, 16);
    auto* box = page.findChild<QComboBox*>("MapUnit");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->currentText(), "kJ/m2");
    box->setCurrentIndex(1);
    EXPECT_EQ(page.Unit(), DoseUnit::Sed);
    const QString degree(QChar(0x00B0));
    // 3.0642 kJ/m2 times ten is 30.642, printed with five decimals like the other unit.
    EXPECT_EQ(page.ToolTipAt(page.CellRect(48, 16).center()), "48" + degree + "N 16" + degree + "E: 30.64200 SED");
    EXPECT_EQ(page.ColourOf(48, 16), before);
    EXPECT_EQ(page.findChild<QComboBox*>("MapScale")->itemText(0), "Scale 0-80 (all days)");
    // A field replaces the day on show. Its unit text carries a suffix, and the switch must
    // convert the leading kJ/m2 while keeping "per decade": 1.25 becomes 12.5 SED per decade.
    page.ShowField(std::vector<std::optional<double>>(kCells, 1.25), {}, "t", "kJ/m2 per decade", "");
    EXPECT_EQ(page.ToolTipAt(page.CellRect(48, 16).center()),
              "48" + degree + "N 16" + degree + "E: 12.50000 SED per decade");
    // The escape takes exactly four hex digits, so the text reads as a plus-minus sign followed by
    // 500.
    EXPECT_EQ(page.findChild<QComboBox*>("FieldScale")->itemText(1), QString::fromUtf8("Fixed scale \u00b1500"));
    // Switching back restores the original number for the same field, so the conversion must not
    // alter the stored values.
    box->setCurrentIndex(0);
    EXPECT_EQ(page.ToolTipAt(page.CellRect(48, 16).center()),
              "48" + degree + "N 16" + degree + "E: 1.25000 kJ/m2 per decade");
}

// A title longer than the room left of the controls is cut short on screen;
// the tooltip over it gives the whole, and a short one needs none.
TEST_F(MapPageTest, ATitleCutShortByTheControlsIsWholeInItsTooltip) {
    const QString longTitle =
        "Trend of the annual sum 1958-2002 (least squares; Mann-Kendall dots: not significant "
        "at a false discovery rate of 10 % over the grid)";
    page.ShowField(std::vector<std::optional<double>>(kCells, 1.0), {}, longTitle, "kJ/m2 per decade", "");
    // The title lies above the northernmost row of cells, so the scan runs from the top of the
    // page down to this row.
    const int mapTop = page.CellRect(kLastLat, kFirstLon).top();
    QString shown;
    // Tries each height at x = 20 until a tooltip appears, so the test does not depend on the
    // title's exact position or font.
    for (int y = 0; y < mapTop && shown.isEmpty(); ++y) shown = page.ToolTipAt(QPoint(20, y));
    EXPECT_EQ(shown, longTitle);
    page.ShowField(std::vector<std::optional<double>>(kCells, 1.0), {}, "Short", "kJ/m2 per decade", "");
    // Here the whole strip is checked, because one empty point would not prove that the short
    // title has no tooltip.
    for (int y = 0; y < mapTop; ++y) EXPECT_EQ(page.ToolTipAt(QPoint(20, y)), "") << y;
}

TEST_F(MapPageTest, TheToolTipNamesTheCellAndItsDose) {
    EXPECT_EQ(page.ToolTipAt(page.CellRect(50, 0).center()), "") << "nothing shown yet";
    Dose(*grid, 48, 16) = 3.0642f;
    Dose(*grid, 70, -5) = 0.0f;
    Show(50, 0);
    const QString degree(QChar(0x00B0));
    EXPECT_EQ(page.ToolTipAt(page.CellRect(48, 16).center()), "48" + degree + "N 16" + degree + "E: 3.06420 kJ/m2");
    // Corner pixels count as part of the cell. QRect's bottomRight is the last pixel inside, not
    // the first one outside.
    EXPECT_EQ(page.ToolTipAt(page.CellRect(70, -5).topLeft()),
              "70" + degree + "N 5" + degree + "W: no dose (0 or negative)");
    // Longitude 0 is written without E or W.
    EXPECT_EQ(page.ToolTipAt(page.CellRect(31, 0).bottomRight()), "31" + degree + "N 0" + degree + ": 1.00000 kJ/m2");
    EXPECT_EQ(page.ToolTipAt(QPoint(1, 1)), "") << "outside the map";
    page.ShowDay(grid->Doses, 1958, kMonth, kDay, 50, 0, false);
    EXPECT_EQ(page.ToolTipAt(page.CellRect(48, 16).center()), "48" + degree + "N 16" + degree + "E: no year file");
}

// Run with QT_SCALE_FACTOR=2 by the test gui.map_at_twice_the_resolution.
TEST_F(MapPageTest, OnAScreenOfTwoDevicePixelsAPixelTheLinesAreDrawnAtThatResolution) {
    Show(50, 0);
    const QImage image = Picture();
    if (image.devicePixelRatio() < 2) {
        // A screen of one device pixel a pixel: the picture is the page's pixels.
        EXPECT_EQ(image.size(), page.size());
        return;
    }
    // A picture scaled up from the page's pixels is made of uniform 2 x 2
    // blocks; lines drawn at the device's resolution are not.
    const QRect map = page.CellRect(80, -25).united(page.CellRect(31, 35));
    int fineBlocks = 0;
    // Each step covers one page pixel, which is a block of 2 x 2 image pixels: page row 10 gives
    // image rows 20 and 21. The start must be even, or the blocks would straddle two page pixels.
    for (int y = map.top() * 2; y + 1 < map.bottom() * 2; y += 2)
        for (int x = map.left() * 2; x + 1 < map.right() * 2; x += 2) {
            const QRgb c = image.pixel(x, y);
            // The comparison adds 0 or 1, so a block counts once however many of its pixels
            // differ.
            fineBlocks += image.pixel(x + 1, y) != c || image.pixel(x, y + 1) != c || image.pixel(x + 1, y + 1) != c;
        }
    EXPECT_GT(fineBlocks, 1000) << "the coastlines are smooth, not blocky";
}

TEST_F(MapPageTest, ScaleTopOfTheDayIsFittedToTheLargestDose) {
    page.SetScale(MapScale::Day);
    struct Case {
        float Largest;
        double Top;
    };
    // The top is a round number at or above the largest dose: 2.1 goes up to 2.25 while 2.0 stays.
    // 0.3f is slightly more than 0.3 as a double, yet must not jump to the next step. With no dose
    // at all the top falls back to 1.
    for (const Case c : {Case{5.92f, 6.0}, Case{6.81f, 7.0}, Case{4.2f, 4.5}, Case{2.0f, 2.0}, Case{2.1f, 2.25},
                         Case{0.3f, 0.3}, Case{0.0f, 1.0}}) {
        // Overwrites the whole day, including the special cells from SetUp, so the single cell at
        // 45 N 5 E holds the maximum.
        for (int lat = kFirstLat; lat <= kLastLat; ++lat)
            for (int lon = kFirstLon; lon <= kLastLon; ++lon) Dose(*grid, lat, lon) = c.Largest / 2;
        Dose(*grid, 45, 5) = c.Largest;
        Show(50, 0);
        EXPECT_DOUBLE_EQ(page.ScaleTop(), c.Top) << "largest " << c.Largest;
    }
}

struct ClickCase {
    int Width;
    int Height;
    int Lat;
    int Lon;
};

// Takes the grid and page from the fixture and adds GetParam for the size and cell of each case.
class MapClick : public MapPageTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(MapClick, AClickOnACellReportsThatCell) {
    const ClickCase c = GetParam();
    page.resize(c.Width, c.Height);
    Show(50, 0);
    QSignalSpy clicked(&page, &MapPage::cellClicked);
    const QRect cell = page.CellRect(c.Lat, c.Lon);
    // An empty rectangle would have no pixel to click, so the test stops here.
    ASSERT_FALSE(cell.isEmpty());
    // Both the cell's middle and its corners belong to it.
    for (const QPoint at : {cell.center(), cell.topLeft(), cell.bottomRight()}) {
        QTest::mouseClick(&page, Qt::LeftButton, Qt::NoModifier, at);
        ASSERT_EQ(clicked.count(), 1) << at.x() << "," << at.y();
        // Taking the signal out empties the spy, so the count of 1 holds for each of the three
        // clicks.
        const QList<QVariant> args = clicked.takeFirst();
        EXPECT_EQ(args.at(0).toInt(), c.Lat);
        EXPECT_EQ(args.at(1).toInt(), c.Lon);
    }
}

// Covers the four corners of the grid, two cells that touch diagonally at the middle, and a page
// of 300 x 200 where 61 columns leave less than five pixels a cell.
INSTANTIATE_TEST_SUITE_P(Cells, MapClick,
                         ::testing::Values(ClickCase{657, 465, 31, -25}, ClickCase{657, 465, 80, 35},
                                           ClickCase{657, 465, 50, 0}, ClickCase{657, 465, 51, -1},
                                           ClickCase{900, 700, 31, 35}, ClickCase{900, 700, 80, -25},
                                           ClickCase{300, 200, 45, 7}));

TEST_F(MapPageTest, ClicksOutsideTheGridOrWithOtherButtonsReportNothing) {
    Show(50, 0);
    QSignalSpy clicked(&page, &MapPage::cellClicked);
    const QRect southWest = page.CellRect(31, -25);
    const QRect northEast = page.CellRect(80, 35);
    QTest::mouseClick(&page, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
    // This click and the next three each miss a corner cell by a single pixel: west, south, east
    // and north of the grid.
    QTest::mouseClick(&page, Qt::LeftButton, Qt::NoModifier, southWest.bottomLeft() + QPoint(-1, 0));
    QTest::mouseClick(&page, Qt::LeftButton, Qt::NoModifier, southWest.bottomLeft() + QPoint(0, 1));
    QTest::mouseClick(&page, Qt::LeftButton, Qt::NoModifier, northEast.topRight() + QPoint(1, 0));
    QTest::mouseClick(&page, Qt::LeftButton, Qt::NoModifier, northEast.topRight() + QPoint(0, -1));
    // The position is a valid cell, so the button alone must keep the signal from being sent.
    QTest::mouseClick(&page, Qt::RightButton, Qt::NoModifier, page.CellRect(50, 0).center());
    EXPECT_EQ(clicked.count(), 0);
}

TEST_F(MapPageTest, TheMarkFollowsTheChosenCell) {
    Show(40, -20);
    QImage image = Picture();
    const QRect first = page.CellRect(40, -20);
    // The mark is a white frame on the cell's own edge pixels with a black one just outside it, in
    // the neighbouring cells.
    EXPECT_EQ(image.pixel(first.topLeft()), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(first.topLeft() - QPoint(1, 1)), qRgb(0, 0, 0));
    EXPECT_NE(image.pixel(first.center()), qRgb(255, 255, 255));  // the dose still shows inside

    Show(45, -15);
    image = Picture();
    const QRect second = page.CellRect(45, -15);
    EXPECT_EQ(image.pixel(second.topLeft()), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(second.bottomRight() + QPoint(1, 1)), qRgb(0, 0, 0));
    // The old cell is drawn like any other again.
    EXPECT_EQ(image.pixel(first.topLeft()), image.pixel(first.center()));
    // The pixel diagonally outside the old cell belongs to 41 N 21 W, so it must have that cell's
    // fill again.
    EXPECT_EQ(image.pixel(first.topLeft() - QPoint(1, 1)), image.pixel(page.CellRect(41, -21).center()));
}

TEST_F(MapPageTest, ShowsACopyOfTheDay) {
    Show(50, 0);
    const QRgb before = CentreColour(Picture(), 40, -20);
    // Changes the grid after ShowDay; the second grab paints the page again and must still find
    // the old dose.
    Dose(*grid, 40, -20) = 0.0f;
    EXPECT_EQ(CentreColour(Picture(), 40, -20), before);
}

struct BadDay {
    int Month;
    int Day;
};

class MapBadDay : public MapPageTest, public ::testing::WithParamInterface<BadDay> {};

// These months and days would index outside the array, so the page has to reject them before
// reading. The result is no dose, not a missing year file.
TEST_P(MapBadDay, ADayOutsideTheGridShowsNoDoseEverywhere) {
    page.ShowDay(grid->Doses, 1958, GetParam().Month, GetParam().Day, 50, 0);
    for (const auto& [lat, lon] : {std::pair{31, -25}, std::pair{80, 35}, std::pair{40, 10}})
        EXPECT_EQ(page.ClassOf(lat, lon), CellClass::NoDose) << lat << " " << lon;
}

INSTANTIATE_TEST_SUITE_P(Days, MapBadDay,
                         ::testing::Values(BadDay{0, 1}, BadDay{13, 1}, BadDay{6, 0}, BadDay{6, 32}, BadDay{-5, -5}));

TEST_F(MapPageTest, ACellOutsideTheGridMarksNothing) {
    Show(40, -20);
    const QImage marked = Picture();
    // One degree beyond each edge: south, north, west and east. The day is valid, so the map stays
    // and the earlier mark disappears.
    for (const auto& [lat, lon] : {std::pair{30, 0}, std::pair{81, 0}, std::pair{50, -26}, std::pair{50, 36}}) {
        page.ShowDay(grid->Doses, 1958, kMonth, kDay, lat, lon);
        EXPECT_TRUE(page.CellRect(lat, lon).isEmpty());
        const QImage image = Picture();
        const QRect old = page.CellRect(40, -20);
        EXPECT_EQ(image.pixel(old.topLeft()), image.pixel(old.center())) << lat << " " << lon;
        EXPECT_NE(marked.pixel(old.topLeft()), image.pixel(old.topLeft()));
    }
}

}  // namespace
}  // namespace cie
