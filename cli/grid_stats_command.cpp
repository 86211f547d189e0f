#include "cli/grid_stats_command.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <ostream>

#include "engine/year_file.h"
#include "engine/year_reader.h"
#include "export/grid_stats_csv.h"
#include "export/netcdf/grid_stats_export.h"
#include "export/netcdf/replaced_file.h"
#include "text/platform_error.h"

namespace cie::cli {

namespace {

enum class GridStatsForm { Csv, Netcdf, StandardOutput };

GridStatsForm FormOf(const std::string& outPath) {
    if (outPath == "-") return GridStatsForm::StandardOutput;
    const std::string extension = std::filesystem::path(outPath).extension().string();
    if (extension == ".nc") return GridStatsForm::Netcdf;
    if (extension == ".csv") return GridStatsForm::Csv;
    throw PlatformError("grid-stats writes OUT.nc, OUT.csv or - (CSV on standard output), and " + outPath +
                        " is none of them");
}

}  // namespace

void SaveGridStatsCsv(const std::string& path, const GridStatistics& stats, std::string_view separator) {
    ReplacedFile file(path);
    {
        errno = 0;
        std::ofstream out(file.TempPath(), std::ios::binary | std::ios::trunc);
        if (!out) throw UnableToWrite(path, errno != 0 ? std::strerror(errno) : "the file cannot be created");
        WriteGridStatsCsv(out, stats, separator);
        out.close();
        if (!out) throw UnableToWrite(path, errno != 0 ? std::strerror(errno) : "the data could not be written");
    }
    file.Commit();
}

void GridStatsToFile(const std::string& dataDir, const GridStatsTarget& target, int firstYear, int lastYear,
                     std::string_view separator, const FileDescription& description, std::ostream& err,
                     const YearStarted& yearStarted) {
    const GridStatsForm form = FormOf(target.Path);
    if (form != GridStatsForm::StandardOutput) CheckTarget(target.Path);
    YearReader reader(dataDir);
    const GridStatistics stats = ComputeGridStatistics(reader, firstYear, lastYear, [&](std::int32_t year) {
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
        if (!*target.StandardOutput) throw PlatformError("Unable to write to standard output");
        break;
    }
}

}  // namespace cie::cli
