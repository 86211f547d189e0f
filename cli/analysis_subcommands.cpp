// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/analysis_subcommands.h"

#include <algorithm>
#include <optional>

#include "cli/subcommand_support.h"
#include "export/analysis/analysis_csv.h"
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
    return RunOverSpan(context, out, err, progress, [&](const SubcommandOutput& o, YearSpan span) {
        WriteRegionStatsCsv(o.Target.Stream(), ReadRegionStatistics(o.Source, *context.Grid.Area, span).Statistics);
    });
}

int RunRegionDaily(const SubcommandContext& context, std::ostream& out, std::ostream& err, std::ostream* progress) {
    return RunOverSpan(context, out, err, progress, [&](const SubcommandOutput& o, YearSpan span) {
        WriteRegionDailyCsv(o.Target.Stream(), ReadRegionStatistics(o.Source, *context.Grid.Area, span).Days);
    });
}

int RunTrend(const SubcommandContext& context, std::ostream& out, std::ostream& err, std::ostream* progress) {
    const GridArguments& g = context.Grid;
    return RunOverSpan(context, out, err, progress, [&](const SubcommandOutput& o, YearSpan span) {
        if (g.Area)
            WritePlaceTrendsCsv(o.Target.Stream(), ReadRegionTrends(o.Source, *g.Area, span));
        else if (g.Cell)
            WritePlaceTrendsCsv(o.Target.Stream(), ReadCellTrends(o.Source, *g.Cell, span));
        else
            WriteGridTrendsCsv(o.Target.Stream(), ReadGridTrends(o.Source, span));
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
        SavePeriodComparison(o.Target, ReadPeriodComparison(o.Source, a, b), a, b, description);
    });
}

}  // namespace cie::cli
