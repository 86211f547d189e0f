// SPDX-License-Identifier: GPL-3.0-or-later
#include "viewer/analysis_files.h"

#include <vector>

#include "export/analysis/analysis_csv.h"
#include "export/analysis/comparison_netcdf.h"
#include "export/grid_stats_csv.h"
#include "export/netcdf/daily_doses_netcdf.h"
#include "export/netcdf/grid_stats_netcdf.h"

namespace cie {

void SaveGridStatistics(OutputTarget& target, const GridStatistics& stats, std::string_view separator,
                        const FileDescription& description) {
    if (target.Format() == OutputFormat::Netcdf)
        WriteGridStatsNetcdf(target, stats, description);
    else
        WriteGridStatsCsv(target.Stream(), stats, separator);
}

void SavePeriodComparison(OutputTarget& target, std::span<const CellChange> changes, YearSpan a, YearSpan b,
                          const FileDescription& description) {
    if (target.Format() == OutputFormat::Netcdf)
        WriteComparisonNetcdf(target, changes, a, b, description);
    else
        WriteComparisonCsv(target.Stream(), changes);
}

int SaveDailyDoses(OutputTarget& target, const AnalysisSource& source, YearSpan years,
                   const FileDescription& description) {
    int days = 0;
    ReadAhead(source, years,
              [&](const YearGridSource& grids) { days = WriteDailyDosesNetcdf(target, years, grids, description); });
    return days;
}

}  // namespace cie
