// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Results of the whole-grid commands into their files: the writer of the
// target's format (CSV or NetCDF). Each writes and leaves the commit to the
// caller, which commits once the whole file is there.
#include <span>
#include <string_view>

#include "engine/grid_climatology.h"
#include "engine/period_difference.h"
#include "engine/year_span.h"
#include "export/netcdf/file_description.h"
#include "io/output_target.h"
#include "viewer/analysis_commands.h"

namespace cie {

// CSV with `separator`, or the NetCDF climatology described by `description`.
void SaveGridStatistics(OutputTarget& target, const GridStatistics& stats, std::string_view separator,
                        const FileDescription& description);

// CSV, or NetCDF described by `description`.
void SavePeriodComparison(OutputTarget& target, std::span<const CellChange> changes, YearSpan a, YearSpan b,
                          const FileDescription& description);

// The daily doses of `years` into the target's NetCDF file, read ahead from
// the source's year files as they are written. Returns the days written.
int SaveDailyDoses(OutputTarget& target, const AnalysisSource& source, YearSpan years,
                   const FileDescription& description);

}  // namespace cie
