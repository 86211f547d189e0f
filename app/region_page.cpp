// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/region_page.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/dose_unit.h"
#include "text/number_format.h"

namespace cie {

namespace {

// Builds the page that shows a region's normals as a table and offers buttons for statistics, maps
// and saving. The buttons only emit signals; results come back through ShowNormals, and
// SetSaveEnabled opens the save buttons. The page keeps two things: the chosen region, which
// drives the label and the statistics button, and the last normals, which drive the table. A
// change of unit refills the table from the kept normals, so nothing is computed again.
constexpr const char* kRowLabels[] = {"I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX", "X", "XI", "XII", "YEAR"};
// The normals of the analyses, not the main table's figures: means over the
// complete years, so the headers say what they are and in which unit.
constexpr const char* kColumns[] = {"Years", "Mean sum (kJ/m2)", "Mean daily dose (kJ/m2)", "Min daily dose (kJ/m2)",
                                    "Max daily dose (kJ/m2)"};
// Must equal the number of texts in kColumns and of the figures FillTable lists for a row.
constexpr int kColumnCount = 5;

// A missing figure gives an empty text, so it can't be mistaken for a dose of 0. Figures come in
// as kJ/m2 and are converted only here, for display.
QString Figure(const std::optional<double>& x, DoseUnit unit) {
    return x ? QString::fromStdString(FormatDose(InUnit(*x, unit))) : QString();
}

}  // namespace

QString RegionText(const Region& r) {
    return QString("%1..%2 N, %3..%4 E").arg(r.South).arg(r.North).arg(r.West).arg(r.East);
}

RegionPage::RegionPage(QWidget* parent) : QWidget(parent) {
    setObjectName("TabSheetRegion");
    auto* layout = new QVBoxLayout(this);
    label_ = new QLabel("No region: drag a rectangle over the cells on the Map page.");
    label_->setObjectName("LabelRegion");
    layout->addWidget(label_);
    auto* buttons = new QHBoxLayout();
    statsButton_ = new QPushButton("Region statistics");
    statsButton_->setObjectName("BtnRegionStats");
    statsButton_->setEnabled(false);
    auto* trendButton = new QPushButton("Trend map");
    trendButton->setObjectName("BtnTrendMap");
    buttons->addWidget(statsButton_);
    buttons->addWidget(trendButton);
    buttons->addSpacing(16);
    buttons->addWidget(new QLabel("B"));
    periodB_ = new QLineEdit("1993-2002");
    periodB_->setObjectName("EditPeriodB");
    buttons->addWidget(periodB_);
    buttons->addWidget(new QLabel("minus A"));
    periodA_ = new QLineEdit("1958-1967");
    periodA_->setObjectName("EditPeriodA");
    buttons->addWidget(periodA_);
    // Room for ten digits and dashes, one more than a period such as 1958-1967 needs.
    for (QLineEdit* edit : {periodA_, periodB_}) edit->setMaximumWidth(fontMetrics().horizontalAdvance("0000-00000"));
    auto* compareButton = new QPushButton("Compare map");
    compareButton->setObjectName("BtnCompareMap");
    buttons->addWidget(compareButton);
    perCell_ = new QCheckBox("Per-cell p");
    perCell_->setObjectName("BoxPerCellP");
    perCell_->setToolTip("Dot the maps by each cell's own p < 0.05 instead of the false discovery rate over the grid");
    buttons->addWidget(perCell_);
    buttons->addStretch();
    layout->addLayout(buttons);
    auto* saves = new QHBoxLayout();
    // The order must be that of the enumeration Saved, because the index becomes both the signal's
    // value and the place in saveButtons_. BtnSaveTrends stands at index 2 and so sends
    // Saved::Trends.
    const std::pair<const char*, const char*> saveButtons[] = {{"BtnSaveRegionStats", "Save table..."},
                                                               {"BtnSaveRegionDaily", "Save daily series..."},
                                                               {"BtnSaveTrends", "Save trend table..."},
                                                               {"BtnSaveChanges", "Save change field..."}};
    for (std::size_t i = 0; i < saveButtons_.size(); ++i) {
        auto* button = new QPushButton(saveButtons[i].second);
        button->setObjectName(saveButtons[i].first);
        button->setEnabled(false);
        // Captured by value below, since this variable is gone when the button is clicked.
        const auto what = static_cast<Saved>(i);
        connect(button, &QPushButton::clicked, this, [this, what] { emit saveRequested(what); });
        saves->addWidget(button);
        saveButtons_[i] = button;
    }
    saves->addStretch();
    layout->addLayout(saves);
    caption_ = new QLabel();
    caption_->setObjectName("LabelRegionCaption");
    layout->addWidget(caption_);
    // The 13 rows are twelve months and the year; kRowLabels and the loop in FillTable count on
    // the same number.
    table_ = new QTableWidget(13, kColumnCount);
    table_->setObjectName("RegionGrid");
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab moves on to the next control instead of cycling the cells for
    // ever; the arrow keys still move within the table.
    table_->setTabKeyNavigation(false);
    // FillTable changes the text of these header items and doesn't create them, so they must exist
    // before it first runs.
    for (int c = 0; c < kColumnCount; ++c) table_->setHorizontalHeaderItem(c, new QTableWidgetItem(kColumns[c]));
    unitBox_ = NewUnitBox(this, "RegionUnit");
    // The last item of the row is the stretch, so inserting at count() - 1 puts the label, and
    // then the box, between the save buttons and the stretch.
    saves->insertWidget(saves->count() - 1, new QLabel("Unit"));
    saves->insertWidget(saves->count() - 1, unitBox_);
    connect(unitBox_, &QComboBox::currentIndexChanged, this, [this] { FillTable(); });
    for (int r = 0; r < 13; ++r) table_->setVerticalHeaderItem(r, new QTableWidgetItem(kRowLabels[r]));
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // All 13 rows in view on the fixed-size window.
    table_->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    // The stretch factor gives the table the height the other rows leave over.
    layout->addWidget(table_, 1);
    connect(statsButton_, &QPushButton::clicked, this, &RegionPage::statisticsRequested);
    connect(trendButton, &QPushButton::clicked, this, &RegionPage::trendMapRequested);
    connect(compareButton, &QPushButton::clicked, this, &RegionPage::compareMapRequested);
}

QString RegionPage::PeriodAText() const { return periodA_->text(); }
QString RegionPage::PeriodBText() const { return periodB_->text(); }
bool RegionPage::PerCellSignificance() const { return perCell_->isChecked(); }

void RegionPage::SetSaveEnabled(Saved what, bool enabled) {
    saveButtons_[static_cast<std::size_t>(what)]->setEnabled(enabled);
}

// A region that fails IsGridRegion counts as none: the label falls back to its hint and the
// statistics button is disabled.
void RegionPage::SetRegion(std::optional<Region> region) {
    region_ = region && IsGridRegion(*region) ? region : std::nullopt;
    ShowChosenRegion();
}

void RegionPage::ChooseRegion(const Region& region) {
    region_ = region;
    ShowChosenRegion();
}

// Brings the label and the button in line with region_, so it has to run after every change of it,
// as both setters do.
void RegionPage::ShowChosenRegion() {
    statsButton_->setEnabled(region_.has_value());
    label_->setText(region_ ? "Region " + RegionText(*region_) + " (cells weighted by cos(latitude))"
                            : QString("No region: drag a rectangle over the cells on the Map page."));
}

// Keeps a copy of the normals, from which the unit box can redraw later. It must be stored before
// FillTable, which reads it. The caption is shown as given and doesn't follow the unit.
void RegionPage::ShowNormals(const Normals& normals, const QString& caption) {
    caption_->setText(caption);
    normals_ = normals;
    FillTable();
}

void RegionPage::FillTable() {
    const DoseUnit unit = UnitOf(unitBox_);
    // Each header is made afresh from its kJ/m2 text in kColumns, not from what it shows now, so
    // switching the unit back and forth works. Column 0 counts years and has no unit.
    for (int c = 1; c < kColumnCount; ++c) table_->horizontalHeaderItem(c)->setText(InUnitName(kColumns[c], unit));
    // Before the first ShowNormals a change of unit reaches the headers only.
    if (!normals_) return;
    for (int row = 0; row < 13; ++row) {
        // Month counts from 1: row 0 reads Month[1], row 11 reads Month[12], and row 12 is the
        // year.
        const Normal& n = row < 12 ? normals_->Month[row + 1] : normals_->Annual;
        // Min and Max are wrapped again as optional doubles, the type Figure takes; an empty one
        // stays empty.
        const QString texts[kColumnCount] = {QString::number(n.Years), Figure(n.Sum, unit), Figure(n.MeanDaily, unit),
                                             Figure(n.Min ? std::optional<double>(*n.Min) : std::nullopt, unit),
                                             Figure(n.Max ? std::optional<double>(*n.Max) : std::nullopt, unit)};
        for (int c = 0; c < kColumnCount; ++c) {
            auto* item = new QTableWidgetItem(texts[c]);
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // The table takes ownership of the item and deletes the one it replaces, so refilling
            // doesn't pile up items.
            table_->setItem(row, c, item);
        }
    }
}

}  // namespace cie
