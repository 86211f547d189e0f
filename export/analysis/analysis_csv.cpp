// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/analysis/analysis_csv.h"

#include <cmath>
#include <istream>
#include <limits>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/false_discovery.h"
#include "engine/grid_climatology.h"
#include "text/platform_error.h"

namespace cie {

namespace {

using Fields = std::vector<std::string_view>;

// Writes normals, daily doses, trends and period changes as CSV: the head first, then rows built
// in a reused CsvLine. Gridded tables nest two walks: cells by latitude, then longitude, and
// within a cell its months 1 to 12, then the year. The data lie longitude by longitude, so rows
// leave in another order than they are stored and each lookup converts the index. The adjusted p
// needs a whole month of the grid at once: the whole-grid writers compute it before the first row,
// while the band writer spools its rows and appends the column in Finish.
Fields Concat(std::initializer_list<Fields> parts) {
    Fields all;
    for (const Fields& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// The order must match AddNormal, which fills these columns by position.
const Fields kNormalFields = {"years", "mean_sum", "mean_daily_dose", "min_daily_dose", "max_daily_dose"};
// Twelve names for the twelve fields AddTrend appends; a change to one needs the same change in
// the other, or the values shift under the wrong headings.
const Fields kTrendFields = {"years",     "mean",    "ls_slope", "ls_low",      "ls_high",   "ls_percent",
                             "sen_slope", "sen_low", "sen_high", "sen_percent", "kendall_s", "mk_p"};

// The comment line bypasses CsvLine, so it stays free text; with an empty Comment the header row
// comes first.
void WriteHead(std::ostream& out, const CsvDialect& dialect, const Fields& fields) {
    if (!dialect.Comment.empty()) out << "# " << dialect.Comment << '\n';
    CsvLine header(dialect);
    for (const std::string_view f : fields) header << f;
    header.WriteTo(out);
}

// Every cell in the order of the grid-stats files: latitude, then longitude.
template <typename PerCell>
void ForEachCell(PerCell&& perCell) {
    // Both bounds are inclusive: latitudes 31..80 and longitudes -25..35 make 50 * 61 = 3050
    // cells, so a table of 13 rows per cell has 39650 rows.
    for (int lat = kFirstLat; lat <= kLastLat; ++lat)
        for (int lon = kFirstLon; lon <= kLastLon; ++lon)
            perCell(lat, lon, static_cast<std::size_t>(GridCellIndex(lat, lon)));
}

// A place's rows: its figures of the twelve months, then of the year (month 0).
template <typename Place, typename WriteRow>
void ForEachMonthThenYear(const Place& place, WriteRow&& writeRow) {
    // Month is indexed by the month number itself, not from zero. The year comes last although its
    // number is 0, and writeRow recognises it by that number.
    for (int m = 1; m <= 12; ++m) writeRow(m, place.Month[m]);
    writeRow(kYearRow, place.Annual);
}

void AddNormal(CsvLine& line, const Normal& n) {
    line << CsvNumber(n.Years) << CsvNumber(n.Sum) << CsvNumber(n.MeanDaily) << CsvNumber(n.Min) << CsvNumber(n.Max);
}

// Both percentages are derived here from the slope and the mean. Kendall's S compares pairs, so
// with fewer than two values its field is left empty instead of showing a number.
void AddTrend(CsvLine& line, const TrendFigures& f) {
    line << CsvNumber(f.Values) << CsvNumber(f.Mean) << CsvNumber(f.Slope) << CsvNumber(f.SlopeLow)
         << CsvNumber(f.SlopeHigh) << CsvNumber(PercentOfMean(f.Slope, f.Mean)) << CsvNumber(f.TheilSen)
         << CsvNumber(f.TheilSenLow) << CsvNumber(f.TheilSenHigh) << CsvNumber(PercentOfMean(f.TheilSen, f.Mean))
         << (f.Values >= 2 ? CsvNumber(f.Kendall.S) : std::string()) << CsvNumber(f.MannKendallP);
}

// The Benjamini-Hochberg adjusted p of each cell's trend over the grid, for
// each month and the year (index 0).
std::vector<std::vector<std::optional<double>>> FieldAdjusted(std::span<const PlaceTrends> trends) {
    // One slot per month number, with the year at 0. Each slot is adjusted on its own, so the
    // p-values of one month don't influence those of another.
    std::vector<std::vector<std::optional<double>>> adjusted(13);
    for (int m = 0; m <= 12; ++m) {
        std::vector<std::optional<double>> p;
        p.reserve(trends.size());
        // A cell without a p still takes its place in the list, which keeps adjusted[m][at] in
        // step with trends[at].
        for (const PlaceTrends& t : trends) p.push_back(m == 0 ? t.Annual.MannKendallP : t.Month[m].MannKendallP);
        adjusted[static_cast<std::size_t>(m)] = FalseDiscoveryAdjusted(p);
    }
    return adjusted;
}

}  // namespace

void WriteNormalsCsv(std::ostream& out, const Normals& normals, const CsvDialect& dialect) {
    WriteHead(out, dialect, Concat({{"month"}, kNormalFields}));
    CsvLine line(dialect);
    ForEachMonthThenYear(normals, [&](int month, const Normal& n) {
        line << CsvNumber(month);
        AddNormal(line, n);
        line.WriteTo(out);
    });
}

void WriteRegionDailyCsv(std::ostream& out, std::span<const RegionDay> days, const CsvDialect& dialect) {
    WriteHead(out, dialect, {"year", "month", "day", "dose", "coverage"});
    CsvLine line(dialect);
    for (const RegionDay& d : days) {
        line << CsvNumber(d.Year) << CsvNumber(d.Month) << CsvNumber(d.Day) << CsvNumber(d.Dose)
             << CsvNumber(d.Coverage);
        line.WriteTo(out);
    }
}

void WritePlaceTrendsCsv(std::ostream& out, const PlaceTrends& trends, const CsvDialect& dialect) {
    WriteHead(out, dialect, Concat({{"month"}, kTrendFields, {"seasonal_kendall_p"}}));
    CsvLine line(dialect);
    ForEachMonthThenYear(trends, [&](int month, const TrendFigures& f) {
        line << CsvNumber(month);
        AddTrend(line, f);
        // The seasonal p belongs to the place as a whole, so the month rows stream an empty string
        // instead; leaving the field out would make those rows one column short.
        line << (month == kYearRow ? CsvNumber(trends.SeasonalKendallP) : std::string());
        line.WriteTo(out);
    });
}

namespace {

// The grid trends' file: its head, then forEachCell(row) calls row(lat, lon,
// at) for each cell in the file's order, at its index into `trends`.
template <typename ForEachCellOf>
void WriteTrendsOfCells(std::ostream& out, std::span<const PlaceTrends> trends, const CsvDialect& dialect,
                        ForEachCellOf&& forEachCell) {
    WriteHead(out, dialect, Concat({{"lat", "lon", "month"}, kTrendFields, {"seasonal_kendall_p", "mk_q"}}));
    const auto adjusted = FieldAdjusted(trends);
    CsvLine line(dialect);
    // The degrees are `auto` because ForEachCell passes ints and ForEachCellOf passes the grid's
    // own coordinate values.
    forEachCell([&](auto lat, auto lon, std::size_t at) {
        ForEachMonthThenYear(trends[at], [&](int month, const TrendFigures& f) {
            line << CsvNumber(lat) << CsvNumber(lon) << CsvNumber(month);
            AddTrend(line, f);
            line << (month == kYearRow ? CsvNumber(trends[at].SeasonalKendallP) : std::string())
                 << CsvNumber(adjusted[static_cast<std::size_t>(month)][at]);
            line.WriteTo(out);
        });
    });
}

// Every cell of `grid` in the order of its files: latitude, then longitude,
// both ascending; at its index in the grid's order (longitude by longitude).
template <typename PerCell>
void ForEachCellOf(const CfGrid& grid, PerCell&& perCell) {
    // The index steps through latitude fastest: with 50 latitudes, the cell at lat 3, lon 2 lies
    // at 2 * 50 + 3 = 103.
    const std::size_t lats = grid.Latitudes.size();
    for (std::size_t lat = 0; lat < lats; ++lat)
        for (std::size_t lon = 0; lon < grid.Longitudes.size(); ++lon)
            perCell(grid.Latitudes[lat], grid.Longitudes[lon], lon * lats + lat);
}

}  // namespace

void WriteGridTrendsCsv(std::ostream& out, std::span<const PlaceTrends> trends, const CsvDialect& dialect) {
    // A function template can't be passed as an argument by itself, so the lambda wraps
    // ForEachCell for whatever row callback it is handed.
    WriteTrendsOfCells(out, trends, dialect, [](auto&& row) { ForEachCell(row); });
}

void WriteGridTrendsCsv(std::ostream& out, std::span<const PlaceTrends> trends, const CfGrid& grid,
                        const CsvDialect& dialect) {
    WriteTrendsOfCells(out, trends, dialect, [&grid](auto&& row) { ForEachCellOf(grid, row); });
}

namespace {

// A cell's 13 rows of the comparison.
template <typename Degrees>
void AddChangeRows(std::ostream& out, CsvLine& line, Degrees lat, Degrees lon, const CellChange& change) {
    ForEachMonthThenYear(change, [&](int month, const SumChange& c) {
        line << CsvNumber(lat) << CsvNumber(lon) << CsvNumber(month) << CsvNumber(c.YearsA) << CsvNumber(c.A)
             << CsvNumber(c.YearsB) << CsvNumber(c.B) << CsvNumber(c.Difference) << CsvNumber(c.P);
        line.WriteTo(out);
    });
}

}  // namespace

// `out`, `spool` and `grid` are held by reference and must outlive this object; the dialect is
// copied. p_ starts as NaN, the mark for a cell without a p.
GridTrendsCsvBands::GridTrendsCsvBands(std::ostream& out, SpoolFile& spool, const CfGrid& grid,
                                       const CsvDialect& dialect)
    : out_(out),
      spool_(spool),
      grid_(grid),
      dialect_(dialect),
      p_(13 * grid.Cells(), std::numeric_limits<double>::quiet_NaN()) {
    // Must stay the same head as in WriteTrendsOfCells for the two ways of writing to give the
    // same file.
    WriteHead(out_, dialect_, Concat({{"lat", "lon", "month"}, kTrendFields, {"seasonal_kendall_p", "mk_q"}}));
}

void GridTrendsCsvBands::PutRows(std::size_t firstRow, std::size_t rows, std::span<const PlaceTrends> band) {
    const std::size_t lats = grid_.Latitudes.size(), lons = grid_.Longitudes.size();
    // Bands must follow each other without gap or overlap, because the spool is later read back
    // strictly in the order it was written.
    if (firstRow != rowsDone_ || firstRow + rows > lats || band.size() != rows * lons)
        throw std::invalid_argument("GridTrendsCsvBands: trends off the grid");
    CsvLine line(dialect_);
    for (std::size_t row = 0; row < rows; ++row) {
        for (std::size_t lon = 0; lon < lons; ++lon) {
            // The band counts latitudes from its own first row, the grid from 0. With 50 latitudes
            // and a band of 10 rows from row 20, lon 2 and row 3 read band[23] and belong to cell
            // 2 * 50 + 20 + 3 = 123.
            const PlaceTrends& t = band[lon * rows + row];
            const std::size_t cell = lon * lats + firstRow + row;
            ForEachMonthThenYear(t, [&](int month, const TrendFigures& f) {
                line << CsvNumber(grid_.Latitudes[firstRow + row]) << CsvNumber(grid_.Longitudes[lon])
                     << CsvNumber(month);
                AddTrend(line, f);
                // The row ends here without mk_q; Finish adds the separator and the value.
                line << (month == kYearRow ? CsvNumber(t.SeasonalKendallP) : std::string());
                line.WriteTo(spool_.Stream());
                // Keeping a month's cells side by side lets Finish treat each month as one
                // contiguous run.
                p_[static_cast<std::size_t>(month) * grid_.Cells() + cell] =
                    f.MannKendallP.value_or(std::numeric_limits<double>::quiet_NaN());
            });
        }
    }
    rowsDone_ += rows;
}

// Call it once: it replaces the p-values in p_ with the adjusted ones and reads the spool to the
// end of its rows.
void GridTrendsCsvBands::Finish() {
    const std::size_t cells = grid_.Cells();
    if (rowsDone_ != grid_.Latitudes.size()) throw std::invalid_argument("GridTrendsCsvBands: rows missing");
    // Adjusted month by month in the grid's order, as WriteGridTrendsCsv
    // adjusts the grid's trends.
    std::vector<std::optional<double>> p(cells);
    for (std::size_t m = 0; m <= 12; ++m) {
        double* month = p_.data() + m * cells;
        // NaN turns back into an empty optional, so a missing p is not handed to the adjustment as
        // a number.
        for (std::size_t c = 0; c < cells; ++c)
            p[c] = std::isnan(month[c]) ? std::nullopt : std::optional<double>(month[c]);
        const std::vector<std::optional<double>> q = FalseDiscoveryAdjusted(p);
        for (std::size_t c = 0; c < cells; ++c) month[c] = q[c].value_or(std::numeric_limits<double>::quiet_NaN());
    }
    // Only now does the spool go from writing to reading, so no band may be put after this point.
    spool_.Rewind();
    const std::size_t lats = grid_.Latitudes.size(), lons = grid_.Longitudes.size();
    std::string text;
    for (std::size_t lat = 0; lat < lats; ++lat) {
        for (std::size_t lon = 0; lon < lons; ++lon) {
            const std::size_t cell = lon * lats + lat;
            // k runs in the order the rows were spooled, so 13 stands for the year and becomes
            // month 0 for the lookup in p_.
            for (int k = 1; k <= 13; ++k) {
                const int month = k == 13 ? kYearRow : k;
                // One line per row: getline drops the LF, which is written again after the added
                // field.
                if (!std::getline(spool_.Stream(), text))
                    throw UnableToWrite("the rows held back", "they could not be read back");
                const double q = p_[static_cast<std::size_t>(month) * cells + cell];
                out_ << text << dialect_.Separator << CsvNumber(std::isnan(q) ? std::nullopt : std::optional<double>(q))
                     << '\n';
            }
        }
    }
}

void WriteComparisonCsv(std::ostream& out, std::span<const CellChange> changes, const CsvDialect& dialect) {
    WriteComparisonCsvHead(out, dialect);
    CsvLine line(dialect);
    ForEachCell([&](int lat, int lon, std::size_t at) { AddChangeRows(out, line, lat, lon, changes[at]); });
}

void WriteComparisonCsvHead(std::ostream& out, const CsvDialect& dialect) {
    WriteHead(out, dialect,
              {"lat", "lon", "month", "a_years", "a_mean_sum", "b_years", "b_mean_sum", "b_minus_a", "welch_p"});
}

void WriteComparisonCsvRows(std::ostream& out, std::span<const CellChange> band, const CfGrid& grid,
                            std::size_t firstRow, std::size_t rows, const CsvDialect& dialect) {
    // `band` is read without a size check here, so the caller must supply rows * longitudes
    // changes and keep firstRow + rows within the grid's latitudes.
    CsvLine line(dialect);
    for (std::size_t row = 0; row < rows; ++row)
        for (std::size_t lon = 0; lon < grid.Longitudes.size(); ++lon)
            AddChangeRows(out, line, grid.Latitudes[firstRow + row], grid.Longitudes[lon], band[lon * rows + row]);
}

void WriteClimatologyCsv(std::ostream& out, std::span<const Normals> normals, const CsvDialect& dialect) {
    WriteHead(out, dialect, Concat({{"lat", "lon", "month"}, kNormalFields}));
    CsvLine line(dialect);
    ForEachCell([&](int lat, int lon, std::size_t at) {
        ForEachMonthThenYear(normals[at], [&](int month, const Normal& n) {
            line << CsvNumber(lat) << CsvNumber(lon) << CsvNumber(month);
            AddNormal(line, n);
            line.WriteTo(out);
        });
    });
}

void WriteClimatologyCsv(std::ostream& out, std::span<const Normals> normals, const CfGrid& grid,
                         const CsvDialect& dialect) {
    // The whole grid is passed as a single band from row 0, where the band's index lon * rows +
    // row equals the grid's own.
    WriteClimatologyCsvHead(out, dialect);
    WriteClimatologyCsvRows(out, normals, grid, 0, grid.Latitudes.size(), dialect);
}

void WriteClimatologyCsvHead(std::ostream& out, const CsvDialect& dialect) {
    WriteHead(out, dialect, Concat({{"lat", "lon", "month"}, kNormalFields}));
}

void WriteClimatologyCsvRows(std::ostream& out, std::span<const Normals> band, const CfGrid& grid, std::size_t firstRow,
                             std::size_t rows, const CsvDialect& dialect) {
    // The same preconditions on `band` and the row range hold as in WriteComparisonCsvRows;
    // calling it with successive bands continues the table, since no head is written.
    CsvLine line(dialect);
    for (std::size_t row = 0; row < rows; ++row) {
        for (std::size_t lon = 0; lon < grid.Longitudes.size(); ++lon) {
            ForEachMonthThenYear(band[lon * rows + row], [&](int month, const Normal& n) {
                line << CsvNumber(grid.Latitudes[firstRow + row]) << CsvNumber(grid.Longitudes[lon])
                     << CsvNumber(month);
                AddNormal(line, n);
                line.WriteTo(out);
            });
        }
    }
}

}  // namespace cie
