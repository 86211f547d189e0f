// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/analysis_subcommands.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>

#include "cli/analysis_commands.h"
#include "cli/subcommand_support.h"
#include "export/analysis/analysis_csv.h"
#include "export/analysis/comparison_netcdf.h"
#include "io/replaced_file.h"
#include "io/replaced_file_stream.h"
#include "text/platform_error.h"

namespace cie::cli {

namespace {

using CsvWriter = std::function<void(std::ostream&)>;

// Standard output for "-", else the file, opened before any year is read so
// that a target that cannot be written fails at once, and replaced only
// when complete. `compute` reads the years and returns the writer.
int WriteCsv(std::string_view name, const SubcommandContext& context, std::ostream& out, std::ostream& err,
             std::ostream* progress,
             const std::function<CsvWriter(YearSpan span, std::ostream& notices, const YearStarted&)>& compute) {
    const std::optional<YearSpan> span = SpanToWrite(context, err);
    if (!span) return kSubcommandFailed;
    const std::string& target = context.Grid.Out;
    return WithProgress(name, *span, err, progress, [&](std::ostream& notices, const YearStarted& yearStarted) {
        if (target == kStandardOutputName) {
            compute(*span, notices, yearStarted)(out);
            out.flush();
            if (!out) throw PlatformError("Unable to write to standard output");
            return;
        }
        ReplacedFileStream file;
        file.Open(target);
        compute(*span, notices, yearStarted)(file.Stream());
        file.Commit();
    });
}

// The region's run over the span, written by `write`.
int WriteRegionCsv(std::string_view name, const SubcommandContext& context, std::ostream& out, std::ostream& err,
                   std::ostream* progress, void (*write)(std::ostream&, const RegionRun&)) {
    return WriteCsv(
        name, context, out, err, progress, [&](YearSpan span, std::ostream& notices, const YearStarted& started) {
            auto run =
                std::make_shared<RegionRun>(ComputeRegion(context.DataDir, *context.Grid.Area, span, notices, started));
            return CsvWriter([run, write](std::ostream& o) { write(o, *run); });
        });
}

}  // namespace

int RunRegionStats(const SubcommandContext& context, std::ostream& out, std::ostream& err, std::ostream* progress) {
    return WriteRegionCsv("region-stats", context, out, err, progress,
                          [](std::ostream& o, const RegionRun& run) { WriteRegionStatsCsv(o, run.Statistics); });
}

int RunRegionDaily(const SubcommandContext& context, std::ostream& out, std::ostream& err, std::ostream* progress) {
    return WriteRegionCsv("region-daily", context, out, err, progress,
                          [](std::ostream& o, const RegionRun& run) { WriteRegionDailyCsv(o, run.Days); });
}

int RunTrend(const SubcommandContext& context, std::ostream& out, std::ostream& err, std::ostream* progress) {
    return WriteCsv(
        "trend", context, out, err, progress, [&](YearSpan span, std::ostream& notices, const YearStarted& started) {
            const GridArguments& g = context.Grid;
            if (g.Area || g.Lat) {
                // One place: the region's mean sums or the cell's own.
                const PlaceTrends trends =
                    TrendsOfSums(g.Area ? ComputeRegion(context.DataDir, *g.Area, span, notices, started).Sums
                                        : ComputeCellSums(context.DataDir, *g.Lat, *g.Lon, span, notices, started));
                return CsvWriter([trends](std::ostream& o) { WritePlaceTrendsCsv(o, trends); });
            }
            auto trends =
                std::make_shared<std::vector<PlaceTrends>>(ComputeGridTrends(context.DataDir, span, notices, started));
            return CsvWriter([trends](std::ostream& o) { WriteGridTrendsCsv(o, *trends); });
        });
}

int RunCompare(const SubcommandContext& context, std::ostream&, std::ostream& err, std::ostream* progress) {
    const YearSpan a = context.Grid.Periods.at(0), b = context.Grid.Periods.at(1);
    const std::string& target = context.Grid.Out;
    const bool netcdf = std::filesystem::path(target).extension() == ".nc";
    const FileDescription description = Describe(context);
    const YearSpan both{std::min(a.First, b.First), std::max(a.Last, b.Last)};
    return WithProgress("compare", both, err, progress, [&](std::ostream& notices, const YearStarted& yearStarted) {
        ReplacedFile ncFile;
        ReplacedFileStream csvFile;
        if (netcdf)
            ncFile.Open(target, ReplaceMode::ByName);
        else
            csvFile.Open(target);
        const std::vector<CellChange> changes = ComputeComparison(context.DataDir, a, b, notices, yearStarted);
        if (netcdf) {
            SaveComparisonNetcdf(ncFile, target, changes, Period{a.First, a.Last}, Period{b.First, b.Last},
                                 description);
            return;
        }
        WriteComparisonCsv(csvFile.Stream(), changes);
        csvFile.Commit();
    });
}

}  // namespace cie::cli
