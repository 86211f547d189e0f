#include "export/grid_stats_csv.h"

#include <ostream>

#include "text/number_format.h"

namespace cie {

namespace {

void WriteFigures(std::ostream& out, std::string_view sep, double sum, float avg, float min, float max) {
    out << sep << FormatDose(sum) << sep << FormatDose(static_cast<double>(avg)) << sep
        << FormatDose(static_cast<double>(min)) << sep << FormatDose(static_cast<double>(max)) << "\r\n";
}

}  // namespace

std::string GridStatsCsvHeader(std::string_view separator) {
    std::string header;
    for (const char* field : {"LAT", "LON", "MONTH", "AVG MONT. SUM", "AVG DAILY SUM", "MIN DAILY SUM", "MAX DAILY SUM"}) {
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
                WriteFigures(out, separator, s.MonthSum[m], s.MonthAvg[m], s.MonthMin[m], s.MonthMax[m]);
            }
            out << cell << "YEAR";
            WriteFigures(out, separator, s.TotalSum, s.TotalAvg, s.TotalMin, s.TotalMax);
        }
    }
}

}  // namespace cie
