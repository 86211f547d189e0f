// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The CSV files of the analyses, in the dialect of csv_dialect.h. Doses and
// sums in kJ/m2, slopes in kJ/m2 per decade and in % of the series' mean
// per decade.
#include <cstddef>
#include <iosfwd>
#include <span>
#include <vector>

#include "engine/normals.h"
#include "engine/period_difference.h"
#include "engine/place_trends.h"
#include "engine/region_climate.h"
#include "export/csv_dialect.h"
#include "io/netcdf/cf_grid_source.h"
#include "io/spool_file.h"

namespace cie {

// "month;years;mean_sum;mean_daily_dose;min_daily_dose;max_daily_dose":
// months 1..12, then 0 for the year; a missing normal has empty figures,
// its years field the complete years there were.
void WriteNormalsCsv(std::ostream& out, const Normals& normals, const CsvDialect& dialect);

// "year;month;day;dose;coverage", one row per day; the dose empty where the
// coverage falls short of the rules' minimum.
void WriteRegionDailyCsv(std::ostream& out, std::span<const RegionDay> days, const CsvDialect& dialect);

// The trend header and rows 1..12 and 0 of one place: "month;years;mean;
// ls_slope;ls_low;ls_high;ls_percent;sen_slope;sen_low;sen_high;
// sen_percent;kendall_s;mk_p;seasonal_kendall_p" (the last only in the
// year's row).
void WritePlaceTrendsCsv(std::ostream& out, const PlaceTrends& trends, const CsvDialect& dialect);

// The same with "lat;lon;" in front and "mk_q" (the Benjamini-Hochberg
// adjusted p over the grid, month by month) behind, for every cell by
// latitude 31..80 and within it longitude -25..35; `trends` by GridCellIndex.
void WriteGridTrendsCsv(std::ostream& out, std::span<const PlaceTrends> trends, const CsvDialect& dialect);
// The same on `grid` (its cells' degrees), `trends` longitude by longitude,
// latitude fastest; the rows latitude, then longitude, both ascending, the
// adjusted p over the data set's grid.
void WriteGridTrendsCsv(std::ostream& out, std::span<const PlaceTrends> trends, const CfGrid& grid,
                        const CsvDialect& dialect);

// WriteGridTrendsCsv's file on `grid` (the same bytes) taken a band of
// latitudes at a time, so that the grid's trends are never held whole: the
// head goes to `out` at once, each band's rows to `spool` without their
// mk_q, and only each cell's Mann-Kendall p (13 doubles) is kept until
// Finish adjusts them over the grid and copies the rows to `out`, each with
// its mk_q. Throws PlatformError when the spool cannot be written or read back.
class GridTrendsCsvBands {
public:
    GridTrendsCsvBands(std::ostream& out, SpoolFile& spool, const CfGrid& grid, const CsvDialect& dialect);
    // The trends of the latitudes [firstRow, firstRow + rows) of every
    // longitude, band[lon * rows + row - firstRow], the bands in order of rows.
    void PutRows(std::size_t firstRow, std::size_t rows, std::span<const PlaceTrends> band);
    // Once every row is put.
    void Finish();

private:
    std::ostream& out_;
    SpoolFile& spool_;
    const CfGrid& grid_;
    CsvDialect dialect_;
    // [month (0 the year)][cell in the grid's order], NaN for no p; mk_q after Finish.
    std::vector<double> p_;
    std::size_t rowsDone_ = 0;
};

// "lat;lon;month;a_years;a_mean_sum;b_years;b_mean_sum;b_minus_a;welch_p" for
// every cell in the same order; `changes` by GridCellIndex.
void WriteComparisonCsv(std::ostream& out, std::span<const CellChange> changes, const CsvDialect& dialect);

// The same a band of latitudes of `grid` at a time: the head, then the rows
// of each band in order (latitude, then longitude, both ascending), `band`
// the changes of latitudes [firstRow, firstRow + rows),
// band[lon * rows + row - firstRow].
void WriteComparisonCsvHead(std::ostream& out, const CsvDialect& dialect);
void WriteComparisonCsvRows(std::ostream& out, std::span<const CellChange> band, const CfGrid& grid,
                            std::size_t firstRow, std::size_t rows, const CsvDialect& dialect);

// "lat;lon;" and the normals' fields for every cell; `normals` by GridCellIndex.
void WriteClimatologyCsv(std::ostream& out, std::span<const Normals> normals, const CsvDialect& dialect);
// The same on `grid` (its cells' degrees), `normals` longitude by longitude,
// latitude fastest; the rows latitude, then longitude, both ascending.
void WriteClimatologyCsv(std::ostream& out, std::span<const Normals> normals, const CfGrid& grid,
                         const CsvDialect& dialect);
// The same a band of latitudes at a time: the head, then the rows of each
// band in order, `band` the normals of latitudes [firstRow, firstRow + rows),
// band[lon * rows + row - firstRow].
void WriteClimatologyCsvHead(std::ostream& out, const CsvDialect& dialect);
void WriteClimatologyCsvRows(std::ostream& out, std::span<const Normals> band, const CfGrid& grid, std::size_t firstRow,
                             std::size_t rows, const CsvDialect& dialect);

}  // namespace cie
