// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/region_page.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "text/number_format.h"

namespace cie {

namespace {

constexpr const char* kRowLabels[] = {"I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX", "X", "XI", "XII", "YEAR"};
constexpr const char* kColumns[] = {"AVG MONT. SUM", "AVG DAILY SUM", "MIN DAILY SUM", "MAX DAILY SUM"};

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
    for (QLineEdit* edit : {periodA_, periodB_}) edit->setMaximumWidth(fontMetrics().horizontalAdvance("0000-00000"));
    auto* compareButton = new QPushButton("Compare map");
    compareButton->setObjectName("BtnCompareMap");
    buttons->addWidget(compareButton);
    buttons->addStretch();
    layout->addLayout(buttons);
    caption_ = new QLabel();
    caption_->setObjectName("LabelRegionCaption");
    layout->addWidget(caption_);
    table_ = new QTableWidget(13, 4);
    table_->setObjectName("RegionGrid");
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab moves on to the next control instead of cycling the cells for
    // ever; the arrow keys still move within the table.
    table_->setTabKeyNavigation(false);
    for (int c = 0; c < 4; ++c) table_->setHorizontalHeaderItem(c, new QTableWidgetItem(kColumns[c]));
    for (int r = 0; r < 13; ++r) table_->setVerticalHeaderItem(r, new QTableWidgetItem(kRowLabels[r]));
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // All 13 rows in view on the fixed-size window.
    table_->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    layout->addWidget(table_, 1);
    connect(statsButton_, &QPushButton::clicked, this, &RegionPage::statisticsRequested);
    connect(trendButton, &QPushButton::clicked, this, &RegionPage::trendMapRequested);
    connect(compareButton, &QPushButton::clicked, this, &RegionPage::compareMapRequested);
}

QString RegionPage::PeriodAText() const { return periodA_->text(); }
QString RegionPage::PeriodBText() const { return periodB_->text(); }

void RegionPage::SetRegion(std::optional<Region> region) {
    region_ = region && IsGridRegion(*region) ? region : std::nullopt;
    statsButton_->setEnabled(region_.has_value());
    label_->setText(region_ ? "Region " + RegionText(*region_) + " (cells weighted by cos(latitude))"
                            : QString("No region: drag a rectangle over the cells on the Map page."));
}

void RegionPage::ShowStatistics(const StatisticsRecord& s, const QString& caption) {
    caption_->setText(caption);
    for (int row = 0; row < 13; ++row) {
        const RowFigures f = row < 12 ? MonthFigures(s, row + 1) : PeriodFigures(s);
        const double values[] = {f.Sum, static_cast<double>(f.Avg), static_cast<double>(f.Min),
                                 static_cast<double>(f.Max)};
        for (int c = 0; c < 4; ++c) {
            auto* item = new QTableWidgetItem(QString::fromStdString(FormatDose(values[c])));
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            table_->setItem(row, c, item);
        }
    }
}

}  // namespace cie
