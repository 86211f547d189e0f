// SPDX-License-Identifier: GPL-3.0-or-later
#include "viewer/analysis_commands.h"

#include <optional>
#include <utility>

#include "engine/grid_analyses.h"
#include "engine/grid_climate.h"
#include "engine/parts.h"
#include "engine/streamed_climate.h"
#include "engine/streamed_comparison.h"
#include "engine/streamed_region.h"
#include "engine/streamed_trends.h"
#include "engine/year_file.h"
#include "engine/year_prefetch.h"

namespace cie {

// `run` is called exactly once, on the calling thread, whichever way the years are read. The
// reader or prefetch behind the grids is local to this call, so `run` must be done with them
// before it returns and must not keep them.
void ReadAhead(const AnalysisSource& source, YearSpan years, const std::function<void(const YearGridSource&)>& run) {
    const YearStarted told = [&source](std::int32_t year) {
        if (source.YearFileMissing && !HasYear(source.Data, year))
            source.YearFileMissing(YearLocation(source.Data, year));
        if (source.YearStarted) source.YearStarted(year);
    };
    // The choice is made by the source alone; `told` is the same on both paths, so the callbacks
    // fire alike with or without reading ahead.
    if (source.Data.Netcdf) {
        // netcdf-c is one library for the whole process and not thread-safe:
        // a NetCDF source is read on the calling thread, which may also be
        // writing a NetCDF file.
        YearReader reader(source.Data);
        run(ReaderYears(reader, told));
        return;
    }
    YearPrefetch prefetch(source.Data, years.First, years.Last, DefaultReadsAhead());
    run(prefetch.Source(told));
}

GridStatistics ReadGridStatistics(const AnalysisSource& source, YearSpan years) {
    GridStatistics stats;
    // ReadAhead returns nothing, so the result is carried out through the captured variable. The
    // other commands over year files do the same.
    ReadAhead(source, years, [&](const YearGridSource& grids) { stats = GridStatisticsOf(years, grids); });
    return stats;
}

RegionClimate ReadRegionClimate(const AnalysisSource& source, const Region& region, YearSpan years,
                                const ClimateRules& rules) {
    RegionClimate climate;
    ReadAhead(source, years,
              [&](const YearGridSource& grids) { climate = RegionClimateOf(region, years, grids, rules); });
    return climate;
}

// Reads nothing: the yearly sums are already in `climate`. The number of years is taken from the
// climate's own span, so the two cannot disagree.
Normals RegionNormals(const RegionClimate& climate, const ClimateRules& rules) {
    return NormalsOf(climate.Yearly, YearsInSpan(climate.Years.First, climate.Years.Last), rules);
}

// A cell is handled as a region whose bounds coincide, so 45 N 7 E becomes 45..45, 7..7 and goes
// through the same steps as any region.
PlaceTrends ReadCellTrends(const AnalysisSource& source, GridCell cell, YearSpan years, const ClimateRules& rules) {
    return ReadRegionTrends(source, Region{cell.Lat, cell.Lat, cell.Lon, cell.Lon}, years, rules);
}

PlaceTrends ReadRegionTrends(const AnalysisSource& source, const Region& region, YearSpan years,
                             const ClimateRules& rules) {
    TrendScratch scratch;
    // Just the yearly part of the region's climate goes into the fit; the daily series is dropped
    // with the temporary.
    return TrendsOfYears(ReadRegionClimate(source, region, years, rules).Yearly, scratch, rules.Serial);
}

namespace {

// The shared first step of the grid trends, the period comparison and the climatology. The
// optional lets the climate be built inside the callback without an empty one beforehand.
GridClimate ReadGridClimate(const AnalysisSource& source, YearSpan years, const ClimateRules& rules) {
    std::optional<GridClimate> climate;
    ReadAhead(source, years, [&](const YearGridSource& grids) {
        climate.emplace(GridClimateOf(years, grids, rules, DefaultThreads()));
    });
    // Dereferencing is valid because ReadAhead has called the callback by the time it returns
    // normally; an exception leaves before this line. The explicit move is needed as `*climate` is
    // an lvalue and would not be moved from by itself.
    return std::move(*climate);
}

}  // namespace

std::vector<PlaceTrends> ReadGridTrends(const AnalysisSource& source, YearSpan years, const ClimateRules& rules) {
    return GridTrends(ReadGridClimate(source, years, rules), DefaultFitThreads());
}

// Two separate passes, so a year that lies in both spans is read, and reported, twice. Both
// climates are held in memory until the comparison is done.
std::vector<CellChange> ReadPeriodComparison(const AnalysisSource& source, YearSpan a, YearSpan b,
                                             const ClimateRules& rules) {
    // Named variables fix the order of reading. As two arguments of ComparePeriods the calls could
    // be evaluated in either order, and the years of B might be announced first.
    const GridClimate first = ReadGridClimate(source, a, rules);
    const GridClimate second = ReadGridClimate(source, b, rules);
    return ComparePeriods(first, second);
}

PolarNightDays ReadPolarNight(const AnalysisSource& source, YearSpan years, const ClimateRules& rules) {
    PolarNightDays night;
    ReadAhead(source, years, [&](const YearGridSource& grids) { night = PolarNightOf(years, grids, rules); });
    return night;
}

std::vector<Normals> ReadClimatology(const AnalysisSource& source, YearSpan years, const ClimateRules& rules) {
    return GridNormals(ReadGridClimate(source, years, rules), DefaultThreads());
}

std::vector<PlaceTrends> ReadGridTrends(const CfGridSource& source, YearSpan years, const ClimateRules& rules,
                                        const std::function<void(std::int32_t year)>& yearStarted,
                                        std::optional<GridIndex> only) {
    // The position counts along the latitudes first: on a grid with 50 latitudes, Lon 2 and Lat 3
    // give 2 * 50 + 3 = 103. The index is not checked against the grid here. Without `only` the
    // empty optional is passed on and every cell is fitted.
    const std::optional<std::size_t> cell =
        only ? std::optional(only->Lon * source.Description().Grid.Latitudes.size() + only->Lat) : std::nullopt;
    return StreamedTrends(SlabsOf(source), years, rules, kSlabDays, DefaultThreads(), yearStarted, cell);
}

std::vector<CellChange> ReadPeriodComparison(const CfGridSource& source, YearSpan a, YearSpan b,
                                             const ClimateRules& rules,
                                             const std::function<void(std::int32_t year)>& yearStarted) {
    return StreamedComparison(SlabsOf(source), a, b, rules, kSlabDays, DefaultThreads(), yearStarted);
}

RegionClimate ReadRegionClimate(const CfGridSource& source, const Region& region, YearSpan years,
                                const ClimateRules& rules, const std::function<void(std::int32_t year)>& yearStarted) {
    // The region is turned into cells of this source's grid first, so the streaming works on cells
    // and needs no bounds.
    return StreamedRegionClimate(SlabsOf(source), CellsOf(source.Description().Grid, region), years, rules, kSlabDays,
                                 yearStarted);
}

}  // namespace cie
