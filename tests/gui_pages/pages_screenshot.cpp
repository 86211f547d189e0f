// pages_screenshot DIR: renders the pages "Charts" and "Map" with made-up
// doses into DIR/screenshot-charts.png and DIR/screenshot-map.png, at the
// size of a tab page in the main window.
#include <QApplication>
#include <QPixmap>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "app/charts_page.h"
#include "app/map_page.h"
#include "engine/statistics.h"
#include "tests/gui_pages/synthetic_grid.h"

int main(int argc, char** argv) {
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: pages_screenshot DIR\n");
        return 2;
    }
    const QString dir = QString::fromLocal8Bit(argv[1]);
    const QSize pageSize(657, 465);
    constexpr int kYear = 1958;
    constexpr int kLat = 70;  // far enough north for a month of polar night
    constexpr int kLon = 20;

    cie::ClearYearGrid();
    cie::synthetic::FillSmoothYear(cie::YearGrid, kYear);
    cie::StatisticsRecord s;
    cie::ResetStatistics(s);
    cie::ResetTotals(s);
    s.YearCount = 1;
    cie::AccumulateLocation(s, kLat, kLon);
    cie::FinishStatistics(s);

    cie::ChartsPage charts;
    charts.resize(pageSize);
    charts.ShowStatistics(s, "Monthly statistic     Year: 1958  Geographic coordinates: 70 N 20 E");
    charts.ShowDailyDoses(kYear, kLat, kLon, cie::CellYearFromGrid(cie::YearGrid, kLat, kLon));

    cie::MapPage map;
    map.resize(pageSize);
    map.ShowDay(cie::YearGrid, kYear, 2, 10, kLat, kLon);

    bool ok = charts.grab().save(dir + "/screenshot-charts.png");
    ok = map.grab().save(dir + "/screenshot-map.png") && ok;
    if (!ok) std::fprintf(stderr, "pages_screenshot: cannot write into %s\n", argv[1]);
    return ok ? 0 : 1;
}
