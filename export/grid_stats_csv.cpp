// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/grid_stats_csv.h"

#include <ostream>
#include <stdexcept>

#include "engine/statistics.h"
#include "text/number_format.h"

namespace cie {

namespace {

// Without a valid dose the record holds only start values (0, 9999,
// -9999), which are no figures: the fields stay empty.
void AddFigures(CsvLine& line, bool counted, const RowFigures& f) {
    if (!counted) {
        // Four empty strings still add four fields, so the row keeps its seven columns.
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
        // The header is empty only before the first field, so separators fall between fields and
        // none leads the line.
        if (!header.empty()) header += dialect.Separator;
        header += field;
    }
    return header;
}

namespace {

// A cell's twelve month rows and its span's row.
template <typename Lat, typename Lon>
void AddCell(std::ostream& out, CsvLine& line, Lat lat, Lon lon, const StatisticsRecord& s) {
    for (int m = 1; m <= kMonths; ++m) {
        line << CsvNumber(lat) << CsvNumber(lon) << CsvNumber(m);
        // Each month is judged by its own count: MonthCount[2] == 0 empties the figures of
        // February's row and leaves the other months alone.
        AddFigures(line, s.MonthCount[m] > 0, MonthFigures(s, m));
        line.WriteTo(out);
    }
    line << CsvNumber(lat) << CsvNumber(lon) << CsvNumber(kYearRow);
    AddFigures(line, s.TotalCount > 0, PeriodFigures(s));
    line.WriteTo(out);
}

}  // namespace

void WriteGridStatsCsvHead(std::ostream& out, const CsvDialect& dialect) {
    // An empty comment drops the whole line, so the header comes first. Both lines end with a bare
    // LF.
    if (!dialect.Comment.empty()) out << "# " << dialect.Comment << '\n';
    out << GridStatsCsvHeader(dialect) << '\n';
}

void WriteGridStatsCsv(std::ostream& out, const GridStatistics& stats, const CsvDialect& dialect) {
    WriteGridStatsCsvHead(out, dialect);
    // One line object serves all rows, so AddCell relies on WriteTo leaving it ready for the next
    // row.
    CsvLine line(dialect);
    for (int lat = kFirstLat; lat <= kLastLat; ++lat)
        for (int lon = kFirstLon; lon <= kLastLon; ++lon) AddCell(out, line, lat, lon, CellStatistics(stats, lat, lon));
}

void WriteGridStatsCsvRows(std::ostream& out, std::span<const StatisticsRecord> band, const CfGrid& grid,
                           std::size_t firstRow, std::size_t rows, const CsvDialect& dialect) {
    const std::size_t lons = grid.Longitudes.size();
    // The first test keeps the latitude index inside the grid, the second keeps the index into
    // `band` inside the records. Both run before any row is written.
    if (firstRow + rows > grid.Latitudes.size() || band.size() != rows * lons)
        throw std::invalid_argument("WriteGridStatsCsvRows: records off the grid");
    CsvLine line(dialect);
    // Rows go out latitude by latitude although `band` is stored longitude by longitude. With 2
    // rows and 3 longitudes the records are taken in the order 0, 2, 4, then 1, 3, 5.
    for (std::size_t row = 0; row < rows; ++row)
        for (std::size_t lon = 0; lon < lons; ++lon)
            AddCell(out, line, grid.Latitudes[firstRow + row], grid.Longitudes[lon], band[lon * rows + row]);
}

}  // namespace cie
