// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/grid_subcommands.h"

#include <optional>

#include "cli/grid_stats_command.h"
#include "cli/subcommand_support.h"
#include "export/netcdf/file_description.h"
#include "export/netcdf/netcdf_export.h"

namespace cie::cli {

int RunToNetcdf(const SubcommandContext& context, std::ostream&, std::ostream& err, std::ostream* progress) {
    const std::optional<YearSpan> span = SpanToWrite(context, err);
    if (!span) return kSubcommandFailed;
    const FileDescription description = Describe(context);
    return WithProgress("to-netcdf", *span, err, progress, [&](std::ostream& notices, const YearStarted& yearStarted) {
        ToNetcdf(context.DataDir, context.Grid.Out, span->First, span->Last, description, notices, yearStarted);
    });
}

int RunGridStats(const SubcommandContext& context, std::ostream& out, std::ostream& err, std::ostream* progress) {
    const std::optional<YearSpan> span = SpanToWrite(context, err);
    if (!span) return kSubcommandFailed;
    const FileDescription description = Describe(context);
    return WithProgress("grid-stats", *span, err, progress, [&](std::ostream& notices, const YearStarted& yearStarted) {
        GridStatsToFile(context.DataDir, {context.Grid.Out, &out}, span->First, span->Last, context.Separator,
                        description, notices, yearStarted);
    });
}

}  // namespace cie::cli
