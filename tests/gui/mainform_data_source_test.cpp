// SPDX-License-Identifier: GPL-3.0-or-later
// The line naming the data set under the map and the charts, and the banner
// over a synthetic data set (cie-gen-data's marker beside the year files).
#include <QLabel>
#include <QTabWidget>

#include "app/map_page.h"
#include "engine/year_grid.h"
#include "window_fixture.h"

namespace cie::test {
namespace {

const std::string kSourceLine =
    "Data: daily erythemal UV doses, CIE erythemal weighting; grid 1\u00b0, 31-80 N, 25 W-35 E; 1958-2002";

TEST_F(WindowTest, TheMapAndTheChartsNameTheDataSetUnderThem) {
    Open();
    auto* pages = Find<QTabWidget>("PageControl1");
    for (const char* page : {"TabSheetCharts", "TabSheetMap"}) {
        pages->setCurrentWidget(Find<QWidget>(page));
        QApplication::processEvents();
        const char* name = std::string_view(page) == "TabSheetMap" ? "MapSource" : "ChartsSource";
        const auto* label = Find<QLabel>(name);
        EXPECT_EQ(label->text().toStdString(), kSourceLine) << name;
        EXPECT_TRUE(label->isVisible()) << name;
        EXPECT_TRUE(label->styleSheet().isEmpty()) << "no banner over the real data set";
    }
    // The line sits under the map, not over its lowest row or its labels.
    auto* map = Find<MapPage>("TabSheetMap");
    const QRect lowest = map->CellRect(kFirstLat, kFirstLon);
    EXPECT_LT(lowest.bottom() + map->fontMetrics().height(), Find<QLabel>("MapSource")->geometry().top());
}

TEST_F(WindowTest, AMarkedSyntheticDataSetGetsABannerOnEitherPage) {
    PutFile(start_ / "data" / ".cie-synthetic", "Synthetic daily erythemal UV doses written by cie-gen-data\n");
    Open();
    for (const char* name : {"MapSource", "ChartsSource"}) {
        const auto* label = Find<QLabel>(name);
        EXPECT_EQ(label->text().toStdString(),
                  "Synthetic doses (written by cie-gen-data), not measurements. " + kSourceLine)
            << name;
        EXPECT_FALSE(label->styleSheet().isEmpty()) << "a banner, not a plain line";
    }
}

}  // namespace
}  // namespace cie::test
