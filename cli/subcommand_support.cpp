// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/subcommand_support.h"

#include <algorithm>
#include <ctime>
#include <exception>
#include <string>

#include "cli/progress_line.h"
#include "engine/dose_source.h"
#include "engine/netcdf_years.h"
#include "viewer/file_history.h"
#include "viewer/typed_input.h"

namespace cie::cli {

// Does the work that subcommands have in common around their own computation. The span is settled
// first and refused with a message when the data hold nothing of it; RunWritingSubcommand then
// opens the output, runs the body with progress and notices, and commits. RunOnOtherGrid takes the
// same path for a data set on its own grid, after checking its days instead of year files.
// Failures are told on `err` and end in status 1.
FileDescription Describe(const SubcommandContext& context) {
    return {HistoryLine(std::time(nullptr), context.CommandLine), context.Grid.Title, context.Grid.Institution};
}

std::optional<YearSpan> YearFilesOf(const SubcommandContext& context, YearSpan span, std::ostream& err) {
    const std::optional<YearSpan> present = YearsWithin(context.Data, span);
    if (!present) {
        if (context.Data.Netcdf)
            err << "cie: no day of " << YearSpanText(span) << " in " << context.Data.Netcdf->Name() << ".\n";
        else
            err << "cie: no year file in " << context.Data.DataDir << " for " << YearSpanText(span) << ".\n";
    }
    return present;
}

std::optional<YearSpan> SpanToWrite(const SubcommandContext& context, std::ostream& err) {
    const YearSpan asked = context.Grid.Years.value_or(SourceYears(context.Data));
    const std::optional<YearSpan> present = YearFilesOf(context, asked, err);
    if (!present) return std::nullopt;
    // An explicit span is kept whole, a default one is trimmed. With files for 1960..1990, --years
    // 1958-1965 still starts at 1958, while no --years gives 1960..1990.
    return context.Grid.Years ? asked : *present;
}

int RunWritingSubcommand(const SubcommandContext& context, YearSpan span, std::string_view missingYearEffect,
                         std::ostream& out, std::ostream& err, std::ostream* progress,
                         const std::function<void(const SubcommandOutput&)>& body) {
    ProgressLine line(progress);
    // Notices go through the progress line's wrapper, so a message about a missing year does not
    // land in the middle of a drawn line.
    NoticeStream notices(err, line);
    const std::string name(context.Command->Name);
    // The span must not be empty, as this is the divisor of the percentage. For 1961..1970 it is
    // 10: year 1961 draws 0 and 1970 draws 90, the share of years before the current one.
    const int years = span.Last - span.First + 1;
    const AnalysisSource source{
        context.Data,
        [&](std::int32_t year) { line.Draw(name + " " + std::to_string(year), (year - span.First) * 100 / years); },
        [&](const std::string& yearFile) {
            notices << "cie: no year file " << yearFile << ": " << missingYearEffect << "\n";
        }};
    try {
        const std::string& outName = context.Grid.Out;
        // Built inside the try block and ahead of the body, so an output that cannot be opened
        // fails before time is spent on reading.
        OutputTarget target(outName, context.Grid.Format, &out);
        body({target, source});
        // Reached only when the body returned normally; an exception from it skips the commit.
        target.Commit();
        line.End();
        return kSubcommandDone;
    } catch (const std::exception& e) {
        line.End();
        err << "cie: " << e.what() << ".\n";
        return kSubcommandFailed;
    }
}

bool DaysOf(const SubcommandContext& context, YearSpan span, std::ostream& err) {
    // Needs context.OtherGrid to be set, as it is dereferenced without a test.
    const CfSourceDescription& d = context.OtherGrid->Description();
    // One day in the span is enough; gaps in the rest are not looked at.
    const bool anyDay =
        std::any_of(d.Days.begin(), d.Days.end(), [&](const CfDate& day) { return Covers(span, day.Year); });
    if (!anyDay)
        err << "cie: no day of " << (d.Days.empty() ? std::string("any year") : YearSpanText(span)) << " in "
            << DataSetName(d) << ".\n";
    return anyDay;
}

int RunOnOtherGrid(const SubcommandContext& context, std::ostream& out, std::ostream& err, std::ostream* progress,
                   const std::function<void(const SubcommandOutput&, YearSpan)>& body) {
    const CfSourceDescription& d = context.OtherGrid->Description();
    // A data set without days gets the empty span 1..0, whose length is 0. DaysOf turns that case
    // away before RunWritingSubcommand could divide by the length.
    const YearSpan held = YearsOfDays(d.Days).value_or(YearSpan{1, 0});
    const YearSpan span = context.Grid.Years.value_or(held);
    if (!DaysOf(context, span, err)) return kSubcommandFailed;
    // No year file is missing from a data set: the effect of one is never told.
    return RunWritingSubcommand(context, span, "the year adds no dose", out, err, progress,
                                [&](const SubcommandOutput& o) { body(o, span); });
}

}  // namespace cie::cli
