// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/analysis_subcommands.h"

#include <algorithm>
#include <optional>

#include "cli/subcommand_support.h"
#include "viewer/analysis_files.h"
#include "viewer/typed_input.h"

namespace cie::cli {

namespace {

constexpr std::string_view kNoDose = "the year adds no dose";

// The span to write, and `body` run on it as a writing subcommand.
int RunOverSpan(const SubcommandContext& context, std::ostream& out, std::ostream& err, std::ostream* progress,
                const std::function<void(const SubcommandOutput&, YearSpan)>& body) {
    const std::optional<YearSpan> span = SpanToWrite(context, err);
    if (!span) return kSubcommandFailed;
    return RunWritingSubcommand(context, *span, kNoDose, out, err, progress,
                                [&](const SubcommandOutput& o) { body(o, *span); });
}

// The climatology of a data set on a grid of its own, read a slab of days at
// a time.
int RunClimatologyOnGrid(const SubcommandContext& context, std::ostream& out, std::ostream& err,
                         std::ostream* progress) {
    const CfGridSource& source = *context.OtherGrid;
    const FileDescription description = Describe(context);
    return RunOnOtherGrid(context, out, err, progress, [&](const SubcommandOutput& o, YearSpan span) {
        SaveClimatology(o.Target, source, span, context.Rules, context.Separator, description, o.Source.YearStarted);
    });
}

}  // namespace

int RunGridStatsOnGrid(const SubcommandContext& context, std::ostream& out, std::ostream& err, std::ostream* progress) {
    const CfGridSource& source = *context.OtherGrid;
    const FileDescription description = Describe(context);
    return RunOnOtherGrid(context, out, err, progress, [&](const SubcommandOutput& o, YearSpan span) {
        SaveGridStatistics(o.Target, source, span, context.Separator, description, o.Source.YearStarted);
    });
}

namespace {

// The trends of every cell, a cell or a region of a data set on a grid of
// its own, read a slab of days at a time.
int RunTrendOnGrid(const SubcommandContext& context, std::ostream& out, std::ostream& err, std::ostream* progress) {
    const CfGridSource& source = *context.OtherGrid;
    const CfGrid& grid = source.Description().Grid;
    const GridArguments& g = context.Grid;
    const ClimateRules& rules = context.Rules;
    return RunOnOtherGrid(context, out, err, progress, [&](const SubcommandOutput& o, YearSpan span) {
        if (g.Area) {
            TrendScratch scratch;
            const RegionClimate climate = ReadRegionClimate(source, *g.Area, span, rules, o.Source.YearStarted);
            SavePlaceTrends(o.Target, TrendsOfYears(climate.Yearly, scratch, rules.Serial), PlaceText(*g.Area), span,
                            rules, context.Separator);
        } else if (g.OtherCell) {
            SavePlaceTrends(o.Target, ReadGridTrends(source, span, rules, o.Source.YearStarted, g.OtherCell).front(),
                            PlaceText(grid, *g.OtherCell), span, rules, context.Separator);
        } else {
            SaveGridTrends(o.Target, source, span, rules, context.Separator, o.Source.YearStarted);
        }
    });
}

// A region's days of a data set on a grid of its own.
int RunRegionDailyOnGrid(const SubcommandContext& context, std::ostream& out, std::ostream& err,
                         std::ostream* progress) {
    const Region& region = *context.Grid.Area;
    return RunOnOtherGrid(context, out, err, progress, [&](const SubcommandOutput& o, YearSpan span) {
        SaveRegionDays(o.Target,
                       ReadRegionClimate(*context.OtherGrid, region, span, context.Rules, o.Source.YearStarted),
                       PlaceText(region), context.Rules, context.Separator);
    });
}

// A region's normals of a data set on a grid of its own: those of its days.
int RunRegionStatsOnGrid(const SubcommandContext& context, std::ostream& out, std::ostream& err,
                         std::ostream* progress) {
    const Region& region = *context.Grid.Area;
    return RunOnOtherGrid(context, out, err, progress, [&](const SubcommandOutput& o, YearSpan span) {
        const RegionClimate climate =
            ReadRegionClimate(*context.OtherGrid, region, span, context.Rules, o.Source.YearStarted);
        SavePlaceNormals(o.Target, RegionNormals(climate, context.Rules), PlaceText(region), span, context.Rules,
                         context.Separator);
    });
}

}  // namespace

int RunRegionStats(const SubcommandContext& context, std::ostream& out, std::ostream& err, std::ostream* progress) {
    if (context.OtherGrid) return RunRegionStatsOnGrid(context, out, err, progress);
    const Region& region = *context.Grid.Area;
    return RunOverSpan(context, out, err, progress, [&](const SubcommandOutput& o, YearSpan span) {
        const RegionClimate climate = ReadRegionClimate(o.Source, region, span, context.Rules);
        SavePlaceNormals(o.Target, RegionNormals(climate, context.Rules), PlaceText(region), span, context.Rules,
                         context.Separator);
    });
}

int RunRegionDaily(const SubcommandContext& context, std::ostream& out, std::ostream& err, std::ostream* progress) {
    if (context.OtherGrid) return RunRegionDailyOnGrid(context, out, err, progress);
    const Region& region = *context.Grid.Area;
    return RunOverSpan(context, out, err, progress, [&](const SubcommandOutput& o, YearSpan span) {
        SaveRegionDays(o.Target, ReadRegionClimate(o.Source, region, span, context.Rules), PlaceText(region),
                       context.Rules, context.Separator);
    });
}

int RunTrend(const SubcommandContext& context, std::ostream& out, std::ostream& err, std::ostream* progress) {
    if (context.OtherGrid) return RunTrendOnGrid(context, out, err, progress);
    const GridArguments& g = context.Grid;
    const ClimateRules& rules = context.Rules;
    return RunOverSpan(context, out, err, progress, [&](const SubcommandOutput& o, YearSpan span) {
        if (g.Area)
            SavePlaceTrends(o.Target, ReadRegionTrends(o.Source, *g.Area, span, rules), PlaceText(*g.Area), span, rules,
                            context.Separator);
        else if (g.Cell)
            SavePlaceTrends(o.Target, ReadCellTrends(o.Source, *g.Cell, span, rules), PlaceText(*g.Cell), span, rules,
                            context.Separator);
        else
            SaveGridTrends(o.Target, ReadGridTrends(o.Source, span, rules), span, rules, context.Separator);
    });
}

// The comparison of a data set on a grid of its own, read a slab of days at
// a time and written a band of latitudes at a time.
int RunCompareOnGrid(const SubcommandContext& context, std::ostream& out, std::ostream& err, std::ostream* progress) {
    const YearSpan a = context.Grid.Periods.at(0), b = context.Grid.Periods.at(1);
    // A period without any day leaves every difference empty; both are told.
    const bool aHeld = DaysOf(context, a, err), bHeld = DaysOf(context, b, err);
    if (!aHeld || !bHeld) return kSubcommandFailed;
    const YearSpan both{std::min(a.First, b.First), std::max(a.Last, b.Last)};
    const FileDescription description = Describe(context);
    return RunWritingSubcommand(context, both, kNoDose, out, err, progress, [&](const SubcommandOutput& o) {
        SavePeriodComparison(o.Target, *context.OtherGrid, a, b, context.Rules, context.Separator, description,
                             o.Source.YearStarted);
    });
}

int RunCompare(const SubcommandContext& context, std::ostream& out, std::ostream& err, std::ostream* progress) {
    if (context.OtherGrid) return RunCompareOnGrid(context, out, err, progress);
    const YearSpan a = context.Grid.Periods.at(0), b = context.Grid.Periods.at(1);
    // A period without any year file leaves every difference empty.
    const bool aPresent = YearFilesOf(context, a, err).has_value();
    const bool bPresent = YearFilesOf(context, b, err).has_value();
    if (!aPresent || !bPresent) return kSubcommandFailed;
    const YearSpan both{std::min(a.First, b.First), std::max(a.Last, b.Last)};
    const FileDescription description = Describe(context);
    return RunWritingSubcommand(context, both, kNoDose, out, err, progress, [&](const SubcommandOutput& o) {
        SavePeriodComparison(o.Target, ReadPeriodComparison(o.Source, a, b, context.Rules), a, b, context.Rules,
                             context.Separator, description);
    });
}

int RunClimatology(const SubcommandContext& context, std::ostream& out, std::ostream& err, std::ostream* progress) {
    if (context.OtherGrid) return RunClimatologyOnGrid(context, out, err, progress);
    const FileDescription description = Describe(context);
    return RunOverSpan(context, out, err, progress, [&](const SubcommandOutput& o, YearSpan span) {
        SaveClimatology(o.Target, ReadClimatology(o.Source, span, context.Rules), span, context.Rules,
                        context.Separator, description);
    });
}

}  // namespace cie::cli
