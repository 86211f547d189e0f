// Daily sums (BitBtn6): the stored dose of every day of the range.
#include <cstdint>

#include "engine/process_state.h"
#include "engine/year_file.h"
#include "engine/year_grid.h"
#include "export/export_bodies.h"
#include "export/export_frame.h"
#include "text/calendar.h"
#include "text/number_format.h"

namespace cie {

void WriteDailySums(std::ostream& out, View& view) {
    const std::string& sep = State.Separator;
    out << "RRRR" << sep << "MM" << sep << "DD" << sep << " VALUE\r\n";
    view.SetLabel9Visible(true);
    const Label9Hider hider(view);

    const Location cell = ClampedLocation(view);
    const Progress progress = ProgressBarOf(view);
    ParseCursor& cursor = State.Cursor;
    const std::int64_t lastYear = view.SpinValue(Spin::SERto);
    for (std::int64_t year = view.SpinValue(Spin::SERfrom); year <= lastYear; ++year) {
        // The statistics are not touched: no row uses them, and the record
        // must keep the figures on show for the Monthly statistic export.
        ReadSpanYear(view, year, cell, progress);
        // Date the pass with its own year, not the year field of the file's
        // last line, which a missing or ragged file leaves stale or 0.
        cursor.CurYear = static_cast<std::uint16_t>(year);
        for (cursor.CurMonth = 1; cursor.CurMonth <= 12; ++cursor.CurMonth) {
            SetDaysInMonth(cursor);
            for (cursor.CurDay = 1; cursor.CurDay <= cursor.DaysInMonth; ++cursor.CurDay) {
                const std::int32_t date = EncodeDate(cursor.CurYear, cursor.CurMonth, cursor.CurDay);
                if (date < State.StartDate || date > State.EndDate) continue;
                const float dose = GridDose(cursor.CurMonth, cursor.CurDay, cell.lon, cell.lat);
                out << IntField(cursor.CurYear, 2) << sep << IntField(cursor.CurMonth, 2) << sep << IntField(cursor.CurDay, 2)
                    << sep << FixedField(static_cast<double>(dose), 8, 5) << "\r\n";
            }
        }
    }
}

void BitBtn6Click(View& view) {
    RunExport(view, ExportKind::DailySums, [&view](std::ostream& out) { WriteDailySums(out, view); });
}

}  // namespace cie
