// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/analysis_subcommands.h"

#include <exception>
#include <filesystem>
#include <functional>
#include <ostream>

#include "cli/analysis_arguments.h"
#include "cli/analysis_commands.h"
#include "export/analysis/analysis_csv.h"
#include "export/analysis/comparison_netcdf.h"
#include "export/netcdf/replaced_file.h"

namespace cie::cli {

namespace {

constexpr int kDone = 0, kFailed = 1, kUsage = 2;

int Usage(std::string_view name, const std::string& message, std::ostream& err) {
    err << "cie " << name << ": " << message << "\nTry 'cie " << name << " --help' for more information.\n";
    return kUsage;
}

// Runs the command; a platform error is printed as the window shows it.
int Guarded(const std::function<void()>& body, std::ostream& err) {
    try {
        body();
        return kDone;
    } catch (const std::exception& e) {
        err << e.what() << ".\n";
        return kFailed;
    }
}

// "show" writes to standard output, any other word names the file, which is
// checked before any year is read and replaced only when complete.
int WriteResult(const std::string& target, std::ostream& out, std::ostream& err,
                const std::function<std::function<void(std::ostream&)>()>& compute) {
    return Guarded(
        [&] {
            if (target != "show") CheckTarget(target);
            const std::function<void(std::ostream&)> write = compute();
            if (target != "show") {
                SaveTextFile(target, write);
                return;
            }
            write(out);
            out.flush();
            if (!out) throw PlatformError("Unable to write to standard output");
        },
        err);
}

void WarnIfNoDataFolder(const std::string& dataDir, std::ostream& err) {
    std::error_code ignored;
    if (!std::filesystem::is_directory(dataDir, ignored))
        err << "cie: warning: no data folder " << dataDir << "; every year reads as empty (see --data)\n";
}

// The one positional word of region-stats, region-daily and trend.
std::optional<std::string> OneTarget(std::string_view name, const AnalysisArguments& a, std::ostream& err) {
    if (a.words.size() == 1) return a.words.front();
    if (a.words.empty()) Usage(name, "name the output file, or 'show' for standard output", err);
    else Usage(name, "unexpected argument '" + a.words[1] + "'", err);
    return std::nullopt;
}

int RunRegionCommand(std::string_view name, const SubcommandContext& context, const std::vector<std::string>& args,
                     std::ostream& out, std::ostream& err, bool daily) {
    const ParsedAnalysis parsed = ParseAnalysisArguments(args, {"--region", "--years"});
    if (parsed.error) return Usage(name, *parsed.error, err);
    const AnalysisArguments& a = parsed.arguments;
    const std::optional<std::string> target = OneTarget(name, a, err);
    if (!target) return kUsage;
    if (!a.region) return Usage(name, "give the region with --region S..N,W..E", err);
    WarnIfNoDataFolder(context.dataDir, err);
    return WriteResult(*target, out, err, [&]() -> std::function<void(std::ostream&)> {
        auto run = std::make_shared<RegionRun>(ComputeRegion(context.dataDir, *a.region, a.years, err));
        if (daily) return [run](std::ostream& o) { WriteRegionDailyCsv(o, run->Days); };
        return [run](std::ostream& o) { WriteRegionStatsCsv(o, run->Statistics); };
    });
}

}  // namespace

int RunRegionStats(const SubcommandContext& context, const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    return RunRegionCommand("region-stats", context, args, out, err, false);
}

int RunRegionDaily(const SubcommandContext& context, const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    return RunRegionCommand("region-daily", context, args, out, err, true);
}

int RunTrend(const SubcommandContext& context, const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    constexpr std::string_view name = "trend";
    const ParsedAnalysis parsed = ParseAnalysisArguments(args, {"--region", "--lat", "--lon", "--years"});
    if (parsed.error) return Usage(name, *parsed.error, err);
    const AnalysisArguments& a = parsed.arguments;
    const std::optional<std::string> target = OneTarget(name, a, err);
    if (!target) return kUsage;
    if (a.lat.has_value() != a.lon.has_value()) return Usage(name, "give both --lat and --lon for a cell", err);
    if (a.region && a.lat) return Usage(name, "give a cell (--lat, --lon) or a region (--region), not both", err);
    WarnIfNoDataFolder(context.dataDir, err);
    return WriteResult(*target, out, err, [&]() -> std::function<void(std::ostream&)> {
        if (a.region) {
            const RegionRun run = ComputeRegion(context.dataDir, *a.region, a.years, err);
            return [trends = TrendsOfSums(run.Sums)](std::ostream& o) { WritePlaceTrendsCsv(o, trends); };
        }
        if (a.lat) {
            const std::vector<YearSums> sums = ComputeCellSums(context.dataDir, *a.lat, *a.lon, a.years, err);
            return [trends = TrendsOfSums(sums)](std::ostream& o) { WritePlaceTrendsCsv(o, trends); };
        }
        auto trends = std::make_shared<std::vector<PlaceTrends>>(ComputeGridTrends(context.dataDir, a.years, err));
        return [trends](std::ostream& o) { WriteGridTrendsCsv(o, *trends); };
    });
}

int RunCompare(const SubcommandContext& context, const std::vector<std::string>& args, std::ostream&, std::ostream& err) {
    constexpr std::string_view name = "compare";
    const ParsedAnalysis parsed = ParseAnalysisArguments(args, {});
    if (parsed.error) return Usage(name, *parsed.error, err);
    const std::vector<std::string>& words = parsed.arguments.words;
    if (words.size() != 3) return Usage(name, "takes A1-A2 B1-B2 OUT.csv|OUT.nc", err);
    const std::optional<YearSpan> a = ParseYearSpan(words[0]), b = ParseYearSpan(words[1]);
    for (const auto& [span, text] : {std::pair{a, words[0]}, std::pair{b, words[1]}}) {
        if (!span) return Usage(name, "a period is Y1-Y2, such as 1958-1967, not '" + text + "'", err);
        if (span->First > span->Last) return Usage(name, "the period " + text + " ends before it starts", err);
    }
    const std::string& target = words[2];
    const bool netcdf = std::filesystem::path(target).extension() == ".nc";
    WarnIfNoDataFolder(context.dataDir, err);
    return Guarded(
        [&] {
            CheckTarget(target);
            const std::vector<CellChange> changes = ComputeComparison(context.dataDir, *a, *b, err);
            if (netcdf) SaveComparisonNetcdf(target, changes, *a, *b, context.dataDir);
            else SaveTextFile(target, [&](std::ostream& o) { WriteComparisonCsv(o, changes); });
        },
        err);
}

}  // namespace cie::cli
