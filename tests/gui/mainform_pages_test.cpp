// SPDX-License-Identifier: GPL-3.0-or-later
// The pages "Charts" and "Map" follow the commands run on "Daily sums",
// from what is in memory.
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QLineSeries>
#include <QMenu>
#include <QScatterSeries>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include "app/charts_page.h"
#include "app/map_page.h"
#include "window_fixture.h"

namespace cie::test {
namespace {

// Runs commands on the page "Daily sums" and then reads back what the charts and the map made of
// them: points and bars of the chart series, the class and colour of map cells, and the file names
// proposed for pictures. Tests that need whole years or special doses write their own year files
// before Open; the others use the fixture's. Series are fetched again after each command, as a
// redraw may replace them. Errors and picture dialogs are collected by the fixture, so a test can
// also show that nothing was reported.
QBarSet* Bars(QChart* chart) {
    for (QAbstractSeries* series : chart->series())
        if (auto* bars = qobject_cast<QBarSeries*>(series)) return bars->barSets().value(0);
    return nullptr;
}

// The points of the daily line, all runs together.
std::vector<QPointF> DailyPoints(QChart* chart) {
    // A gap in the days splits the line into several series of the same name. They are joined in
    // the chart's order, and line series of another name are left out.
    std::vector<QPointF> points;
    for (QAbstractSeries* series : chart->series())
        if (auto* line = qobject_cast<QLineSeries*>(series); line && line->name() == "daily dose")
            for (const QPointF& p : line->points()) points.push_back(p);
    return points;
}

TEST_F(WindowTest, ChartsFollowReadYearAndReadYears) {
    Open();
    auto* charts = Find<ChartsPage>("TabSheetCharts");
    // BitBtn2 runs Read year and BitBtn3, further down, Read years.
    Click("BitBtn2");
    QBarSet* bars = Bars(charts->Chart(ChartKind::MonthlySums));
    ASSERT_NE(bars, nullptr);
    EXPECT_DOUBLE_EQ(bars->at(0), 511.5) << "January 1958: 1.5 + 2.5 + ... + 31.5";
    std::vector<QPointF> days = DailyPoints(charts->Chart(ChartKind::DailyDoses));
    ASSERT_EQ(days.size(), 31u) << "January only; missing days are gaps";
    EXPECT_EQ(days.front().y(), 1.5);

    TypeInto("SERto", "1959");
    Click("BitBtn3");
    // The fixture's doses of January 1959 lie 100 above those of 1958, so that month sums to 511.5
    // + 3100 = 3611.5, and the average of the two years is 2061.5.
    EXPECT_DOUBLE_EQ(Bars(charts->Chart(ChartKind::MonthlySums))->at(0), (511.5 + 511.5 + 31 * 100) / 2)
        << "the span's average";
    // The daily line does not follow the span: it keeps to one year, so the count stays at 31 and
    // does not grow to 62.
    days = DailyPoints(charts->Chart(ChartKind::DailyDoses));
    ASSERT_EQ(days.size(), 31u);
    EXPECT_EQ(days.front().y(), 1.5) << "still the start year 1958, not the span's last year";
}

TEST_F(WindowTest, ClickOnTheMapSetsTheLocationAndRunsReadYear) {
    Open();
    Click("BitBtn2");
    auto* map = Find<MapPage>("TabSheetMap");
    // The map is brought to the front before the click, so that it has its final size when
    // CellRect works out where the cell lies.
    Find<QTabWidget>("PageControl1")->setCurrentWidget(map);
    QTest::mouseClick(map, Qt::LeftButton, {}, map->CellRect(45, 10).center());
    EXPECT_EQ(Text("SElat"), "45");
    EXPECT_EQ(Text("SElon"), "10");
    EXPECT_EQ(Text("Label6"), "Monthly statistic     Year: 1958  Geographic coordinates: 45 N 10 E");
    // A place without a line in the year file shows a figure of zero; it is neither left blank nor
    // reported as an error.
    EXPECT_EQ(Text("StaticText1"), "0.00000") << "no line for 45 N in the test's year";
}

TEST_F(WindowTest, AnnualSumsComeFromTheYearsTheCommandsRead) {
    // Whole years at 50 N: 1.5 a day in 1958, 2.5 in 1959.
    PutFile(start_ / "data" / "1958.txt", YearAt50N(1958, "1.5"));
    PutFile(start_ / "data" / "1959.txt", YearAt50N(1959, "2.5"));
    Open();
    auto* charts = Find<ChartsPage>("TabSheetCharts");
    // Typing the end year before Read years makes the span 1958-1959, hence one annual point for
    // each of the two years.
    TypeInto("SERto", "1959");
    Click("BitBtn3");
    QScatterSeries* points = nullptr;
    for (QAbstractSeries* series : charts->Chart(ChartKind::AnnualSums)->series())
        if (auto* scatter = qobject_cast<QScatterSeries*>(series)) points = scatter;
    // Asserted because the pointer is used right below; it stays null when the chart holds no
    // scatter series.
    ASSERT_NE(points, nullptr);
    ASSERT_EQ(points->count(), 2);
    // The sums are 547.5 and 912.5. Doses ending in .5 are exact in binary, so adding them up over
    // a year leaves no rounding error to allow for.
    EXPECT_EQ(points->at(0), QPointF(1958, 365 * 1.5));
    EXPECT_EQ(points->at(1), QPointF(1959, 365 * 2.5));
    // The commands' own figures are those of a window without the chart.
    EXPECT_EQ(Text("Label6"), "Monthly statistic     Year: 1958-1959  Geographic coordinates: 50 N 0 E");
    // January gives 46.5 in 1958 and 77.5 in 1959, on average 62.
    EXPECT_DOUBLE_EQ(Bars(charts->Chart(ChartKind::MonthlySums))->at(0), 31 * (1.5 + 2.5) / 2);
}

// The Charts page's unit is its own: the table, the other pages and the
// files stay in kJ/m2, and the charts redraw from memory, reading nothing.
TEST_F(WindowTest, ChartsUnitRedrawsTheChartsAloneFromWhatTheyHold) {
    PutFile(start_ / "data" / "1958.txt", YearAt50N(1958, "1.5"));
    PutFile(start_ / "data" / "1959.txt", YearAt50N(1959, "2.5"));
    Open();
    auto* charts = Find<ChartsPage>("TabSheetCharts");
    TypeInto("SERto", "1959");
    Click("BitBtn3");
    // Takes the text of the whole table, row by row, so that one comparison shows whether a cell
    // changed. It relies on each cell having an item.
    const auto table = [this] {
        std::vector<QString> texts;
        const QTableWidget* grid = Find<QTableWidget>("Grid");
        for (int row = 0; row < grid->rowCount(); ++row)
            for (int column = 0; column < grid->columnCount(); ++column)
                texts.push_back(grid->item(row, column)->text());
        return texts;
    };
    const std::vector<QString> before = table();
    fs::remove_all(start_ / "data");  // a read now would fail and say so

    auto* unit = Find<QComboBox>("ChartsUnit");
    // Looked up by its text, so the order of the units in the box does not matter here.
    unit->setCurrentIndex(unit->findText("SED"));
    // One kJ/m2 is 10 SED, so the average January of 62 becomes 620.
    EXPECT_DOUBLE_EQ(Bars(charts->Chart(ChartKind::MonthlySums))->at(0), 10 * 31 * (1.5 + 2.5) / 2);
    EXPECT_EQ(DailyPoints(charts->Chart(ChartKind::DailyDoses)).front().y(), 15.0);
    QScatterSeries* points = nullptr;
    for (QAbstractSeries* series : charts->Chart(ChartKind::AnnualSums)->series())
        if (auto* scatter = qobject_cast<QScatterSeries*>(series)) points = scatter;
    ASSERT_NE(points, nullptr);
    ASSERT_EQ(points->count(), 2);
    // The same factor turns 912.5 into 9125. It is applied to the sums held in memory, as the year
    // files are gone by now.
    EXPECT_EQ(points->at(1), QPointF(1959, 10 * (365 * 2.5)));
    // The text after << is evaluated on failure alone, so front() is not called on an empty list
    // when the check passes.
    EXPECT_TRUE(errors_.empty()) << "nothing read: " << errors_.front();
    EXPECT_EQ(table(), before);
    EXPECT_EQ(Text("Label8"), "Daily sum [kJ/m2]:");
    // Each page has a unit box of its own, and a choice made on one must not move the others.
    EXPECT_EQ(Find<QComboBox>("MapUnit")->currentText(), "kJ/m2");
    EXPECT_EQ(Find<QComboBox>("RegionUnit")->currentText(), "kJ/m2");
}

TEST_F(WindowTest, AfterReadYearsTheMapShowsTheStartDay) {
    Open();
    TypeInto("SERto", "1959");
    TypeInto("SEDfrom", "3");  // a change of day runs Read year; the next command reads the span
    Click("BitBtn3");
    auto* map = Find<MapPage>("TabSheetMap");
    ASSERT_TRUE(map->Loaded()) << "not \"Nothing read yet\": two files were read";
    // The title takes the "From" date, day 3 included, and not the end of the span.
    EXPECT_EQ(map->Title().toStdString(), "Daily erythemal dose on 3 January 1958");
    EXPECT_EQ(map->ClassOf(50, 0), CellClass::Dose) << "3.5 kJ/m2 in the start year's file, not \"no year file\"";
    // The fixture's file has no line for 40 N.
    EXPECT_EQ(map->ClassOf(40, 0), CellClass::NoDose);
}

TEST_F(WindowTest, TheMapShowsPolarNightApartFromMissingData) {
    // 70 N: doses in June, none on 15 December in either year; 50 N: doses
    // on both days, so the grid holds data in December.
    for (const int year : {1958, 1959}) {
        std::string text;
        // Writes one line of a year file: year, month, day and latitude, then a dose for each of
        // the 61 longitudes from -25 to 35, ended by CR and LF.
        const auto line = [&](int month, int day, int lat, const char* dose) {
            text += std::to_string(year) + " " + std::to_string(month) + " " + std::to_string(day) + " " +
                    std::to_string(lat) + ".0";
            for (int lon = 0; lon < 61; ++lon) text += std::string("  ") + dose;
            text += "\r\n";
        };
        // The June doses matter although the test looks at December: they show 70 N to be a
        // latitude with data, so its 0.0 in December can be told from the lack of data at 40 N.
        line(6, 15, 50, "5.0");
        line(6, 15, 70, "3.0");
        line(12, 15, 50, "0.5");
        line(12, 15, 70, "0.0");
        PutFile(start_ / "data" / (std::to_string(year) + ".txt"), text);
    }
    Open();
    // No button is clicked in this test: the changes of month and day run the read themselves.
    TypeInto("SEMfrom", "12");
    TypeInto("SEDfrom", "15");
    auto* map = Find<MapPage>("TabSheetMap");
    ASSERT_TRUE(map->Loaded());
    EXPECT_EQ(map->ClassOf(70, 0), CellClass::PolarNight);
    EXPECT_EQ(map->ClassOf(50, 0), CellClass::Dose);
    EXPECT_EQ(map->ClassOf(40, 0), CellClass::NoDose) << "never a dose: no data, not night";
    EXPECT_NE(map->ColourOf(70, 0), map->ColourOf(40, 0)) << "night is a dose of 0, not the grey of no dose";
    EXPECT_TRUE(map->ToolTipAt(map->CellRect(70, 0).center()).contains("polar night"));
}

TEST_F(WindowTest, AfterReadYearsAloneTheMapReadsTheStartYear) {
    Open();
    TypeInto("SERto", "1959");
    Click("BitBtn3");  // the first read of the window: one latitude of each year
    auto* map = Find<MapPage>("TabSheetMap");
    ASSERT_TRUE(map->Loaded());
    EXPECT_EQ(map->Title().toStdString(), "Daily erythemal dose on 1 January 1958");
    // 30 E lies far from the chosen cell at 0 E, so a dose here shows that more than that cell was
    // read.
    EXPECT_EQ(map->ClassOf(50, 30), CellClass::Dose);
    // The fixture gives one dose to the whole latitude, so two distant cells must share a colour.
    EXPECT_EQ(map->ColourOf(50, 30), map->ColourOf(50, -20)) << "the whole latitude, not the cell's alone";
    EXPECT_EQ(Text("Label6"), "Monthly statistic     Year: 1958-1959  Geographic coordinates: 50 N 0 E")
        << "the table is the span's";
    EXPECT_TRUE(errors_.empty());
}

TEST_F(WindowTest, SavePictureProposesANameLikeTheExportsAndWritesThePicture) {
    Open();
    Click("BitBtn2");
    auto* map = Find<MapPage>("TabSheetMap");
    Find<QTabWidget>("PageControl1")->setCurrentWidget(map);
    const fs::path png = root_ / "map.png";
    // The answer has to be in place before the click, because the dialog asks for it while the
    // click is being handled.
    pictureAnswer_ = QString::fromStdString(png.string());
    Find<QPushButton>("MapSavePicture")->click();
    ASSERT_EQ(pictureDialogs_.size(), 1u);
    EXPECT_EQ(pictureDialogs_[0].Folder, (home_ / "CIE_temp").string());
    // The name holds day, month and year, then longitude and latitude. The proposal is made before
    // the answer is given, so it does not depend on the path chosen.
    EXPECT_EQ(pictureDialogs_[0].ProposedName, "Map_1_1_1958_0E50N.png");
    QImage image;
    ASSERT_TRUE(image.load(QString::fromStdString(png.string())));
    // The picture has twice the map's width and height, multiplied by the screen's pixel ratio: at
    // a ratio of 2 it is four times as wide as the widget.
    EXPECT_EQ(image.size(), map->size() * 2 * window_->devicePixelRatio());

    auto* charts = Find<ChartsPage>("TabSheetCharts");
    Find<QTabWidget>("PageControl1")->setCurrentWidget(charts);
    pictureAnswer_ = QString::fromStdString((root_ / "chart.svg").string());
    auto* save = Find<QPushButton>("ChartsSavePicture");
    auto* action = save->menu()->findChild<QAction*>("SavePictureMonthlySumChart");
    ASSERT_NE(action, nullptr);
    // The action is triggered directly, so no menu has to be opened and closed.
    action->trigger();
    ASSERT_EQ(pictureDialogs_.size(), 2u);
    // The name carries both dates of the span as they stand in the boxes, although the command
    // before read one year. It proposes .png even though the answer, and so the file written, is
    // an .svg.
    EXPECT_EQ(pictureDialogs_[1].ProposedName, "Monthly_sums_chart_1_1_1958-31_12_2002_0E50N.png");
    EXPECT_TRUE(fs::file_size(root_ / "chart.svg") > 1000);
    EXPECT_TRUE(errors_.empty());

    pictureAnswer_ = QString::fromStdString((root_ / "map.jpg").string());
    Find<QPushButton>("MapSavePicture")->click();
    // Comparing the whole list also shows that the two saves before added no error and that the
    // refusal is reported once.
    EXPECT_EQ(errors_,
              std::vector<std::string>{(root_ / "map.jpg").string() + ": pictures are saved as .png or .svg files."});
    EXPECT_FALSE(fs::exists(root_ / "map.jpg"));
}

TEST_F(WindowTest, EachKindOfMapProposesANameOfItsOwn) {
    Open();
    TypeInto("SERto", "1959");
    auto* map = Find<MapPage>("TabSheetMap");
    // With no answer set the dialog yields no path, so this test is about the proposed names, and
    // the empty error list at its end shows that giving up a save is not an error.
    pictureAnswer_.reset();
    // Reads the newest dialog record straight after the click, which works because the dialog has
    // been dealt with by the time click returns.
    const auto proposed = [&] {
        Find<QPushButton>("MapSavePicture")->click();
        return pictureDialogs_.back().ProposedName;
    };
    Click("BtnTrendMap");
    ASSERT_TRUE(map->ShowsField());
    EXPECT_EQ(proposed(), "Trend_1958-1959.png");
    // Both periods go into the name, each typed here as a span of one year.
    Find<QLineEdit>("EditPeriodA")->setText("1958-1958");
    Find<QLineEdit>("EditPeriodB")->setText("1959-1959");
    Click("BtnCompareMap");
    ASSERT_TRUE(map->ShowsField());
    EXPECT_EQ(proposed(), "Compare_1958-1958_1959-1959.png");
    Click("BitBtn2");
    EXPECT_EQ(proposed(), "Map_1_1_1958_0E50N.png") << "the day's map again";
    // The values are south, north, west and east. The name puts longitude before latitude for each
    // corner, and a western longitude keeps its minus sign in front of the E.
    map->SetRegion(Region{45, 55, -5, 10});
    EXPECT_EQ(proposed(), "Region_1_1_1958_-5E45N_10E55N.png") << "by its south-west and north-east cells";
    EXPECT_TRUE(errors_.empty());
}

}  // namespace
}  // namespace cie::test
