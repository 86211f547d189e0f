// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/monthly_statistic_export.h"

#include <string>

#include "text/number_format.h"

namespace cie {

namespace {

constexpr int kCellWidth = 16;

void WriteRow(std::ostream& out, const std::string& label, std::string_view sep, const RowFigures& f) {
    // The first dose alone has an extra blank in front, so its field is 17 characters wide when
    // DoseCell fills its 16.
    out << label << sep << ' ' << DoseCell(f.Sum, kCellWidth) << sep << DoseCell(static_cast<double>(f.Avg), kCellWidth)
        << sep << DoseCell(static_cast<double>(f.Min), kCellWidth) << sep
        << DoseCell(static_cast<double>(f.Max), kCellWidth) << "\r\n";
}

}  // namespace

void WriteMonthlyStatistic(std::ostream& out, const StatisticsRecord& s, std::string_view sep) {
    out << "  MONTH\\DOSE" << sep << " AVG MONT. SUM" << sep << " AVG DAILY SUM" << sep << " MIN DAILY SUM" << sep
        << " MAX DAILY SUM\r\n";
    // Width 4 lines the month numbers up with the label "YEAR".
    for (int m = 1; m <= 12; ++m) WriteRow(out, IntField(m, 4), sep, MonthFigures(s, m));
    // The last row takes its figures from PeriodFigures, not from adding up the rows above.
    WriteRow(out, "YEAR", sep, PeriodFigures(s));
}

}  // namespace cie
