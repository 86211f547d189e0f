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

enum class GridStatsForm { Csv, Netcdf };

GridStatsForm FormOf(const std::string& outPath) {
    const std::string extension = std::filesystem::path(outPath).extension().string();
    if (extension == ".nc") return GridStatsForm::Netcdf;
    if (extension == ".csv") return GridStatsForm::Csv;
    throw PlatformError("grid-stats writes OUT.nc or OUT.csv, and " + outPath + " is neither");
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

void GridStatsToFile(const std::string& dataDir, const std::string& outPath, int firstYear, int lastYear,
                     std::string_view separator, std::ostream& err) {
    const GridStatsForm form = FormOf(outPath);
    CheckTarget(outPath);
    YearReader reader(dataDir);
    const GridStatistics stats = ComputeGridStatistics(reader, firstYear, lastYear, [&](std::int32_t year) {
        const std::string yearFile = YearFilePath(dataDir, year);
        std::error_code ec;
        if (!std::filesystem::is_regular_file(yearFile, ec)) err << "no year file " << yearFile << ": the year adds no dose\n";
    });
    if (form == GridStatsForm::Netcdf) SaveGridStatsNetcdf(outPath, stats, dataDir);
    else SaveGridStatsCsv(outPath, stats, separator);
}

}  // namespace cie::cli
