// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/grid_stats_csv.h"

#include <ostream>

#include "engine/statistics.h"
#include "text/number_format.h"

namespace cie {

namespace {

// Without a valid dose the record holds only start values (0, 9999,
// -9999), which are no figures: the fields stay empty.
void WriteFigures(std::ostream& out, std::string_view sep, bool counted, const RowFigures& f) {
    if (!counted) {
        out << sep << sep << sep << sep << "\r\n";
        return;
    }
    out << sep << FormatDose(f.Sum) << sep << FormatDose(static_cast<double>(f.Avg)) << sep
        << FormatDose(static_cast<double>(f.Min)) << sep << FormatDose(static_cast<double>(f.Max)) << "\r\n";
}

}  // namespace

std::string GridStatsCsvHeader(std::string_view separator) {
    std::string header;
    for (const char* field : {"LAT [deg N]", "LON [deg E]", "MONTH", "AVG MONT. SUM [kJ/m2]", "AVG DAILY SUM [kJ/m2]",
                              "MIN DAILY SUM [kJ/m2]", "MAX DAILY SUM [kJ/m2]"}) {
        if (!header.empty()) header += separator;
        header += field;
    }
    return header;
}

void WriteGridStatsCsv(std::ostream& out, const GridStatistics& stats, std::string_view separator) {
    out << GridStatsCsvHeader(separator) << "\r\n";
    for (int lat = kFirstLat; lat <= kLastLat; ++lat) {
        for (int lon = kFirstLon; lon <= kLastLon; ++lon) {
            const StatisticsRecord& s = CellStatistics(stats, lat, lon);
            std::string cell = std::to_string(lat);
            cell.append(separator).append(std::to_string(lon)).append(separator);
            for (int m = 1; m <= kMonths; ++m) {
                out << cell << std::to_string(m);
                WriteFigures(out, separator, s.MonthCount[m] > 0, MonthFigures(s, m));
            }
            out << cell << "YEAR";
            WriteFigures(out, separator, s.TotalCount > 0, PeriodFigures(s));
        }
    }
}

}  // namespace cie
