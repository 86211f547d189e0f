// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/picture_export.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <algorithm>
#include <memory>

#include "app/charts_page.h"
#include "app/map_page.h"
#include "tests/gui_pages/synthetic_grid.h"

namespace cie {
namespace {

// Saves pictures of the map and of a chart as PNG and SVG, then loads or parses the files to check
// size, colours and text. The fixture gives each test its own folder and a map that already shows
// a day. SavePicture returns an empty string on success and otherwise the message for the user, so
// the tests compare its result with "". The last tests check that a failed save leaves neither a
// new file nor a damaged old one. The text helper returns an empty string if a file cannot be
// opened.
QString SvgText(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

class PictureExportTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name is part of the folder, so tests that run at the same time in separate
        // processes do not delete each other's files.
        folder = QString::fromStdString(::testing::TempDir()) + "/pictures-" +
                 QString::fromUtf8(::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted run may have left, since one test compares the complete list
        // of files.
        QDir(folder).removeRecursively();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs without
        // its folder.
        ASSERT_TRUE(QDir().mkpath(folder));
        // The year must be filled before ShowDay, because the map copies the day at that moment.
        synthetic::FillSmoothYear(grid->Doses, 1958);
        map.resize(657, 465);
        map.ShowDay(grid->Doses, 1958, 6, 1, 50, 0);
    }
    void TearDown() override { QDir(folder).removeRecursively(); }

    QString folder;
    std::unique_ptr<synthetic::GridBox> grid = std::make_unique<synthetic::GridBox>();
    MapPage map;
};

TEST_F(PictureExportTest, PngIsTwiceTheSizeOnScreenAndLoads) {
    const QString path = folder + "/Map_1_6_1958_0E50N.png";
    ASSERT_EQ(SavePicture(map.MapPicture(), path, 2.0), "");
    QImage image;
    ASSERT_TRUE(image.load(path));
    EXPECT_EQ(image.size(), QSize(2 * 657, 2 * 465));
    EXPECT_GT(QFileInfo(path).size(), 10000) << "a real picture, not an empty frame";
    // The map's cells, not a blank page: the open Atlantic at 40 N 20 W.
    const QPoint sea = map.CellRect(40, -20).center() * 2;
    // The image is twice the page's size, so the cell's centre was doubled. QImage::pixel includes
    // the alpha byte, and the mask makes the expected colour opaque to match.
    EXPECT_EQ(image.pixel(sea), map.ColourOf(40, -20) | 0xff000000u);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{"Map_1_6_1958_0E50N.png"}) << "no temporary file left";
}

TEST_F(PictureExportTest, SvgParsesWithTheLogicalSize) {
    const QString path = folder + "/Map_1_6_1958_0E50N.svg";
    // The factor of 2 enlarges a PNG but leaves the SVG's view box at the page's 657 x 465.
    ASSERT_EQ(SavePicture(map.MapPicture(), path, 2.0), "");
    QSvgRenderer svg(path);
    ASSERT_TRUE(svg.isValid());
    EXPECT_EQ(svg.viewBoxF(), QRectF(0, 0, 657, 465)) << "drawn in the page's pixels";
    EXPECT_GT(QFileInfo(path).size(), 10000);
}

TEST_F(PictureExportTest, SvgDrawsTheCoastlinesAsPathsNotAsAPicture) {
    const QString path = folder + "/map.svg";
    ASSERT_EQ(SavePicture(map.MapPicture(), path, 2.0), "");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString svg = QString::fromUtf8(file.readAll());
    EXPECT_EQ(svg.count("<image"), 0) << "no embedded picture: neither the coastlines nor the cells";
    // The longest path is the coastlines': thousands of points.
    qsizetype longest = 0;
    // Measures each path element from its start to the closing "/>" in characters, not points.
    // Searching from at + 1 moves past the element just found.
    for (qsizetype at = svg.indexOf("<path"); at >= 0; at = svg.indexOf("<path", at + 1))
        longest = std::max(longest, svg.indexOf("/>", at) - at);
    EXPECT_GT(longest, 20000) << "the coastlines as one path of vector points";
    // The cells, as shapes, with their colours: corners and edges of the grid included.
    QSvgRenderer renderer(path);
    // Same size as the page, so CellRect finds a cell in the rendered SVG without scaling.
    QImage drawn(657, 465, QImage::Format_ARGB32);
    drawn.fill(Qt::white);
    QPainter painter(&drawn);
    renderer.render(&painter);
    // Painting must end before the pixels are read.
    painter.end();
    for (const auto& [lat, lon] : {std::pair{31, -25}, std::pair{40, -20}, std::pair{80, -25}, std::pair{75, 35},
                                   std::pair{34, 20}, std::pair{80, 10}}) {
        // Compared channel by channel with a tolerance of 2, since the colour has passed through
        // the SVG file and its renderer.
        const QRgb want = map.ColourOf(lat, lon), got = drawn.pixel(map.CellRect(lat, lon).center());
        EXPECT_NEAR(qRed(got), qRed(want), 2) << lat << " N " << lon << " E";
        EXPECT_NEAR(qGreen(got), qGreen(want), 2) << lat << " N " << lon << " E";
        EXPECT_NEAR(qBlue(got), qBlue(want), 2) << lat << " N " << lon << " E";
    }
}

TEST_F(PictureExportTest, ChartsSaveToo) {
    ChartsPage charts;
    charts.resize(657, 465);
    charts.show();
    StatisticsRecord s;
    // The monthly arrays are filled from index 1. June, for example, gets a sum of 60, a mean of
    // 1.8, a minimum of 0.6 and a maximum of 3.
    for (int m = 1; m <= kMonths; ++m) {
        s.MonthSum[m] = 10.0 * m;
        s.MonthAvg[m] = 0.3f * static_cast<float>(m);
        s.MonthMin[m] = 0.1f * static_cast<float>(m);
        s.MonthMax[m] = 0.5f * static_cast<float>(m);
    }
    charts.ShowStatistics(s, "Monthly statistic");
    const Picture picture = charts.ChartPicture(ChartKind::MonthlySums);
    ASSERT_FALSE(picture.Size.isEmpty());
    const QString png = folder + "/chart.png";
    ASSERT_EQ(SavePicture(picture, png, 2.0), "");
    QImage image;
    ASSERT_TRUE(image.load(png));
    EXPECT_EQ(image.size(), picture.Size * 2);
    const QString svg = folder + "/chart.svg";
    ASSERT_EQ(SavePicture(picture, svg, 2.0), "");
    EXPECT_TRUE(QSvgRenderer(svg).isValid());
    EXPECT_TRUE(SvgText(svg).contains("sum [kJ/m2]"));

    // The picture draws the unit on show.
    auto* unit = charts.findChild<QComboBox*>("ChartsUnit");
    ASSERT_NE(unit, nullptr);
    // Looks the entry up by its text, so the order of the units in the box does not matter.
    unit->setCurrentIndex(unit->findText("SED"));
    const QString inSed = folder + "/chart_sed.svg";
    // The picture is requested again after the switch, so that it is made with the new unit.
    ASSERT_EQ(SavePicture(charts.ChartPicture(ChartKind::MonthlySums), inSed, 2.0), "");
    const QString text = SvgText(inSed);
    // Also proves that the file could be read; with an empty text the next check would pass for
    // nothing.
    EXPECT_TRUE(text.contains("sum [SED]"));
    EXPECT_FALSE(text.contains("kJ/m2"));
}

TEST_F(PictureExportTest, FailuresSayWhyAndLeaveNoFileBehind) {
    struct Case {
        const char* Rule;
        QString Path;
        QString Error;
    };
    const Case cases[] = {
        {"an unknown suffix", folder + "/map.jpg", folder + "/map.jpg: pictures are saved as .png or .svg files."},
        {"no suffix", folder + "/map", folder + "/map: pictures are saved as .png or .svg files."},
    };
    for (const Case& c : cases) {
        // Leaves out the scale and so relies on its default. The message must begin with the full
        // path.
        EXPECT_EQ(SavePicture(map.MapPicture(), c.Path), c.Error) << c.Rule;
        EXPECT_FALSE(QFile::exists(c.Path)) << c.Rule;
    }
    // The suffix is valid, so the save gets as far as opening the file and fails on the missing
    // folder.
    const QString missing = folder + "/no such folder/map.png";
    const QString error = SavePicture(map.MapPicture(), missing);
    EXPECT_TRUE(error.startsWith("Unable to write to " + missing)) << error.toStdString();
    EXPECT_FALSE(QFile::exists(missing));
}

TEST_F(PictureExportTest, APictureThatCannotBeMadeKeepsTheFileThatWasThere) {
    const QString path = folder + "/kept.png";
    {
        // The inner block closes the file, which writes its content to disk before SavePicture
        // meets the same path.
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old picture");
    }
    // A picture with no size cannot be written: the old file stays whole.
    const Picture empty{QSize(), [](QPainter&) {}};
    // The suffix and folder are both fine, so the error comes from the empty size.
    EXPECT_FALSE(SavePicture(empty, path).isEmpty());
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "old picture");
}

}  // namespace
}  // namespace cie
