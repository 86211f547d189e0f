// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/analysis_subcommands.h"

#include <algorithm>
#include <optional>

#include "cli/subcommand_support.h"
#include "viewer/analysis_files.h"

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

}  // namespace

int RunRegionStats(const SubcommandContext& context, std::ostream& out, std::ostream& err, std::ostream* progress) {
    const Region& region = *context.Grid.Area;
    return RunOverSpan(context, out, err, progress, [&](const SubcommandOutput& o, YearSpan span) {
        const RegionClimate climate = ReadRegionClimate(o.Source, region, span, context.Rules);
        SavePlaceNormals(o.Target, RegionNormals(climate, context.Rules), PlaceText(region), span, context.Rules,
                         context.Separator);
    });
}

int RunRegionDaily(const SubcommandContext& context, std::ostream& out, std::ostream& err, std::ostream* progress) {
    const Region& region = *context.Grid.Area;
    return RunOverSpan(context, out, err, progress, [&](const SubcommandOutput& o, YearSpan span) {
        SaveRegionDays(o.Target, ReadRegionClimate(o.Source, region, span, context.Rules), PlaceText(region),
                       context.Rules, context.Separator);
    });
}

int RunTrend(const SubcommandContext& context, std::ostream& out, std::ostream& err, std::ostream* progress) {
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

int RunCompare(const SubcommandContext& context, std::ostream& out, std::ostream& err, std::ostream* progress) {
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
    const FileDescription description = Describe(context);
    return RunOverSpan(context, out, err, progress, [&](const SubcommandOutput& o, YearSpan span) {
        SaveClimatology(o.Target, ReadClimatology(o.Source, span, context.Rules), span, context.Rules,
                        context.Separator, description);
    });
}

}  // namespace cie::cli
