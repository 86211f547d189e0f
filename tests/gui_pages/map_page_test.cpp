#include "app/map_page.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QSignalSpy>
#include <QTest>
#include <cmath>
#include <limits>
#include <memory>

#include "tests/gui_pages/synthetic_grid.h"

namespace cie {
namespace {

constexpr int kMonth = 6;
constexpr int kDay = 21;

float& Dose(synthetic::GridBox& grid, int lat, int lon) {
    return grid.doses[kMonth - 1][kDay - 1][lon - kFirstLon][lat - kFirstLat];
}

bool IsGrey(QRgb c) { return qRed(c) == qGreen(c) && qGreen(c) == qBlue(c); }

// A day whose doses rise from 1 in the south to 5.9 in the north, with a few
// cells of no data and one of the smallest valid dose.
class MapPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        page.resize(657, 465);
        for (int lat = kFirstLat; lat <= kLastLat; ++lat)
            for (int lon = kFirstLon; lon <= kLastLon; ++lon) Dose(*grid, lat, lon) = 1.0f + 0.1f * static_cast<float>(lat - kFirstLat);
        Dose(*grid, 60, 10) = 0.0f;
        Dose(*grid, 60, 11) = -1.0f;
        Dose(*grid, 60, 12) = std::numeric_limits<float>::quiet_NaN();
        Dose(*grid, 60, 13) = std::numeric_limits<float>::min();  // smallest valid dose
    }

    void Show(int lat, int lon) { page.ShowDay(grid->doses, 1958, kMonth, kDay, lat, lon); }
    QImage Picture() { return page.grab().toImage(); }
    QRgb CentreColour(const QImage& image, int lat, int lon) {
        return image.pixel(page.CellRect(lat, lon).center());
    }

    std::unique_ptr<synthetic::GridBox> grid = std::make_unique<synthetic::GridBox>();
    MapPage page;
};

TEST_F(MapPageTest, NoDataCellsAreGreyAndUnlikeTheLowestDose) {
    Show(50, 0);
    const QImage image = Picture();
    const QRgb lowest = CentreColour(image, 60, 13);
    EXPECT_FALSE(IsGrey(lowest));
    for (const int lon : {10, 11, 12}) {
        const QRgb noData = CentreColour(image, 60, lon);
        EXPECT_TRUE(IsGrey(noData)) << "lon " << lon;
        EXPECT_NE(noData, lowest) << "lon " << lon;
    }
}

TEST_F(MapPageTest, ColoursFollowTheDose) {
    Show(50, 0);
    const QImage image = Picture();
    EXPECT_EQ(CentreColour(image, 40, -20), CentreColour(image, 40, 30));  // equal doses
    EXPECT_NE(CentreColour(image, 31, 0), CentreColour(image, 80, 0));     // 1 against 5.9
    EXPECT_NE(CentreColour(image, 31, 0), CentreColour(image, 32, 0));     // one step of 0.1
    EXPECT_FALSE(IsGrey(CentreColour(image, 80, 35)));
}

TEST_F(MapPageTest, ScaleTopIsARoundNumberAtOrAboveTheLargestDose) {
    struct Case {
        float largest;
        double top;
    };
    for (const Case c : {Case{5.9f, 10.0}, Case{4.2f, 5.0}, Case{2.0f, 2.0}, Case{2.1f, 2.5}, Case{0.3f, 0.5}, Case{0.0f, 1.0}}) {
        for (int lat = kFirstLat; lat <= kLastLat; ++lat)
            for (int lon = kFirstLon; lon <= kLastLon; ++lon) Dose(*grid, lat, lon) = c.largest / 2;
        Dose(*grid, 45, 5) = c.largest;
        Show(50, 0);
        EXPECT_DOUBLE_EQ(page.ScaleTop(), c.top) << "largest " << c.largest;
    }
}

struct ClickCase {
    int width;
    int height;
    int lat;
    int lon;
};

class MapClick : public MapPageTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(MapClick, AClickOnACellReportsThatCell) {
    const ClickCase c = GetParam();
    page.resize(c.width, c.height);
    Show(50, 0);
    QSignalSpy clicked(&page, &MapPage::cellClicked);
    const QRect cell = page.CellRect(c.lat, c.lon);
    ASSERT_FALSE(cell.isEmpty());
    // Both the cell's middle and its corners belong to it.
    for (const QPoint at : {cell.center(), cell.topLeft(), cell.bottomRight()}) {
        QTest::mouseClick(&page, Qt::LeftButton, Qt::NoModifier, at);
        ASSERT_EQ(clicked.count(), 1) << at.x() << "," << at.y();
        const QList<QVariant> args = clicked.takeFirst();
        EXPECT_EQ(args.at(0).toInt(), c.lat);
        EXPECT_EQ(args.at(1).toInt(), c.lon);
    }
}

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
    QTest::mouseClick(&page, Qt::LeftButton, Qt::NoModifier, southWest.bottomLeft() + QPoint(-1, 0));
    QTest::mouseClick(&page, Qt::LeftButton, Qt::NoModifier, southWest.bottomLeft() + QPoint(0, 1));
    QTest::mouseClick(&page, Qt::LeftButton, Qt::NoModifier, northEast.topRight() + QPoint(1, 0));
    QTest::mouseClick(&page, Qt::LeftButton, Qt::NoModifier, northEast.topRight() + QPoint(0, -1));
    QTest::mouseClick(&page, Qt::RightButton, Qt::NoModifier, page.CellRect(50, 0).center());
    EXPECT_EQ(clicked.count(), 0);
}

TEST_F(MapPageTest, TheMarkFollowsTheChosenCell) {
    Show(50, 0);
    QImage image = Picture();
    const QRect first = page.CellRect(50, 0);
    EXPECT_EQ(image.pixel(first.topLeft()), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(first.topLeft() - QPoint(1, 1)), qRgb(0, 0, 0));
    EXPECT_NE(image.pixel(first.center()), qRgb(255, 255, 255));  // the dose still shows inside

    Show(70, -20);
    image = Picture();
    const QRect second = page.CellRect(70, -20);
    EXPECT_EQ(image.pixel(second.topLeft()), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(second.bottomRight() + QPoint(1, 1)), qRgb(0, 0, 0));
    // The old cell is drawn like any other again.
    EXPECT_EQ(image.pixel(first.topLeft()), image.pixel(first.center()));
    EXPECT_EQ(image.pixel(first.topLeft() - QPoint(1, 1)), image.pixel(page.CellRect(51, -1).center()));
}

TEST_F(MapPageTest, ShowsACopyOfTheDay) {
    Show(50, 0);
    const QRgb before = CentreColour(Picture(), 40, 0);
    Dose(*grid, 40, 0) = 0.0f;
    EXPECT_EQ(CentreColour(Picture(), 40, 0), before);
}

struct BadDay {
    int month;
    int day;
};

class MapBadDay : public MapPageTest, public ::testing::WithParamInterface<BadDay> {};

TEST_P(MapBadDay, ADayOutsideTheGridShowsNoDataEverywhere) {
    page.ShowDay(grid->doses, 1958, GetParam().month, GetParam().day, 50, 0);
    const QImage image = Picture();
    for (const auto& [lat, lon] : {std::pair{31, -25}, std::pair{80, 35}, std::pair{40, 10}})
        EXPECT_TRUE(IsGrey(CentreColour(image, lat, lon))) << lat << " " << lon;
}

INSTANTIATE_TEST_SUITE_P(Days, MapBadDay,
                         ::testing::Values(BadDay{0, 1}, BadDay{13, 1}, BadDay{6, 0}, BadDay{6, 32}, BadDay{-5, -5}));

TEST_F(MapPageTest, ACellOutsideTheGridMarksNothing) {
    Show(50, 0);
    const QImage marked = Picture();
    for (const auto& [lat, lon] : {std::pair{30, 0}, std::pair{81, 0}, std::pair{50, -26}, std::pair{50, 36}}) {
        page.ShowDay(grid->doses, 1958, kMonth, kDay, lat, lon);
        EXPECT_TRUE(page.CellRect(lat, lon).isEmpty());
        const QImage image = Picture();
        const QRect old = page.CellRect(50, 0);
        EXPECT_EQ(image.pixel(old.topLeft()), image.pixel(old.center())) << lat << " " << lon;
        EXPECT_NE(marked.pixel(old.topLeft()), image.pixel(old.topLeft()));
    }
}

}  // namespace
}  // namespace cie
