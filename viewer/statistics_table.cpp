// SPDX-License-Identifier: GPL-3.0-or-later
// The statistics table: fixed headings and the 52 value cells.
#include "text/number_format.h"
#include "viewer/commands.h"

namespace cie {

namespace {

// Writes the table through SetCell, which takes the column before the row. LabelStatisticsTable
// fills the headings along row 0 and column 0, and ShowStatistics fills the figures inside them,
// so neither overwrites the other's cells. Rows 1 to 12 are the months and row 13 is the whole
// period.
constexpr int kValueCellWidth = 22;

// Row 0 from column 0 to 4, then column 0 from row 1 (January) to 13 (year).
constexpr const char* const kColumnHeadings[] = {"MONTH\\CIE [kJ/m2] ", " AVG MONT. SUM", " AVG DAILY SUM",
                                                 " MIN DAILY SUM", " MAX DAILY SUM"};
constexpr const char* const kRowHeadings[] = {
    "               I", "               II", "               III", "               IV", "               V",
    "              VI", "              VII", "              VIII", "               IX", "               X",
    "              XI", "              XII", "            YEAR"};

void ShowRow(View& view, int row, const RowFigures& f) {
    view.SetCell(1, row, DoseCell(f.Sum, kValueCellWidth));
    view.SetCell(2, row, DoseCell(static_cast<double>(f.Avg), kValueCellWidth));
    view.SetCell(3, row, DoseCell(static_cast<double>(f.Min), kValueCellWidth));
    view.SetCell(4, row, DoseCell(static_cast<double>(f.Max), kValueCellWidth));
}

}  // namespace

void LabelStatisticsTable(View& view) {
    for (int column = 0; column < 5; ++column) view.SetCell(column, 0, kColumnHeadings[column]);
    // Row 0 belongs to the column headings, so the array index is one less than the table row: row
    // 13 takes kRowHeadings[12].
    for (int row = 1; row <= 13; ++row) view.SetCell(0, row, kRowHeadings[row - 1]);
}

void ShowStatistics(const StatisticsRecord& statistics, View& view) {
    for (int m = 1; m <= 12; ++m) ShowRow(view, m, MonthFigures(statistics, m));
    ShowRow(view, 13, PeriodFigures(statistics));
    // Comes last, when all the value cells have been set.
    view.StatisticsShown(statistics);
}

}  // namespace cie
