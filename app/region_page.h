// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The page "Region": the normals of a region (a box of cells
// dragged on the Map page) over the span of years, and the buttons that
// compute them, the trend map and the map of two periods compared. It
// shows; the window computes.
#include <QComboBox>
#include <QString>
#include <QWidget>
#include <array>
#include <optional>

#include "engine/normals.h"
#include "engine/region.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace cie {

class RegionPage : public QWidget {
    Q_OBJECT
public:
    // Object name "TabSheetRegion"; children "LabelRegion", "BtnRegionStats",
    // "BtnTrendMap", "RegionGrid" (13 rows I..XII, YEAR; the years used and
    // the four normals), "EditPeriodA", "EditPeriodB" and "BtnCompareMap". Starts without a region: the statistics
    // button is disabled.
    explicit RegionPage(QWidget* parent = nullptr);

    void SetRegion(std::optional<Region> region);
    // A region of a grid of its own, which the caller has found to hold a
    // cell of it (the year files' bounds do not apply).
    void ChooseRegion(const Region& region);
    std::optional<Region> ChosenRegion() const { return region_; }
    // Fills the table with a region's normals; a missing one shows empty.
    void ShowNormals(const Normals& normals, const QString& caption);
    // The periods as typed, such as "1958-1967".
    QString PeriodAText() const;
    QString PeriodBText() const;
    // Whether the maps dot cells by their own p (box "BoxPerCellP") instead
    // of the false discovery rate over the grid.
    bool PerCellSignificance() const;
    // The buttons that save what the page and the maps show, each enabled
    // once there is something to save: "BtnSaveRegionStats" and
    // "BtnSaveRegionDaily" after the region's statistics, "BtnSaveTrends"
    // after the trend map, "BtnSaveChanges" after the compare map.
    enum class Saved { RegionStats, RegionDaily, Trends, Changes };
    void SetSaveEnabled(Saved what, bool enabled);

signals:
    void statisticsRequested();
    void trendMapRequested();
    void compareMapRequested();
    void saveRequested(RegionPage::Saved what);

private:
    void ShowChosenRegion();
    std::optional<Region> region_;
    QLabel* label_ = nullptr;
    QLabel* caption_ = nullptr;
    QPushButton* statsButton_ = nullptr;
    QTableWidget* table_ = nullptr;
    QLineEdit* periodA_ = nullptr;
    QLineEdit* periodB_ = nullptr;
    QCheckBox* perCell_ = nullptr;
    std::array<QPushButton*, 4> saveButtons_{};
    QComboBox* unitBox_ = nullptr;  // "RegionUnit": kJ/m2 or SED
    std::optional<Normals> normals_;
    void FillTable();
};

// "45..55 N, 5..15 E" (west negative); what `--region` of cie takes, in words.
QString RegionText(const Region& r);

}  // namespace cie
