// SPDX-License-Identifier: GPL-3.0-or-later
// The page "Region" and the trend map: a region dragged on the Map page, its
// statistics over the span of the spin controls, and the trend of every
// cell's annual sum. Each reads the years with readers of its own, so the
// grid, the table and the statistics of the page "Daily sums" stay as they are.
#include <QApplication>
#include <QRadioButton>
#include <QTabWidget>
#include <ctime>

#include "app/grid_map_page.h"
#include "app/mainform.h"
#include "app/map_page.h"
#include "app/picture_names.h"
#include "app/region_page.h"
#include "app/trend_text.h"
#include "engine/false_discovery.h"
#include "viewer/analysis_commands.h"
#include "viewer/analysis_files.h"
#include "viewer/file_history.h"
#include "viewer/typed_input.h"

namespace cie {

namespace {

// The wait cursor for as long as the work runs, however it ends.
struct WaitCursor {
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    // Qt stacks override cursors, so each one set needs exactly one restore. The destructor gives
    // it on a normal end, an early return and an exception alike.
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    // A copy would restore a second time and take off a cursor that it never set.
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// Used in titles and headings, for example 1991-2020.
QString SpanText(YearSpan span) { return QString("%1-%2").arg(span.First).arg(span.Last); }

// The cells to dot as not significant: by the false discovery rate over the
// grid (Wilks 2016), or each cell's own p below 0.05.
std::vector<bool> NotSignificant(std::span<const std::optional<double>> p, bool perCell) {
    // Both ways give a list of optional values, so the loop below serves raw p values and adjusted
    // ones alike.
    const std::vector<std::optional<double>> tested =
        perCell ? std::vector<std::optional<double>>(p.begin(), p.end()) : FalseDiscoveryAdjusted(p);
    // Raw p values are held against 0.05, adjusted ones against the false discovery level.
    // SignificanceText states both limits in fixed words, so a change to either has to be made
    // there too.
    const double level = perCell ? 0.05 : kFieldFdrLevel;
    std::vector<bool> dotted;
    dotted.reserve(tested.size());
    // A cell without a value counts as not significant and gets its dot. With perCell, p values of
    // 0.01, none and 0.30 give false, true, true. The callers pass these flags beside the field's
    // values, so the order of the cells must be kept.
    for (const std::optional<double>& q : tested) dotted.push_back(!(q && *q <= level));
    return dotted;
}

// Call it with the same perCell as NotSignificant, or the title names another test than the one
// that set the dots.
QString SignificanceText(bool perCell) {
    return perCell ? QString::fromUtf8("dots: p \u2265 0.05 at the cell")
                   : QString("dots: not significant at a false discovery rate of 10 % over the grid");
}

}  // namespace

void Tmainform::BuildRegionPage() {
    regionPage_ = new RegionPage();
    // The tab widget takes ownership of the page; regionPage_ only points to it.
    PageControl1->addTab(regionPage_, QStringLiteral("Region"));
    connect(regionPage_, &RegionPage::statisticsRequested, this, &Tmainform::RegionStatisticsClick);
    connect(regionPage_, &RegionPage::trendMapRequested, this, &Tmainform::TrendMapClick);
    connect(regionPage_, &RegionPage::compareMapRequested, this, &Tmainform::CompareMapClick);
    // The kind of result travels as an int and is cast back to RegionPage::Saved in
    // SaveShownResult, so both casts must name the same enum.
    connect(regionPage_, &RegionPage::saveRequested, this,
            [this](RegionPage::Saved what) { SaveShownResult(static_cast<int>(what)); });
}

YearSpan Tmainform::SpanOfSpins() const { return {SpinValue(Spin::StartYear), SpinValue(Spin::EndYear)}; }

void Tmainform::RegionStatisticsClick() {
    const std::optional<Region> region = regionPage_->ChosenRegion();
    // Without a chosen region nothing is read, and the result shown before stays, with its save
    // buttons.
    if (!region) return;
    // Read once, before the work: the statistics, the heading and the kept result all speak of the
    // same years.
    const YearSpan span = SpanOfSpins();
    RunCommand([&] {
        const WaitCursor wait;
        // Null means that the years come from the reader's own source; otherwise the open grid
        // brings a source of its own.
        const OtherGridYears* otherGrid = state_.Reader.OtherGrid.get();
        RegionClimate climate = otherGrid ? ReadRegionClimate(otherGrid->Source(), *region, span, analysisRules_)
                                          : ReadRegionClimate({state_.Reader.Source()}, *region, span, analysisRules_);
        // The normals must be worked out before the climate is moved into shownRegion_ below.
        regionPage_->ShowNormals(
            RegionNormals(climate, analysisRules_),
            "Region " + RegionText(*region) + "  Years: " + SpanText(span) + "  (normals over the complete years)");
        // Replaced only when reading and showing have both succeeded, so a failure leaves the
        // former region in place.
        shownRegion_ = ShownRegion{*region, std::move(climate)};
    });
    // The buttons follow the kept result, not the success of this click: after a failed read an
    // earlier region can still be saved.
    regionPage_->SetSaveEnabled(RegionPage::Saved::RegionStats, shownRegion_.has_value());
    regionPage_->SetSaveEnabled(RegionPage::Saved::RegionDaily, shownRegion_.has_value());
}

void Tmainform::TrendMapClick() {
    const YearSpan span = SpanOfSpins();
    // Declared outside the command so that the result outlives it; a list still empty afterwards
    // is the sign of failure.
    std::vector<PlaceTrends> trends;
    const OtherGridYears* otherGrid = state_.Reader.OtherGrid.get();
    RunCommand([&] {
        const WaitCursor wait;
        // A grid of its own is streamed a slab of days at a time, its cells in its own order.
        trends = otherGrid ? ReadGridTrends(otherGrid->Source(), span, analysisRules_)
                           : ReadGridTrends({state_.Reader.Source()}, span, analysisRules_);
    });
    if (trends.empty()) return;  // the read failed, and said so
    // Shown after the command, whose end redraws the map with the day's doses.
    std::vector<std::optional<double>> slopes, p;
    std::vector<QString> details;
    // One entry goes into each of the three lists for every cell, so an index means the same cell
    // in all of them.
    for (const PlaceTrends& t : trends) {
        slopes.push_back(t.Annual.Slope);
        p.push_back(t.Annual.MannKendallP);
        details.push_back(TrendDetailsText(t.Annual));
    }
    const bool perCell = regionPage_->PerCellSignificance();
    const QString title = "Trend of the annual sum " + SpanText(span) + " (least squares; Mann-Kendall " +
                          SignificanceText(perCell) + ")";
    if (otherGrid) {
        gridMapPage_->ShowField(otherGrid->Grid(), slopes, NotSignificant(p, perCell), title, "kJ/m2 per decade",
                                QString("not significant"), std::move(details));
        // Kept for the save, which names the cells by this grid. It has to change together with
        // shownTrends_, as SaveShownResult chooses the form of the table by whether it is set.
        shownTrendsGrid_ = otherGrid->Grid();
    } else {
        PrepareTrendMap(span);
        mapPage_->ShowField(slopes, NotSignificant(p, perCell), title, "kJ/m2 per decade", QString("not significant"));
        mapPage_->SetFieldDetails(std::move(details));
        // Without the reset, a grid left from an earlier trend map would name the cells of this
        // one in the saved table.
        shownTrendsGrid_.reset();
    }
    // Moved last, since the lists above are filled from trends, which must not be used after this.
    shownTrends_ = std::move(trends);
    // The save takes its years from here, so turning the spin controls afterwards changes neither
    // the proposed name nor the table.
    shownTrendSpan_ = span;
    regionPage_->SetSaveEnabled(RegionPage::Saved::Trends, true);
    // The two pages are of different classes; the cast gives both branches of the choice one type.
    PageControl1->setCurrentWidget(otherGrid ? static_cast<QWidget*>(gridMapPage_) : mapPage_);
}

void Tmainform::CompareMapClick() {
    std::vector<CellChange> changes;
    const OtherGridYears* otherGrid = state_.Reader.OtherGrid.get();
    YearSpan a, b;
    RunCommand([&] {
        // The years of the source are handed to both parses along with the typed text.
        const YearSpan years = SourceYears(state_.Reader.Source());
        // Parsed inside the command, so a period that can't be read ends it before any year is
        // read, and changes stays empty.
        a = ParseTypedYearSpan("Period A", regionPage_->PeriodAText().trimmed().toStdString(), SpanOrder::FirstToLast,
                               years);
        b = ParseTypedYearSpan("Period B", regionPage_->PeriodBText().trimmed().toStdString(), SpanOrder::FirstToLast,
                               years);
        const WaitCursor wait;
        changes = otherGrid ? ReadPeriodComparison(otherGrid->Source(), a, b, analysisRules_)
                            : ReadPeriodComparison({state_.Reader.Source()}, a, b, analysisRules_);
    });
    if (changes.empty()) return;  // a wrong period or a failed read, said already
    std::vector<std::optional<double>> annual, p;
    for (const CellChange& c : changes) {
        // The title gives the direction, B minus A: a normal sum of 500 in A and 520 in B is a
        // change of +20.
        annual.push_back(c.Annual.Difference);
        p.push_back(c.Annual.P);
    }
    const bool perCell = regionPage_->PerCellSignificance();
    const QString title = "Change of the normal annual sum, " + SpanText(b) + " minus " + SpanText(a) +
                          " (Welch's t-test; " + SignificanceText(perCell) + ")";
    if (otherGrid) {
        gridMapPage_->ShowField(otherGrid->Grid(), annual, NotSignificant(p, perCell), title, "kJ/m2",
                                QString("not significant"), {});
        // Holds the open grid itself, where the trends keep only its Grid(), because the save
        // reads the years again through its Source().
        shownChangesGrid_ = state_.Reader.OtherGrid;
    } else {
        PrepareCompareMap(a, b);
        mapPage_->ShowField(annual, NotSignificant(p, perCell), title, "kJ/m2", QString("not significant"));
        // An unset grid makes the save write the kept changes instead of reading a grid again.
        shownChangesGrid_.reset();
    }
    shownChanges_ = std::move(changes);
    // The periods are kept as parsed. The text fields can be edited after the map is drawn, and
    // the save must still name the periods it shows.
    shownA_ = a;
    shownB_ = b;
    regionPage_->SetSaveEnabled(RegionPage::Saved::Changes, true);
    PageControl1->setCurrentWidget(otherGrid ? static_cast<QWidget*>(gridMapPage_) : mapPage_);
}

void Tmainform::SaveResultAs(const std::string& name, OutputForms forms, std::string_view command,
                             const std::function<void(OutputTarget&, const std::string& separator)>& write) {
    // The dialog, the writing and the commit run as one command, and write is called before this
    // method returns. That is why the lambdas may capture by reference or hold just the window.
    RunCommand([&] {
        const std::optional<std::string> path = AskSavePath(name);
        // No path chosen: the command ends before an output is made.
        if (!path) return;
        // The separator of the exports: the window's choice.
        const std::string separator = RadioButton1->isChecked() ? "," : ";";
        OutputTarget target(*path, OutputFormatOf(*path, forms, command));
        // Set after the dialog has closed, so the user doesn't choose a file under the wait
        // cursor.
        const WaitCursor wait;
        write(target, separator);
        // Reached only when write returns; an exception from it skips the commit.
        target.Commit();
    });
}

void Tmainform::SaveShownResult(int what) {
    // The first flag allows CSV, the second NetCDF. Only the compare map may be saved as either.
    constexpr OutputForms kCsv{true, false}, kCsvOrNetcdf{true, true};
    switch (static_cast<RegionPage::Saved>(what)) {
        case RegionPage::Saved::RegionStats:
            // Each case checks for its result itself and doesn't rely on the state of the button.
            if (!shownRegion_) return;
            SaveResultAs(ProposeRegionStatsName(shownRegion_->Area, shownRegion_->Climate.Years), kCsv, "region-stats",
                         [this](OutputTarget& target, const std::string& separator) {
                             // The normals aren't kept with the region. They are worked out again
                             // from the kept climate, under the rules in force at the save.
                             SavePlaceNormals(target, RegionNormals(shownRegion_->Climate, analysisRules_),
                                              PlaceText(shownRegion_->Area), shownRegion_->Climate.Years,
                                              analysisRules_, separator);
                         });
            return;
        case RegionPage::Saved::RegionDaily:
            if (!shownRegion_) return;
            SaveResultAs(ProposeRegionDailyName(shownRegion_->Area, shownRegion_->Climate.Years), kCsv, "region-daily",
                         [this](OutputTarget& target, const std::string& separator) {
                             SaveRegionDays(target, shownRegion_->Climate, PlaceText(shownRegion_->Area),
                                            analysisRules_, separator);
                         });
            return;
        case RegionPage::Saved::Trends:
            if (shownTrends_.empty()) return;
            SaveResultAs(ProposeTrendTableName(shownTrendSpan_), kCsv, "trend",
                         [this](OutputTarget& target, const std::string& separator) {
                             // A grid of its own names its cells by their centres.
                             if (shownTrendsGrid_)
                                 SaveGridTrends(target, shownTrends_, *shownTrendsGrid_, shownTrendSpan_,
                                                analysisRules_, separator);
                             else
                                 SaveGridTrends(target, shownTrends_, shownTrendSpan_, analysisRules_, separator);
                         });
            return;
        case RegionPage::Saved::Changes:
            if (shownChanges_.empty()) return;
            SaveResultAs(
                ProposeChangeFieldName(shownA_, shownB_), kCsvOrNetcdf, "compare",
                [this](OutputTarget& target, const std::string& separator) {
                    // Stamped as cie stamps its files, at the time of the save.
                    const FileDescription description{
                        HistoryLine(std::time(nullptr), "cie-viewer: the compare map of " + YearSpanText(shownB_) +
                                                            " with " + YearSpanText(shownA_)),
                        {},
                        {}};
                    // A grid of its own is written a band of latitudes at a time as
                    // it is read again: its file holds what the band's pass gives.
                    if (shownChangesGrid_)
                        SavePeriodComparison(target, shownChangesGrid_->Source(), shownA_, shownB_, analysisRules_,
                                             separator, description);
                    else
                        SavePeriodComparison(target, shownChanges_, shownA_, shownB_, analysisRules_, separator,
                                             description);
                });
            return;
    }
}

}  // namespace cie
