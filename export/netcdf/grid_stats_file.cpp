/*
 * Computes the statistics of a span of years for the whole grid and writes them as NetCDF, as CSV
 * or to standard output, whichever the target's path asks for. The path is judged first, so that a
 * bad name or folder ends the command before the statistics are computed. Year files that are
 * missing are noted on `err` and do not stop the run.
 */
#include <filesystem>
#include <ostream>

#include "engine/year_file.h"
#include "export/netcdf/data_folder_scope.h"
#include "export/netcdf/grid_stats_export.h"
#include "export/netcdf/replaced_file.h"
#include "text/platform_error.h"

namespace cie {

namespace {

enum class GridStatsForm { Csv, Netcdf, StandardOutput };

// The comparison is case-sensitive, so "a.b.nc" is NetCDF but "a.NC" is refused. A bare ".nc" is
// refused too, as std::filesystem gives it no extension.
GridStatsForm FormOf(const std::string& outPath) {
    if (outPath == "-") return GridStatsForm::StandardOutput;
    const std::string extension = std::filesystem::path(outPath).extension().string();
    if (extension == ".nc") return GridStatsForm::Netcdf;
    if (extension == ".csv") return GridStatsForm::Csv;
    throw PlatformError("grid-stats writes OUT.nc, OUT.csv or - (CSV on standard output), and " + outPath +
                        " is none of them");
}

}  // namespace

void GridStatsToFile(const std::string& dataDir, const GridStatsTarget& target, int firstYear, int lastYear,
                     std::string_view separator, const FileDescription& description, std::ostream& err,
                     const YearStarted& yearStarted) {
    const GridStatsForm form = FormOf(target.Path);
    if (form != GridStatsForm::StandardOutput) CheckTarget(target.Path);
    const DataFolderScope folder(dataDir);
    const GridStatistics stats = ComputeGridStatistics(firstYear, lastYear, [&](std::int32_t year) {
        const std::string yearFile = YearFilePath(dataDir, year);
        std::error_code ec;
        if (!std::filesystem::is_regular_file(yearFile, ec)) err << "cie: no year file " << yearFile << ": the year adds no dose\n";
        if (yearStarted) yearStarted(year);
    });
    switch (form) {
    case GridStatsForm::Netcdf: SaveGridStatsNetcdf(target.Path, stats, description); break;
    case GridStatsForm::Csv: SaveGridStatsCsv(target.Path, stats, separator); break;
    case GridStatsForm::StandardOutput:
        WriteGridStatsCsv(*target.StandardOutput, stats, separator);
        target.StandardOutput->flush();
        // A buffered stream may show a failed write only when flushed, so the state is tested
        // after the flush.
        if (!*target.StandardOutput) throw PlatformError("Unable to write to standard output");
        break;
    }
}

}  // namespace cie
