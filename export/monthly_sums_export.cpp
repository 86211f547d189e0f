// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/monthly_sums_export.h"

#include <cstdint>

#include "text/calendar.h"
#include "text/number_format.h"

namespace cie {

namespace {

constexpr int kCellWidth = 12;

}  // namespace

void WriteMonthlySums(std::ostream& out, const ExportRequest& request, const CellYearSource& years, StatisticsRecord& s,
                      const std::function<void(const StatisticsRecord&)>& yearFinished) {
    const std::string& sep = request.Separator;
    out << "RRRR" << sep << "MM" << sep << " MONTHLY SUM" << sep << " AVG DAILY SUM" << sep << " MIN DAILY SUM" << sep
        << " MAX DAILY SUM\r\n";
    ResetRun(s);
    for (std::int64_t year = request.FirstYear; year <= request.LastYear; ++year) {
        // Each year alone: YearCount stays 0, so the year's total stays a sum.
        // The reset comes first, so a year file that fails leaves start values.
        ResetRun(s);
        AccumulateCell(s, years(static_cast<std::int32_t>(year)));
        FinishStatistics(s);
        yearFinished(s);
        const int y = static_cast<std::uint16_t>(year);
        for (int month = 1; month <= kMonths; ++month) {
            // A month belongs to the export when its last day lies in the range.
            const std::int32_t lastDay = EncodeDate(y, month, DataDaysInMonth(y, month));
            if (lastDay < request.StartDate || lastDay > request.EndDate) continue;
            const RowFigures f = MonthFigures(s, month);
            out << IntField(y, 2) << sep << IntField(month, 2) << sep << DoseCell(f.Sum, kCellWidth) << sep
                << DoseCell(static_cast<double>(f.Avg), kCellWidth) << sep
                << DoseCell(static_cast<double>(f.Min), kCellWidth) << sep
                << DoseCell(static_cast<double>(f.Max), kCellWidth) << sep << "\r\n";
        }
    }
}

}  // namespace cie
