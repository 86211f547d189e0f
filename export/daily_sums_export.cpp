// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/daily_sums_export.h"

#include <cstdint>

#include "text/calendar.h"
#include "text/number_format.h"

namespace cie {

void WriteDailySums(std::ostream& out, const ExportRequest& request, const CellYearSource& years) {
    const std::string& sep = request.Separator;
    out << "RRRR" << sep << "MM" << sep << "DD" << sep << " VALUE\r\n";
    for (std::int64_t year = request.FirstYear; year <= request.LastYear; ++year) {
        const CellDoses& doses = years(static_cast<std::int32_t>(year));
        // Each pass is dated with its own year, not the year field of the
        // file's last line, which a missing or ragged file leaves stale or 0.
        const int y = static_cast<std::uint16_t>(year);
        for (int month = 1; month <= kMonths; ++month) {
            const int days = DataDaysInMonth(y, month);
            for (int day = 1; day <= days; ++day) {
                const std::int32_t date = EncodeDate(y, month, day);
                if (date < request.StartDate || date > request.EndDate) continue;
                const float dose = doses[static_cast<std::size_t>(month - 1)][static_cast<std::size_t>(day - 1)];
                out << IntField(y, 2) << sep << IntField(month, 2) << sep << IntField(day, 2) << sep
                    << FixedField(static_cast<double>(dose), 8, 5) << "\r\n";
            }
        }
    }
}

}  // namespace cie
