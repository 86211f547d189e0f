// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/grid_stats_csv.h"

#include <ostream>

#include "engine/statistics.h"
#include "text/number_format.h"

namespace cie {

namespace {

// Without a valid dose the record holds only start values (0, 9999,
// -9999), which are no figures: the fields stay empty.
void AddFigures(CsvLine& line, bool counted, const RowFigures& f) {
    if (!counted) {
        line << ""
             << ""
             << ""
             << "";
        return;
    }
    line << FormatDose(f.Sum) << FormatDose(static_cast<double>(f.Avg)) << FormatDose(static_cast<double>(f.Min))
         << FormatDose(static_cast<double>(f.Max));
}

}  // namespace

std::string GridStatsCsvHeader(const CsvDialect& dialect) {
    std::string header;
    for (const char* field :
         {"lat", "lon", "month", "avg_monthly_sum", "avg_daily_sum", "min_daily_sum", "max_daily_sum"}) {
        if (!header.empty()) header += dialect.Separator;
        header += field;
    }
    return header;
}

void WriteGridStatsCsv(std::ostream& out, const GridStatistics& stats, const CsvDialect& dialect) {
    if (!dialect.Comment.empty()) out << "# " << dialect.Comment << '\n';
    out << GridStatsCsvHeader(dialect) << '\n';
    CsvLine line(dialect);
    for (int lat = kFirstLat; lat <= kLastLat; ++lat) {
        for (int lon = kFirstLon; lon <= kLastLon; ++lon) {
            const StatisticsRecord& s = CellStatistics(stats, lat, lon);
            for (int m = 1; m <= kMonths; ++m) {
                line << CsvNumber(lat) << CsvNumber(lon) << CsvNumber(m);
                AddFigures(line, s.MonthCount[m] > 0, MonthFigures(s, m));
                line.WriteTo(out);
            }
            line << CsvNumber(lat) << CsvNumber(lon) << CsvNumber(kYearRow);
            AddFigures(line, s.TotalCount > 0, PeriodFigures(s));
            line.WriteTo(out);
        }
    }
}

}  // namespace cie
