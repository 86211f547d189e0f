// SPDX-License-Identifier: GPL-3.0-or-later
// The keyboard on the pages "Charts" and "Map": Tab runs through a page's
// controls in the order of the page "Daily sums" (Close, the tabs, the
// page, About), and the arrow keys move the map's chosen cell.
#include <QApplication>
#include <QTabWidget>

#include "app/map_page.h"
#include "window_fixture.h"

namespace cie::test {
namespace {

// The object names Tab visits from Close until it comes back to Close.
std::vector<std::string> TabChain(QWidget& close) {
    close.setFocus(Qt::TabFocusReason);
    std::vector<std::string> names;
    for (int i = 0; i < 40; ++i) {
        QWidget* focus = QApplication::focusWidget();
        if (!focus) break;
        names.push_back(focus->objectName().toStdString());
        QTest::keyClick(focus, Qt::Key_Tab);
        if (QApplication::focusWidget() == &close) break;
    }
    return names;
}

TEST_F(WindowTest, TabOnTheMapAndChartsPagesFollowsTheOrderOfTheMainPage) {
    Open();
    Click("BitBtn2");
    auto* tabs = Find<QTabWidget>("PageControl1");
    struct Case {
        const char* Page;
        std::vector<std::string> Chain;
    };
    const Case cases[] = {
        {"TabSheetMap",
         {"BitBtn1", "qt_tabwidget_tabbar", "TabSheetMap", "MapUnit", "MapScale", "MapSavePicture", "OpenMapWindow",
          "BitBtn4", "OpenNetcdfData"}},
        {"TabSheetCharts",
         {"BitBtn1", "qt_tabwidget_tabbar", "ChartsUnit", "ChartsSavePicture", "BitBtn4", "OpenNetcdfData"}},
    };
    for (const Case& c : cases) {
        tabs->setCurrentWidget(Find(c.Page));
        // The tab bar inside the tab control takes the focus.
        EXPECT_EQ(TabChain(*Find("BitBtn1")), c.Chain) << c.Page;
    }
}

TEST_F(WindowTest, ArrowKeysMoveTheMapsChosenCell) {
    Open();
    Click("BitBtn2");
    auto* map = Find<MapPage>("TabSheetMap");
    Find<QTabWidget>("PageControl1")->setCurrentWidget(map);
    map->setFocus(Qt::TabFocusReason);
    struct Case {
        Qt::Key Key;
        const char* Lat;
        const char* Lon;
    };
    const Case cases[] = {
        {Qt::Key_Up, "51", "0"},   {Qt::Key_Right, "51", "1"}, {Qt::Key_Down, "50", "1"},
        {Qt::Key_Left, "50", "0"}, {Qt::Key_Left, "50", "-1"},
    };
    for (const Case& c : cases) {
        QTest::keyClick(map, c.Key);
        EXPECT_EQ(Text("SElat"), c.Lat);
        EXPECT_EQ(Text("SElon"), c.Lon);
    }
    EXPECT_EQ(Text("Label6"), "Monthly statistic     Year: 1958  Geographic coordinates: 50 N -1 E")
        << "a move runs Read year like a click";
    EXPECT_TRUE(map->hasFocus()) << "the keys go on moving the cell";
    TypeInto("SElat", "80");
    map->setFocus(Qt::TabFocusReason);
    QTest::keyClick(map, Qt::Key_Up);
    EXPECT_EQ(Text("SElat"), "80") << "the grid's edge stops the cell";
}

}  // namespace
}  // namespace cie::test
