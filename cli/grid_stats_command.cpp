// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/grid_stats_command.h"

#include <filesystem>
#include <ostream>

#include "cli/missing_year_note.h"
#include "engine/folder_runs.h"
#include "export/grid_stats_csv.h"
#include "export/netcdf/grid_stats_export.h"
#include "io/replaced_file.h"
#include "io/replaced_file_stream.h"
#include "text/platform_error.h"

namespace cie::cli {

namespace {

// Computes grid statistics for a span of years and writes them as CSV or NetCDF, the form being
// settled by the target's name. The form is chosen first, a file target is opened next, then the
// years are read and the result saved, so a bad target costs no reading. Both CSV file paths share
// one helper that writes and then commits.
enum class GridStatsForm { Csv, Netcdf, StandardOutput };

GridStatsForm FormOf(const std::string& outPath) {
    if (outPath == "-") return GridStatsForm::StandardOutput;
    // The comparison is case-sensitive, so "x.NC" is refused here. A bare ".nc" is refused too,
    // since a name that only starts with a dot has no extension.
    const std::string extension = std::filesystem::path(outPath).extension().string();
    if (extension == ".nc") return GridStatsForm::Netcdf;
    if (extension == ".csv") return GridStatsForm::Csv;
    throw PlatformError("grid-stats writes OUT.nc, OUT.csv or - (CSV on standard output), and " + outPath +
                        " is none of them");
}

// Writes into a file opened before the statistics were computed, and commits it.
void SaveGridStatsCsv(ReplacedFileStream& file, const GridStatistics& stats, std::string_view separator) {
    WriteGridStatsCsv(file.Stream(), stats, separator);
    // Reached only when the writing did not throw; without it the target keeps its old content.
    file.Commit();
}

}  // namespace

void SaveGridStatsCsv(const std::string& path, const GridStatistics& stats, std::string_view separator) {
    ReplacedFileStream file;
    file.Open(path);
    SaveGridStatsCsv(file, stats, separator);
}

void GridStatsToFile(const std::string& dataDir, const GridStatsTarget& target, int firstYear, int lastYear,
                     std::string_view separator, const FileDescription& description, std::ostream& err,
                     const YearStarted& yearStarted) {
    const GridStatsForm form = FormOf(target.Path);
    // Opened before any year is read, so that a target that cannot be
    // written fails at once.
    ReplacedFile netcdf;
    // At most one of the two is opened; for standard output both stay unopened.
    ReplacedFileStream csv;
    if (form == GridStatsForm::Netcdf) netcdf.Open(target.Path, ReplaceMode::ByName);
    if (form == GridStatsForm::Csv) csv.Open(target.Path);
    const GridStatistics stats =
        ReadGridStatistics(dataDir, {firstYear, lastYear}, NotingMissingYearFiles(dataDir, err, yearStarted));
    switch (form) {
        case GridStatsForm::Netcdf: SaveGridStatsNetcdf(netcdf, target.Path, stats, description); break;
        case GridStatsForm::Csv: SaveGridStatsCsv(csv, stats, separator); break;
        case GridStatsForm::StandardOutput:
            WriteGridStatsCsv(*target.StandardOutput, stats, separator);
            // Flushed before the stream is tested, because a failed write of buffered text may
            // show only then.
            target.StandardOutput->flush();
            if (!*target.StandardOutput) throw PlatformError("Unable to write to standard output");
            break;
    }
}

}  // namespace cie::cli
