// Monthly sums (BitBtn7): each year's monthly statistics over a span.
#include <cstdint>

#include "engine/process_state.h"
#include "engine/statistics.h"
#include "engine/year_file.h"
#include "export/export_bodies.h"
#include "export/export_frame.h"
#include "text/calendar.h"
#include "text/number_format.h"
#include "text/text_helpers.h"
#include "viewer/commands.h"

namespace cie {

namespace {

constexpr int kCellWidth = 12;

std::string Cell(double value) { return PadLeft(FormatDose(value), kCellWidth, ' '); }

}  // namespace

void WriteMonthlySums(std::ostream& out, View& view) {
    const std::string& sep = State.Separator;
    out << "RRRR" << sep << "MM" << sep << " MONTHLY SUM" << sep << " AVG DAILY SUM" << sep << " MIN DAILY SUM" << sep
        << " MAX DAILY SUM\r\n";
    view.SetLabel9Visible(true);
    const Label9Hider hider(view);

    StatisticsRecord& s = State.Statistics;
    ResetStatistics(s);
    ResetTotals(s);
    const Location cell = ClampedLocation(view);
    const Progress progress = ProgressBarOf(view);
    ParseCursor& cursor = State.Cursor;
    const std::int64_t lastYear = view.SpinValue(Spin::SERto);
    for (std::int64_t year = view.SpinValue(Spin::SERfrom); year <= lastYear; ++year) {
        // Each year alone: YearCount stays 0, so the year's total stays a sum.
        // The reset comes first, so a year file that fails leaves start values.
        ResetStatistics(s);
        ResetTotals(s);
        ReadSpanYear(view, year, cell, progress);
        cursor.CurYear = static_cast<std::uint16_t>(year);
        AccumulateLocation(s, cell.lat, cell.lon);
        FinishStatistics(s);
        ShowStatistics(view);
        for (cursor.CurMonth = 1; cursor.CurMonth <= 12; ++cursor.CurMonth) {
            SetDaysInMonth(cursor);
            // A month belongs to the export when its last day lies in the range.
            const std::int32_t lastDay = EncodeDate(cursor.CurYear, cursor.CurMonth, cursor.DaysInMonth);
            if (lastDay < State.StartDate || lastDay > State.EndDate) continue;
            const int m = cursor.CurMonth;
            out << IntField(cursor.CurYear, 2) << sep << IntField(m, 2) << sep << Cell(s.MonthSum[m]) << sep
                << Cell(static_cast<double>(s.MonthAvg[m])) << sep << Cell(static_cast<double>(s.MonthMin[m])) << sep
                << Cell(static_cast<double>(s.MonthMax[m])) << sep << "\r\n";
        }
    }
}

void BitBtn7Click(View& view) {
    RunExport(view, ExportKind::MonthlySums, [&view](std::ostream& out) { WriteMonthlySums(out, view); });
}

}  // namespace cie
