// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/grid_subcommands.h"

#include <optional>

#include "cli/analysis_subcommands.h"
#include "cli/subcommand_support.h"
#include "viewer/analysis_files.h"

namespace cie::cli {

// Runs the two whole-grid outputs, daily doses and grid statistics. Each first asks whether the
// data set has a grid of its own and, if so, hands over to the code for such grids. Otherwise it
// settles the span, gives up with a failure status if there is none, builds the file description
// and passes a saving callback to the shared runner.
int RunToNetcdf(const SubcommandContext& context, std::ostream& out, std::ostream& err, std::ostream* progress) {
    if (context.OtherGrid) {
        // A copy on the data set's own grid and calendar, a slab of days at a time.
        const FileDescription description = Describe(context);
        // The span arrives as the callback's argument here, so SpanToWrite is not called on this
        // path.
        return RunOnOtherGrid(context, out, err, progress, [&](const SubcommandOutput& o, YearSpan span) {
            SaveDailyDoses(o.Target, *context.OtherGrid, span, description, o.Source.YearStarted);
        });
    }
    const std::optional<YearSpan> span = SpanToWrite(context, err);
    if (!span) return kSubcommandFailed;
    const FileDescription description = Describe(context);
    return RunWritingSubcommand(
        context, *span, "written as fill values", out, err, progress,
        [&](const SubcommandOutput& o) { SaveDailyDoses(o.Target, o.Source, *span, description); });
}

int RunGridStats(const SubcommandContext& context, std::ostream& out, std::ostream& err, std::ostream* progress) {
    if (context.OtherGrid) return RunGridStatsOnGrid(context, out, err, progress);
    const std::optional<YearSpan> span = SpanToWrite(context, err);
    if (!span) return kSubcommandFailed;
    const FileDescription description = Describe(context);
    return RunWritingSubcommand(
        context, *span, "the year adds no dose", out, err, progress, [&](const SubcommandOutput& o) {
            // The statistics are an argument, so they are complete before SaveGridStatistics
            // starts; a failed reading never reaches the saving.
            SaveGridStatistics(o.Target, ReadGridStatistics(o.Source, *span), context.Separator, description);
        });
}

}  // namespace cie::cli
