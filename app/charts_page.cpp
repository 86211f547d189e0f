// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/charts_page.h"

#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QGraphicsLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QValueAxis>

#include "app/chart_parts.h"
#include "app/data_source.h"
#include "app/month_charts.h"
#include "app/no_year_files_hint.h"
#include "engine/climate_month.h"
#include "engine/climate_rules.h"

namespace cie {

namespace {

// The month charts share one plot width, so their months line up: fixed
// room for the value axis on the left and a little on the right.
constexpr qreal kPlotLeft = 66;
constexpr qreal kPlotRight = 14;

}  // namespace

// The order matters: BuildAxes adds axes to the charts that BuildPanel makes, and BuildSaveButton
// names its actions after their views. The month axes must also exist before the layout sizes the
// charts, because AlignPlotArea reads them.
ChartsPage::ChartsPage(QWidget* parent) : QWidget(parent) {
    setObjectName("TabSheetCharts");
    const QString readHint =
        "Nothing to show yet: Read year or Read years on the page \"Daily sums\" fills this chart.";
    // Axis titles are rich text: a break keeps them within a short axis.
    BuildPanel(ChartKind::MonthlySums, "MonthlySumChart", "Average monthly<br>sum [kJ/m2]", readHint);
    BuildPanel(ChartKind::DailyRange, "DailyRangeChart", "Daily dose [kJ/m2]", readHint);
    BuildPanel(ChartKind::DailyDoses, "DailyChart", "Daily dose [kJ/m2]", readHint);
    BuildPanel(ChartKind::AnnualSums, "AnnualSumChart", "Annual sum [kJ/m2]",
               "The annual sums appear after Read years or Monthly sums over a span of years.");
    BuildAxes();
    BuildUnitBox();
    BuildSaveButton();
    setTabOrder(unitBox_, saveButton_);

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    // Row 0 holds the note "NoYearFiles" across both columns, hidden unless
    // the data folder holds no year file; the charts take rows 1..6.
    noYearFiles_ = NewNoYearFilesLabel(this);
    layout->addWidget(noYearFiles_, 0, 0, 1, 2);
    // The three month charts take two rows each of the left column, and the equal row stretch
    // below gives them equal heights. The annual chart spans rows 1 to 5 on the right, which
    // leaves row 6 for the controls.
    layout->addWidget(PanelOf(ChartKind::MonthlySums).Stack, 1, 0, 2, 1);
    layout->addWidget(PanelOf(ChartKind::DailyRange).Stack, 3, 0, 2, 1);
    layout->addWidget(PanelOf(ChartKind::DailyDoses).Stack, 5, 0, 2, 1);
    layout->addWidget(PanelOf(ChartKind::AnnualSums).Stack, 1, 1, 5, 1);
    auto* controls = new QHBoxLayout();
    controls->addStretch();
    controls->addWidget(new QLabel("Unit", this));
    controls->addWidget(unitBox_);
    controls->addWidget(saveButton_);
    layout->addLayout(controls, 6, 1, Qt::AlignBottom);
    source_ = NewDataSourceLabel(this, "ChartsSource");
    layout->addWidget(source_, 7, 0, 1, 2);
    layout->setColumnStretch(0, 5);
    layout->setColumnStretch(1, 3);
    for (int row = 1; row <= 6; ++row) layout->setRowStretch(row, 1);
}

void ChartsPage::ShowDataSource(bool synthetic, const CfSourceDescription* netcdf) {
    // The qualifier is needed: inside the class the plain name finds this member, which hides the
    // free function of the same name.
    cie::ShowDataSource(source_, synthetic, netcdf);
}

void ChartsPage::BuildAxes() {
    // monthAxes_ is indexed by the value of the chart kind, here and in ShowPanel and
    // AlignPlotArea. This holds while the three month charts come first in ChartKind and
    // AnnualSums, which has a year axis instead, comes last.
    for (std::size_t i = 0; i < monthAxes_.size(); ++i) {
        monthAxes_[i] = NewMonthAxis();
        Chart(kChartKinds[i])->addAxis(monthAxes_[i], Qt::AlignBottom);
    }
    monthAxes_[1]->setTitleText("Month");
    monthAxes_[2]->setTitleText("Month (days of the start year)");
    yearAxis_ = new QValueAxis;
    yearAxis_->setTitleText("Year");
    yearAxis_->setLabelFormat("%.0f");
    StyleAxis(yearAxis_);
    Chart(ChartKind::AnnualSums)->addAxis(yearAxis_, Qt::AlignBottom);
    for (ChartKind kind : kChartKinds) {
        Panel& panel = PanelOf(kind);
        // The value axis has to be on the chart before a series is drawn, since Attach links a
        // series only to the axes present at that moment. The chart owns the axis from here on.
        Chart(kind)->addAxis(panel.ValueAxis, Qt::AlignLeft);
        // A top of 0 gives the placeholder range 0..1, with ticks at 0, 0.5 and 1, until data
        // arrive.
        FitFromZero(panel.ValueAxis, 0);
    }
    QChart* annual = Chart(ChartKind::AnnualSums);
    // NewChart hides the legend; this chart needs it for the slope of the trend line.
    annual->legend()->show();
    annual->legend()->setAlignment(Qt::AlignBottom);
}

void ChartsPage::BuildUnitBox() {
    unitBox_ = NewUnitBox(this, "ChartsUnit");
    // The kept values stay in kJ/m2 and are converted anew at each drawing, so switching back and
    // forth adds no rounding. The Draw functions read their optional without a test, hence the
    // checks here.
    connect(unitBox_, &QComboBox::currentIndexChanged, this, [this] {
        NameUnitOnAxes();
        // Only what is on show: a chart still on its hint stays there.
        if (shownStatistics_) DrawStatistics();
        if (shownDaily_) DrawDailyDoses();
        // Also set when the span had no sum at all; the redraw then finds nothing again and the
        // hint stays.
        if (shownAnnual_) DrawAnnualSums();
    });
}

DoseUnit ChartsPage::Unit() const { return UnitOf(unitBox_); }

void ChartsPage::NameUnitOnAxes() {
    // Starts from the stored title, which names kJ/m2, and not from the text on the axis, where an
    // earlier change may already have replaced that name.
    for (Panel& panel : panels_) panel.ValueAxis->setTitleText(InUnitName(panel.ValueTitle, Unit()));
}

void ChartsPage::BuildSaveButton() {
    saveButton_ = new QPushButton("Save picture...", this);
    saveButton_->setObjectName("ChartsSavePicture");
    // Keeps Enter from pressing this button when the page stands in a dialog.
    saveButton_->setAutoDefault(false);
    auto* menu = new QMenu(saveButton_);
    // In the order of kChartKinds: the loop pairs names and kinds by index, and the aboutToShow
    // handler finds each action by the same index. A separator or an extra entry between them
    // would shift that match.
    const char* const names[] = {"Monthly sums chart", "Daily dose chart", "Daily doses of the start year",
                                 "Annual sums chart"};
    for (std::size_t i = 0; i < kChartKinds.size(); ++i) {
        const ChartKind kind = kChartKinds[i];
        QAction* action = menu->addAction(names[i], this, [this, kind] { emit savePictureRequested(kind); });
        // The view's name completes it, for example "SavePictureDailyChart".
        action->setObjectName(QString("SavePicture") + PanelOf(kind).View->objectName());
    }
    // Checked at each opening, because a chart can gain or lose its data between two openings.
    connect(menu, &QMenu::aboutToShow, this, [this, menu] {
        for (std::size_t i = 0; i < kChartKinds.size(); ++i)
            menu->actions()[static_cast<qsizetype>(i)]->setEnabled(HasData(kChartKinds[i]));
    });
    saveButton_->setMenu(menu);
}

void ChartsPage::ShowNoYearFiles(const QString& dataDir) {
    noYearFiles_->setText(NoYearFilesText(dataDir));
    noYearFiles_->show();
}

void ChartsPage::HideNoYearFiles() { noYearFiles_->hide(); }

// Fills the panel of `kind` with two stacked pages, the hint and the chart view, and starts on the
// hint. The stack becomes the parent of both pages and the view owns its chart; the value axis
// joins the chart later, in BuildAxes.
void ChartsPage::BuildPanel(ChartKind kind, const char* name, const QString& valueTitle, const QString& hint) {
    Panel& panel = PanelOf(kind);
    panel.Stack = new QStackedWidget(this);
    panel.Hint = new QLabel(hint);
    panel.Hint->setObjectName(QString(name) + "Hint");
    panel.Hint->setAlignment(Qt::AlignCenter);
    panel.Hint->setWordWrap(true);
    panel.Hint->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    QChart* chart = NewChart();
    panel.View = new QChartView(chart);
    panel.View->setObjectName(name);
    panel.View->setRenderHint(QPainter::Antialiasing);
    panel.View->setFocusPolicy(Qt::NoFocus);  // nothing in a chart takes keys: Tab passes it by
    panel.ValueAxis = new QValueAxis;
    panel.ValueTitle = valueTitle;
    panel.ValueAxis->setTitleText(valueTitle);
    StyleAxis(panel.ValueAxis);
    panel.Stack->addWidget(panel.Hint);
    panel.Stack->addWidget(panel.View);
    panel.Stack->setCurrentWidget(panel.Hint);
    // A resize moves the plot area, so it is set again each time. The annual chart has no month
    // axis to line up and keeps the layout Qt gives it.
    if (kind != ChartKind::AnnualSums)
        connect(chart, &QChart::geometryChanged, this, [this, kind] { AlignPlotArea(kind); });
}

QChart* ChartsPage::Chart(ChartKind kind) const { return PanelOf(kind).View->chart(); }

// The page on top of the stack is the only record of this state, so whatever switches pages must
// go through ShowPanel with the right flag.
bool ChartsPage::HasData(ChartKind kind) const {
    const Panel& panel = PanelOf(kind);
    return panel.Stack->currentWidget() == panel.View;
}

// Call it after the chart is filled: it undoes the rescaling of the month axis, and it aligns the
// plot area again because a new title changes the room needed above without any resize.
void ChartsPage::ShowPanel(ChartKind kind, bool hasData) {
    Panel& panel = PanelOf(kind);
    // Attaching series rescales an axis to their data: the months stay put.
    if (kind != ChartKind::AnnualSums) monthAxes_[static_cast<std::size_t>(kind)]->setRange(-0.5, kMonths - 0.5);
    // The cast gives both branches a common type, as a view and a label pointer do not convert to
    // each other.
    panel.Stack->setCurrentWidget(hasData ? static_cast<QWidget*>(panel.View) : panel.Hint);
    if (kind != ChartKind::AnnualSums) AlignPlotArea(kind);
}

// Sets the plot area by hand, so that the left and right edges do not depend on the width of the
// value labels. A chart 400 wide gets a plot from x = 66 that is 400 - 66 - 14 = 320 wide. Height
// is kept free for the title above and the month names below.
void ChartsPage::AlignPlotArea(ChartKind kind) {
    QChart* chart = Chart(kind);
    const QSizeF size = chart->size();
    const QFontMetrics title(chart->titleFont());
    // The first axis can stand for all three, since NewMonthAxis gives each the same font.
    const QFontMetrics labels(monthAxes_[0]->labelsFont());
    const qreal top = chart->title().isEmpty() ? 8 : title.height() + 8;
    qreal bottom = labels.height() + 10;
    // An axis title needs a second line: with labels 12 high the bottom room grows from 22 to 38.
    if (!monthAxes_[static_cast<std::size_t>(kind)]->titleText().isEmpty()) bottom += labels.height() + 4;
    const QRectF area(kPlotLeft, top, size.width() - kPlotLeft - kPlotRight, size.height() - top - bottom);
    // Skips a chart too small to hold a plot, as before its first layout, and an area already in
    // place, so that a geometry signal without a real change does no work.
    if (area.width() > 10 && area.height() > 10 && area != chart->plotArea()) {
        chart->setPlotArea(area);
        // The axes lay out their labels again for the new area.
        chart->layout()->invalidate();
    }
}

void ChartsPage::ShowStatistics(const StatisticsRecord& s, const QString& title) {
    // Kept by value, so a later change of unit can redraw after the caller's record is gone.
    shownStatistics_ = ShownStatistics{s, title};
    DrawStatistics();
}

// Needs shownStatistics_ to be set. One call fills both month charts, and its result decides only
// about the range chart; the monthly sums leave their hint in any case.
void ChartsPage::DrawStatistics() {
    const ShownStatistics& shown = *shownStatistics_;
    const bool any = FillMonthCharts(Chart(ChartKind::MonthlySums), PanelOf(ChartKind::MonthlySums).ValueAxis,
                                     Chart(ChartKind::DailyRange), PanelOf(ChartKind::DailyRange).ValueAxis,
                                     shown.Record, shown.Title, Unit());
    ShowPanel(ChartKind::MonthlySums, true);
    ShowPanel(ChartKind::DailyRange, any);
    AlignPlotArea(ChartKind::MonthlySums);
}

void ChartsPage::ShowDailyDoses(int year, double lat, double lon, const CellYearDoses& doses, int markMonth,
                                int markDay) {
    shownDaily_ = CellYear{year, lat, lon, doses};
    shownMark_ = {markMonth, markDay};
    DrawDailyDoses();
}

// Needs shownDaily_ to be set. The chart is shown even if no day has a valid dose.
void ChartsPage::DrawDailyDoses() {
    const CellYear& shown = *shownDaily_;
    FillDailyChart(Chart(ChartKind::DailyDoses), PanelOf(ChartKind::DailyDoses).ValueAxis, shown.Year, shown.Lat,
                   shown.Lon, shown.Doses, shownMark_.first, shownMark_.second, Unit());
    ShowPanel(ChartKind::DailyDoses, true);
}

void ChartsPage::ShowAnnualSums(int firstYear, int lastYear, double lat, double lon, const AnnualSumsByYear& sums) {
    shownAnnual_ = ShownAnnual{firstYear, lastYear, lat, lon, sums};
    DrawAnnualSums();
}

void ChartsPage::DrawAnnualSums() {
    const ShownAnnual& shown = *shownAnnual_;
    const bool any = FillAnnualChart(Chart(ChartKind::AnnualSums), PanelOf(ChartKind::AnnualSums).ValueAxis, yearAxis_,
                                     shown.FirstYear, shown.LastYear, shown.Lat, shown.Lon, shown.Sums, Unit());
    // Without a sum in the span the hint comes back, even if an earlier cell or span had shown a
    // chart.
    ShowPanel(ChartKind::AnnualSums, any);
}

// Picks the cell's doses and the months with data out of the grid at once, because the grid may be
// refilled with the next year; the rest is the work of CellYearRead.
void ChartsPage::YearRead(int year, const YearGridArray& grid, int startYear, int lat, int lon) {
    if (!IsGridCell(lat, lon)) return;
    CellYearRead(year, MonthsWithDataOf(grid, year), CellDosesOf(grid, {lat, lon}), startYear, lat, lon);
}

void ChartsPage::CellYearRead(int year, const MonthsWithData& held, const CellDoses& doses, int startYear, double lat,
                              double lon) {
    if (year == startYear) startYear_ = CellYear{year, lat, lon, doses};
    // Compared exactly, so callers must pass the same numbers for the same cell. After 2001 and
    // 2002 at (50, 0), a read of 2001 at (51, 0) leaves that one year. The clearing must come
    // before the new year is stored.
    if (annualCell_ != std::pair{lat, lon}) annualYears_.clear();
    annualCell_ = {lat, lon};
    // The engine's type, which also holds the months with data; the plain name here means the
    // page's own struct. Reading a year again replaces its entry, so it never counts twice.
    annualYears_[year] = cie::CellYear{year, held, doses};
}

AnnualSumsByYear ChartsPage::AnnualSums() const {
    // By the rules of the analyses: a year's sum needs its twelve months,
    // each with few enough missing days; polar night is told among the
    // years read.
    std::vector<cie::CellYear> years;
    for (const auto& [year, cell] : annualYears_) years.push_back(cell);
    AnnualSumsByYear sums;
    // Worked out from all years read at the cell, not only those of the span, which
    // FillAnnualChart cuts out later. A year without an annual value gets no entry and so leaves a
    // gap in the line.
    for (const YearValues& y : CellYearValues(years, ClimateRules{}))
        if (y.Annual) sums[y.Year] = *y.Annual;
    return sums;
}

// Reduces the grid to the one cell and hands on a pointer to the local copy, which is valid only
// during the call. A null pointer says that the start year is not at hand.
void ChartsPage::FollowChoice(int startYear, int endYear, int month, int day, int lat, int lon,
                              const YearGridArray* startYearGrid) {
    if (!IsGridCell(lat, lon)) return;
    std::optional<CellDoses> doses;
    if (startYearGrid) doses = CellDosesOf(*startYearGrid, {lat, lon});
    FollowCellChoice(startYear, endYear, month, day, lat, lon, doses ? &*doses : nullptr);
}

void ChartsPage::FollowCellChoice(int startYear, int endYear, int month, int day, double lat, double lon,
                                  const CellDoses* startYearDoses) {
    // Sums of another cell are not this cell's: its hint shows until a read.
    ShowAnnualSums(startYear, endYear, lat, lon,
                   annualCell_ == std::pair{lat, lon} ? AnnualSums() : AnnualSumsByYear{});
    // Must come before the comparison below, so that doses just given count as the kept ones.
    if (startYearDoses) startYear_ = CellYear{startYear, lat, lon, *startYearDoses};
    // Redrawn only when it changes: most commands (a change of end year, of
    // day) leave the start year's doses at the cell as they were.
    const bool kept = startYear_ && startYear_->Year == startYear && startYear_->Lat == lat && startYear_->Lon == lon;
    // If the kept doses belong to another year or cell, the chart stays as it is: going from 2001
    // to 2005 without new doses leaves 2001 on show. Before the first drawing shownDaily_ is empty
    // and differs from any doses, so the chart gets drawn.
    if (!kept || (startYear_ == shownDaily_ && shownMark_ == std::pair{month, day})) return;
    ShowDailyDoses(startYear, lat, lon, startYear_->Doses, month, day);
}

// The returned function holds a pointer to the view and paints the chart as it stands when called,
// so the page must still exist then. The size beside it is taken now.
Picture ChartsPage::ChartPicture(ChartKind kind) const {
    QChartView* view = PanelOf(kind).View;
    return {view->size(), [view](QPainter& painter) {
                view->render(&painter, QRectF(QPointF(0, 0), QSizeF(view->size())), view->viewport()->rect());
            }};
}

}  // namespace cie
