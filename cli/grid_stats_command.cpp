#include "cli/grid_stats_command.h"

#include <filesystem>
#include <ostream>

#include "cli/missing_year_note.h"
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
    SaveTextFile(path, [&](std::ostream& out) { WriteGridStatsCsv(out, stats, separator); });
}

void GridStatsToFile(const std::string& dataDir, const std::string& outPath, int firstYear, int lastYear,
                     std::string_view separator, std::ostream& err) {
    const GridStatsForm form = FormOf(outPath);
    CheckTarget(outPath);
    YearReader reader(dataDir);
    const GridStatistics stats =
        ComputeGridStatistics(reader, firstYear, lastYear, [&](std::int32_t year) { NoteMissingYearFile(dataDir, year, err); });
    if (form == GridStatsForm::Netcdf) SaveGridStatsNetcdf(outPath, stats, dataDir);
    else SaveGridStatsCsv(outPath, stats, separator);
}

}  // namespace cie::cli
