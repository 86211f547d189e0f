// The statistics table: fixed headings and the 52 value cells.
#include "engine/process_state.h"
#include "text/number_format.h"
#include "text/text_helpers.h"
#include "viewer/commands.h"

namespace cie {

namespace {

constexpr int kValueCellWidth = 22;

// Row 0 from column 0 to 4, then column 0 from row 1 (January) to 13 (year).
constexpr const char* kColumnHeadings[] = {"MONTH\\CIE [kJ/m2] ", " AVG MONT. SUM", " AVG DAILY SUM", " MIN DAILY SUM",
                                           " MAX DAILY SUM"};
constexpr const char* kRowHeadings[] = {"               I",   "               II",  "               III",
                                        "               IV",  "               V",   "              VI",
                                        "              VII",  "              VIII", "               IX",
                                        "               X",   "              XI",   "              XII",
                                        "            YEAR"};

std::string ValueCell(double value) { return PadLeft(FormatDose(value), kValueCellWidth, ' '); }

void ShowRow(View& view, int row, double sum, float avg, float min, float max) {
    view.SetCell(1, row, ValueCell(sum));
    view.SetCell(2, row, ValueCell(static_cast<double>(avg)));
    view.SetCell(3, row, ValueCell(static_cast<double>(min)));
    view.SetCell(4, row, ValueCell(static_cast<double>(max)));
}

}  // namespace

void LabelStatisticsTable(View& view) {
    for (int column = 0; column < 5; ++column) view.SetCell(column, 0, kColumnHeadings[column]);
    for (int row = 1; row <= 13; ++row) view.SetCell(0, row, kRowHeadings[row - 1]);
}

void ShowStatistics(View& view) {
    const StatisticsRecord& s = State.Statistics;
    for (int m = 1; m <= 12; ++m) ShowRow(view, m, s.MonthSum[m], s.MonthAvg[m], s.MonthMin[m], s.MonthMax[m]);
    ShowRow(view, 13, s.TotalSum, s.TotalAvg, s.TotalMin, s.TotalMax);
}

}  // namespace cie
