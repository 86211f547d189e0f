// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/export_request.h"

#include "text/number_format.h"

namespace cie {

std::string ExportTitle(ExportKind kind) {
    switch (kind) {
        case ExportKind::MonthlyStatistic: return "Monthly statistic";
        case ExportKind::DailySums: return "Daily sums";
        case ExportKind::MonthlySums: return "Monthly sums";
    }
    // Only a value outside the three enumerators gets here; ExportFirstLine would then begin with
    // the blank before the longitude.
    return {};
}

std::string ExportFirstLine(ExportKind kind, const CellPlace& cell) {
    // The blank after each \xB0 is output and also ends the hex escape.
    return ExportTitle(kind) + " " + DegreesText(cell.Lon) + "\xB0 [E]" + DegreesText(cell.Lat) +
           "\xB0 [N] CIE dose [kJ/m2]\r\n";
}

}  // namespace cie
