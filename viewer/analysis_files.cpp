// SPDX-License-Identifier: GPL-3.0-or-later
#include "viewer/analysis_files.h"

#include "engine/parts.h"
#include "engine/streamed_climate.h"
#include "engine/streamed_comparison.h"
#include "engine/streamed_statistics.h"
#include "engine/streamed_trends.h"
#include "export/analysis/analysis_csv.h"
#include "export/analysis/comparison_netcdf.h"
#include "export/csv_dialect.h"
#include "export/grid_stats_csv.h"
#include "export/netcdf/climatology_netcdf.h"
#include "export/netcdf/daily_doses_netcdf.h"
#include "export/netcdf/grid_stats_netcdf.h"
#include "io/spool_file.h"
#include "viewer/typed_input.h"

namespace cie {

namespace {

std::string Over(YearSpan years) { return " over " + YearSpanText(years); }

// The braces fill the dialect by position: separator first, then the comment.
CsvDialect Dialect(const std::string& separator, std::string comment) { return {separator, std::move(comment)}; }

// Puts the rules at the end of the comment, so a saved table states how its figures were worked
// out.
std::string WithRules(std::string what, const ClimateRules& rules) { return what + "; rules: " + RulesText(rules); }

// Left open at the end on purpose: the callers go on with " of every cell" or with the seasonal
// test and the place. It describes the methods and units in words, so it has to be changed
// together with the calculations.
constexpr const char* kTrendColumns =
    "trends per decade of the monthly sums (months 1-12) and the annual sum (month 0), kJ/m2: least squares "
    "with its 95 % interval from the residuals, Sen's slope with its 95 % interval (Gilbert 1987), each also in "
    "% of the mean; Mann-Kendall S and two-sided p (exact for n <= 10 without ties, else normal with continuity "
    "correction; sums rounded to 0.0001 before ranking)";

// Used for the comparison held in memory and for the streamed one, so both files carry the same
// comment. The text names the difference as B - A, so the spans must come in the order in which
// the changes were computed.
CsvDialect ComparisonDialect(YearSpan a, YearSpan b, const ClimateRules& rules, const std::string& separator) {
    return Dialect(separator, WithRules("B - A of the normal monthly sums (months 1-12) and annual sum (month 0) at "
                                        "every cell, A " +
                                            YearSpanText(a) + ", B " + YearSpanText(b) +
                                            " (kJ/m2); welch_p: Welch's t-test of the two periods' sums",
                                        rules));
}

// Takes no rules, unlike the comments of the analyses, because these figures follow the table's
// rules; the text therefore points to the climatology for means over complete years.
std::string GridStatsComment(YearSpan years) {
    return "the statistics table's figures at every cell" + Over(years) +
           " (kJ/m2), by the table's rules: month 0 is the whole span; for means over complete years use cie "
           "climatology";
}

// Shared by the three ways of saving grid trends. The `mk_q` part belongs to the grid alone, as
// the adjustment is made over all its cells; the file of a single place uses a different ending.
std::string GridTrendsComment(YearSpan years, const ClimateRules& rules) {
    return WithRules(std::string(kTrendColumns) + " of every cell" + Over(years) +
                         "; mk_q: the Benjamini-Hochberg adjusted p over the grid "
                         "for each month (significant where mk_q <= 0.1, Wilks 2016)",
                     rules);
}

}  // namespace

// The format decides which arguments count: `description` goes into the NetCDF file, `separator`
// into the CSV. The span in the CSV comment comes from the statistics themselves, so it matches
// the figures.
void SaveGridStatistics(OutputTarget& target, const GridStatistics& stats, const std::string& separator,
                        const FileDescription& description) {
    if (target.Format() == OutputFormat::Netcdf) {
        WriteGridStatsNetcdf(target, stats, description);
        return;
    }
    WriteGridStatsCsv(target.Stream(), stats,
                      Dialect(separator, GridStatsComment(YearSpan{stats.FirstYear, stats.LastYear})));
}

// Saves the statistics band by band instead of taking them complete: each band of rows is worked
// out, handed to the writer and let go, with `bandBytes` governing the size of a band.
void SaveGridStatistics(OutputTarget& target, const CfGridSource& source, YearSpan years, const std::string& separator,
                        const FileDescription& description, const std::function<void(std::int32_t year)>& yearStarted,
                        std::size_t bandBytes) {
    const CfSourceDescription& data = source.Description();
    const DaySlabs series = SlabsOf(source);
    // The reads stay on the calling thread (netcdf-c); a band's days are
    // added on threads.
    const bool netcdf = target.Format() == OutputFormat::Netcdf;
    // The NetCDF writer's own bytes per cell are counted into the band's budget; the CSV path
    // counts none. The same value must go to the streaming and to StatisticsRowsPerBand, or the
    // writer would be set up for bands of another size than it gets.
    const std::size_t staging = netcdf ? GridStatsNetcdfRows::kBytesPerCell : 0;
    // One definition of the run for both formats, which differ just in what they do with a band.
    // It captures by reference and is used within this function.
    const auto bands = [&](const StatisticsBand& band) {
        StreamedStatisticsBands(series, years, kSlabDays, DefaultThreads(), yearStarted, bandBytes, band, staging);
    };
    if (netcdf) {
        // The file is set up before the first band is computed, with the row count per band
        // planned from the same series, slab length, budget and staging as the run itself.
        GridStatsNetcdfRows file(target, data.Grid, years, description, GridSourceText(data, years),
                                 StatisticsRowsPerBand(series, kSlabDays, bandBytes, staging));
        bands([&](std::size_t firstRow, std::size_t rows, std::span<const StatisticsRecord> band) {
            file.PutRows(firstRow, rows, band);
        });
        // Reached after the last band; an exception during the run skips it.
        file.Close();
        return;
    }
    const CsvDialect dialect = Dialect(separator, GridStatsComment(years));
    // The head goes out once, before the first band, and the rows follow in the order in which the
    // bands arrive. The same dialect serves both, so head and rows share the separator.
    WriteGridStatsCsvHead(target.Stream(), dialect);
    bands([&](std::size_t firstRow, std::size_t rows, std::span<const StatisticsRecord> band) {
        WriteGridStatsCsvRows(target.Stream(), band, data.Grid, firstRow, rows, dialect);
    });
}

// South and north come first, then west and east: the bounds 40, 50, -5 and 10 read "region
// 40..50,-5..10".
std::string PlaceText(const Region& region) {
    return "region " + std::to_string(region.South) + ".." + std::to_string(region.North) + "," +
           std::to_string(region.West) + ".." + std::to_string(region.East);
}

// The letters are fixed and the sign carries the side, so 5 degrees west reads "-5 E".
std::string PlaceText(GridCell cell) {
    return "cell " + std::to_string(cell.Lat) + " N " + std::to_string(cell.Lon) + " E";
}

// Gives the cell's coordinates from the grid's axes, not its indices. An index beyond an axis
// throws std::out_of_range from `at`.
std::string PlaceText(const CfGrid& grid, GridIndex cell) {
    return "cell " + CsvNumber(grid.Latitudes.at(cell.Lat)) + " N " + CsvNumber(grid.Longitudes.at(cell.Lon)) + " E";
}

// `place` and `years` go into the comment as given, with no check against `normals`; the caller
// must pass the ones the normals were made from.
void SavePlaceNormals(OutputTarget& target, const Normals& normals, const std::string& place, YearSpan years,
                      const ClimateRules& rules, const std::string& separator) {
    WriteNormalsCsv(target.Stream(), normals,
                    Dialect(separator, WithRules("normals of " + place + Over(years) +
                                                     " (kJ/m2; month 0 the year): means over the complete years",
                                                 rules)));
}

// The span in the comment is the climate's own, so no years are passed.
void SaveRegionDays(OutputTarget& target, const RegionClimate& climate, const std::string& place,
                    const ClimateRules& rules, const std::string& separator) {
    WriteRegionDailyCsv(
        target.Stream(), climate.Days,
        Dialect(separator, WithRules("daily area-weighted (cos latitude) mean dose of " + place + Over(climate.Years) +
                                         " (kJ/m2) and the share of its area with a value",
                                     rules)));
}

// The seasonal Kendall test is named here and not in the shared text, because the grid's comment
// does without it.
void SavePlaceTrends(OutputTarget& target, const PlaceTrends& trends, const std::string& place, YearSpan years,
                     const ClimateRules& rules, const std::string& separator) {
    WritePlaceTrendsCsv(target.Stream(), trends,
                        Dialect(separator, WithRules(std::string(kTrendColumns) +
                                                         "; seasonal Kendall p (Hirsch, "
                                                         "Slack and Smith 1982) of " +
                                                         place + Over(years),
                                                     rules)));
}

// For cells in the order of GridCellIndex; the overload with a CfGrid is for the cells of a data
// set with axes of its own.
void SaveGridTrends(OutputTarget& target, std::span<const PlaceTrends> trends, YearSpan years,
                    const ClimateRules& rules, const std::string& separator) {
    WriteGridTrendsCsv(target.Stream(), trends, Dialect(separator, GridTrendsComment(years, rules)));
}

// `grid` must be the one the trends were computed on, with the cells in the source's order, since
// the trends are passed without coordinates.
void SaveGridTrends(OutputTarget& target, std::span<const PlaceTrends> trends, const CfGrid& grid, YearSpan years,
                    const ClimateRules& rules, const std::string& separator) {
    WriteGridTrendsCsv(target.Stream(), trends, grid, Dialect(separator, GridTrendsComment(years, rules)));
}

void SaveGridTrends(OutputTarget& target, const CfGridSource& source, YearSpan years, const ClimateRules& rules,
                    const std::string& separator, const std::function<void(std::int32_t year)>& yearStarted,
                    std::size_t bandBytes) {
    // The adjusted p in `mk_q` depends on the p-values of the whole grid, so no band can settle it
    // alone; the spool file gives the writer a place for what has to wait. Its folder is derived
    // from the target's name. It is declared before `file`, so it is destroyed after the writer
    // that uses it.
    SpoolFile spool(SpoolFolderFor(target.Name()));
    GridTrendsCsvBands file(target.Stream(), spool, source.Description().Grid,
                            Dialect(separator, GridTrendsComment(years, rules)));
    // The reads stay on the calling thread (netcdf-c); a band's figures are
    // worked out on threads.
    StreamedTrendBands(SlabsOf(source), years, rules, kSlabDays, DefaultThreads(), yearStarted, bandBytes,
                       [&](std::size_t firstRow, std::size_t rows, std::span<const PlaceTrends> band) {
                           file.PutRows(firstRow, rows, band);
                       });
    // Must follow the last band, when the p-values of every cell are known.
    file.Finish();
}

void SavePeriodComparison(OutputTarget& target, std::span<const CellChange> changes, YearSpan a, YearSpan b,
                          const ClimateRules& rules, const std::string& separator, const FileDescription& description) {
    // Both formats state the rules: NetCDF receives them as a text of their own, the CSV inside
    // its comment.
    if (target.Format() == OutputFormat::Netcdf) {
        WriteComparisonNetcdf(target, changes, a, b, RulesText(rules), description);
        return;
    }
    WriteComparisonCsv(target.Stream(), changes, ComparisonDialect(a, b, rules, separator));
}

// The streamed counterpart of the overload above: the changes are computed and written a band of
// rows at a time, so the complete grid of changes is not collected here first.
void SavePeriodComparison(OutputTarget& target, const CfGridSource& source, YearSpan a, YearSpan b,
                          const ClimateRules& rules, const std::string& separator, const FileDescription& description,
                          const std::function<void(std::int32_t year)>& yearStarted, std::size_t bandBytes) {
    const CfSourceDescription& data = source.Description();
    const DaySlabs series = SlabsOf(source);
    // The reads stay on the calling thread (netcdf-c); the figures of a band
    // are worked out on threads.
    const auto changeBands = [&](const ChangeBand& band) {
        // Both periods are handed over together, since a cell's change needs its figures from A
        // and from B before its band can be written.
        StreamedComparisonBands(series, a, b, rules, kSlabDays, DefaultThreads(), yearStarted, bandBytes, band);
    };
    if (target.Format() == OutputFormat::Netcdf) {
        // The source text takes a single span, so it gets the one that encloses both periods:
        // 1981..1990 and 2011..2020 give 1981..2020, the years between included. The periods
        // themselves are passed to the writer separately.
        const YearSpan both{std::min(a.First, b.First), std::max(a.Last, b.Last)};
        // The planned rows per band come from the same spans, rules, slab length and budget as the
        // run in `changeBands`; a change to one has to be made in the other.
        ComparisonNetcdfRows file(target, data.Grid, a, b, RulesText(rules), description, GridSourceText(data, both),
                                  ComparisonRowsPerBand(series, a, b, rules, kSlabDays, bandBytes));
        changeBands([&](std::size_t firstRow, std::size_t rows, std::span<const CellChange> band) {
            file.PutRows(firstRow, rows, band);
        });
        // Ends the NetCDF file once all bands are in; the return keeps the CSV part below from
        // running on the same target.
        file.Close();
        return;
    }
    const CsvDialect dialect = ComparisonDialect(a, b, rules, separator);
    // Written before the run starts, so the head stands above the first band's rows.
    WriteComparisonCsvHead(target.Stream(), dialect);
    changeBands([&](std::size_t firstRow, std::size_t rows, std::span<const CellChange> band) {
        WriteComparisonCsvRows(target.Stream(), band, data.Grid, firstRow, rows, dialect);
    });
}

// `normals` holds one entry per cell in the order of GridCellIndex; `years` and `rules` describe
// them in the file and do not change the figures.
void SaveClimatology(OutputTarget& target, std::span<const Normals> normals, YearSpan years, const ClimateRules& rules,
                     const std::string& separator, const FileDescription& description) {
    if (target.Format() == OutputFormat::Netcdf) {
        WriteClimatologyNetcdf(target, normals, years, RulesText(rules), description);
        return;
    }
    WriteClimatologyCsv(target.Stream(), normals,
                        Dialect(separator, WithRules("normals of every cell" + Over(years) +
                                                         " (kJ/m2; month 0 the year): means over the complete years",
                                                     rules)));
}

// Works out the normals and writes them in one go, band by band, in either format.
void SaveClimatology(OutputTarget& target, const CfGridSource& source, YearSpan years, const ClimateRules& rules,
                     const std::string& separator, const FileDescription& description,
                     const std::function<void(std::int32_t year)>& yearStarted, std::size_t bandBytes) {
    const CfSourceDescription& data = source.Description();
    const DaySlabs series = SlabsOf(source);
    // The reads stay on the calling thread (netcdf-c); the figures of a band
    // are worked out on threads.
    const auto normalBands = [&](const NormalBand& band) {
        StreamedNormalBands(series, years, rules, kSlabDays, DefaultThreads(), yearStarted, bandBytes, band);
    };
    if (target.Format() == OutputFormat::Netcdf) {
        // PlanBands gives the number of rows per band the writer is prepared for, from the same
        // series, years, rules and budget as the run, with the bytes one cell's normals take.
        ClimatologyNetcdfRows file(target, data.Grid, years, RulesText(rules), description, GridSourceText(data, years),
                                   PlanBands(series, years, rules, kSlabDays, bandBytes, kNormalBytesPerCell).Rows,
                                   /*compressed=*/false);
        normalBands([&](std::size_t firstRow, std::size_t rows, std::span<const Normals> band) {
            file.PutRows(firstRow, rows, band);
        });
        file.Close();
        return;
    }
    // The wording is the same as in the overload for finished normals, but written out a second
    // time; a change to one comment has to be made in both, or the same analysis would be
    // described in two ways.
    const CsvDialect dialect = Dialect(
        separator,
        WithRules("normals of every cell" + Over(years) + " (kJ/m2; month 0 the year): means over the complete years",
                  rules));
    WriteClimatologyCsvHead(target.Stream(), dialect);
    normalBands([&](std::size_t firstRow, std::size_t rows, std::span<const Normals> band) {
        WriteClimatologyCsvRows(target.Stream(), band, data.Grid, firstRow, rows, dialect);
    });
}

// The description of the input that the NetCDF files of this source carry. It is built from the
// source's own description, so it follows the variable, axes and calendar of the data set; an
// empty calendar name is given as "standard".
std::string GridSourceText(const CfSourceDescription& data, YearSpan years) {
    // Shows the first and last value in stored order, so an axis running from north to south reads
    // "80..31". The check for an empty axis is needed because `front` and `back` of an empty
    // vector are undefined.
    const auto range = [](const std::vector<double>& v) {
        return v.empty() ? std::string("none") : CsvNumber(v.front()) + ".." + CsvNumber(v.back());
    };
    return "Daily erythemally weighted (CIE) UV doses of the variable " + data.Variable +
           " of a CF NetCDF data set on a regular grid of " + std::to_string(data.Grid.Latitudes.size()) +
           " latitudes " + range(data.Grid.Latitudes) + " N and " + std::to_string(data.Grid.Longitudes.size()) +
           " longitudes " + range(data.Grid.Longitudes) + " E, " +
           (data.CalendarName.empty() ? std::string("standard") : data.CalendarName) + " calendar, for " +
           YearSpanText(years);
}

// Writes NetCDF whatever the target's format says. The writer runs inside the callback and takes
// the years as they are read, so a year is announced while the file is being written; the count it
// returns is passed on.
int SaveDailyDoses(OutputTarget& target, const AnalysisSource& source, YearSpan years,
                   const FileDescription& description) {
    int days = 0;
    ReadAhead(source, years,
              [&](const YearGridSource& grids) { days = WriteDailyDosesNetcdf(target, years, grids, description); });
    return days;
}

std::size_t SaveDailyDoses(OutputTarget& target, const CfGridSource& source, YearSpan years,
                           const FileDescription& description,
                           const std::function<void(std::int32_t year)>& yearStarted) {
    const CfSourceDescription& data = source.Description();
    // No ReadAhead here: the writer is given the slabs and fetches the days itself, and
    // `yearStarted` goes straight to it. The result is the writer's own count.
    return WriteGridDosesNetcdf(target, SlabsOf(source), data.Grid, years, description, GridSourceText(data, years),
                                yearStarted);
}

}  // namespace cie
