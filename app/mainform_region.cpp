// SPDX-License-Identifier: GPL-3.0-or-later
// The page "Region" and the trend map: a region dragged on the Map page, its
// statistics over the span of the spin controls, and the trend of every
// cell's annual sum. Each reads the years with readers of its own, so the
// grid, the table and the statistics of the page "Daily sums" stay as they are.
#include <QApplication>
#include <QTabWidget>

#include "app/mainform.h"
#include "app/map_page.h"
#include "app/region_page.h"
#include "viewer/analysis_commands.h"
#include "viewer/typed_input.h"

namespace cie {

namespace {

// The wait cursor for as long as the work runs, however it ends.
struct WaitCursor {
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

QString SpanText(YearSpan span) { return QString("%1-%2").arg(span.First).arg(span.Last); }

}  // namespace

void Tmainform::BuildRegionPage() {
    regionPage_ = new RegionPage();
    PageControl1->addTab(regionPage_, QStringLiteral("Region"));
    connect(mapPage_, &MapPage::regionDragged, this, [this](int south, int north, int west, int east) {
        regionPage_->SetRegion(Region{south, north, west, east});
    });
    connect(regionPage_, &RegionPage::statisticsRequested, this, &Tmainform::RegionStatisticsClick);
    connect(regionPage_, &RegionPage::trendMapRequested, this, &Tmainform::TrendMapClick);
    connect(regionPage_, &RegionPage::compareMapRequested, this, &Tmainform::CompareMapClick);
}

YearSpan Tmainform::SpanOfSpins() const { return {SpinValue(Spin::StartYear), SpinValue(Spin::EndYear)}; }

void Tmainform::RegionStatisticsClick() {
    const std::optional<Region> region = regionPage_->ChosenRegion();
    if (!region) return;
    const YearSpan span = SpanOfSpins();
    RunCommand([&] {
        const WaitCursor wait;
        const RegionStatistics statistics = ReadRegionStatistics({state_.Reader.DataDir}, *region, span);
        regionPage_->ShowStatistics(statistics.Statistics,
                                    "Region " + RegionText(*region) + "  Year: " + SpanText(span));
    });
}

void Tmainform::TrendMapClick() {
    const YearSpan span = SpanOfSpins();
    std::vector<PlaceTrends> trends;
    RunCommand([&] {
        const WaitCursor wait;
        trends = ReadGridTrends({state_.Reader.DataDir}, span);
    });
    if (trends.empty()) return;  // the read failed, and said so
    // Shown after the command, whose end redraws the map with the day's doses.
    std::vector<std::optional<double>> slopes;
    std::vector<bool> notSignificant;
    for (const PlaceTrends& t : trends) {
        slopes.push_back(t.Annual.Slope);
        notSignificant.push_back(!(t.Annual.MannKendallP && *t.Annual.MannKendallP < 0.05));
    }
    PrepareTrendMap(span);
    mapPage_->ShowField(
        slopes, notSignificant,
        "Trend of the annual sum " + SpanText(span) + " (least squares; dots: Mann-Kendall p \u2265 0.05)",
        "kJ/m2 per decade", QString::fromUtf8("p \u2265 0.05"));
    PageControl1->setCurrentWidget(mapPage_);
}

void Tmainform::CompareMapClick() {
    std::vector<CellChange> changes;
    YearSpan a, b;
    RunCommand([&] {
        a = ParseTypedYearSpan("Period A", regionPage_->PeriodAText().trimmed().toStdString(), SpanOrder::FirstToLast);
        b = ParseTypedYearSpan("Period B", regionPage_->PeriodBText().trimmed().toStdString(), SpanOrder::FirstToLast);
        const WaitCursor wait;
        changes = ReadPeriodComparison({state_.Reader.DataDir}, a, b);
    });
    if (changes.empty()) return;  // a wrong period or a failed read, said already
    std::vector<std::optional<double>> annual;
    for (const CellChange& c : changes) annual.push_back(c.Annual.Difference);
    PrepareCompareMap(a, b);
    mapPage_->ShowField(annual, {}, "Change of the average annual sum, " + SpanText(b) + " minus " + SpanText(a),
                        "kJ/m2", QString());
    PageControl1->setCurrentWidget(mapPage_);
}

}  // namespace cie
