#include "cli/grid_subcommands.h"

#include <ctime>
#include <exception>
#include <filesystem>
#include <optional>

#include "cli/progress_line.h"
#include "cli/provenance.h"
#include "engine/year_file.h"
#include "export/netcdf/file_description.h"
#include "cli/grid_stats_command.h"
#include "export/netcdf/netcdf_export.h"
#include "engine/year_grid.h"

namespace cie::cli {

namespace {

constexpr int kDone = 0, kFailed = 1;

bool HasYearFile(const std::string& dataDir, int year) {
    std::error_code ec;
    return std::filesystem::is_regular_file(YearFilePath(dataDir, year), ec);
}

// The span to write: the one asked for, or without --years the first to the
// last year file present. Empty, with the error said on `err`, when no year
// of that span has a file: a batch run would otherwise write nothing but fill.
std::optional<YearSpan> SpanToWrite(const SubcommandContext& context, std::ostream& err) {
    const YearSpan all{kFirstDataYear, kLastDataYear};
    const YearSpan asked = context.grid.Years.value_or(all);
    std::optional<YearSpan> present;
    for (int year = asked.First; year <= asked.Last; ++year) {
        if (!HasYearFile(context.dataDir, year)) continue;
        if (!present) present = YearSpan{year, year};
        present->Last = year;
    }
    if (!present) {
        err << "cie: no year file in " << context.dataDir << " for " << SpanText(asked) << ".\n";
        return std::nullopt;
    }
    return context.grid.Years ? asked : *present;
}

FileDescription Describe(const SubcommandContext& context) {
    return {HistoryLine(std::time(nullptr), context.commandLine), context.grid.Title, context.grid.Institution};
}

// Runs `body` with a progress line over the span and a notice stream that
// keeps notices off that line; an error ends the command with status 1.
template <typename Body>
int WithProgress(std::string_view name, YearSpan span, std::ostream& err, std::ostream* progress, Body&& body) {
    ProgressLine line(progress);
    NoticeStream notices(err, line);
    const int years = span.Last - span.First + 1;
    const YearStarted yearStarted = [&](std::int32_t year) {
        line.Draw(std::string(name) + " " + std::to_string(year), (year - span.First) * 100 / years);
    };
    try {
        body(notices, yearStarted);
        line.End();
        return kDone;
    } catch (const std::exception& e) {
        line.End();
        err << "cie: " << e.what() << ".\n";
        return kFailed;
    }
}

}  // namespace

int RunToNetcdf(const SubcommandContext& context, std::ostream&, std::ostream& err, std::ostream* progress) {
    const std::optional<YearSpan> span = SpanToWrite(context, err);
    if (!span) return kFailed;
    const FileDescription description = Describe(context);
    return WithProgress("to-netcdf", *span, err, progress, [&](std::ostream& notices, const YearStarted& yearStarted) {
        ToNetcdf(context.dataDir, context.grid.Out, span->First, span->Last, description, notices, yearStarted);
    });
}

int RunGridStats(const SubcommandContext& context, std::ostream& out, std::ostream& err, std::ostream* progress) {
    const std::optional<YearSpan> span = SpanToWrite(context, err);
    if (!span) return kFailed;
    const FileDescription description = Describe(context);
    return WithProgress("grid-stats", *span, err, progress, [&](std::ostream& notices, const YearStarted& yearStarted) {
        GridStatsToFile(context.dataDir, {context.grid.Out, &out}, span->First, span->Last, context.separator, description,
                        notices, yearStarted);
    });
}

}  // namespace cie::cli
