// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Two periods compared, as a NetCDF file.
#include <string>
#include <vector>

#include "engine/analysis_runs.h"
#include "engine/period_difference.h"

namespace cie {

// The comparison as a CF-1.8 NetCDF-4 file: monthly_sum_change(month, lat,
// lon) and annual_sum_change(lat, lon), doubles in kJ m-2, _FillValue where
// either period has no value. Throws PlatformError when it cannot be written,
// leaving nothing at `path`.
void SaveComparisonNetcdf(const std::string& path, const std::vector<CellChange>& changes, YearSpan a, YearSpan b,
                          const std::string& dataDir);

}  // namespace cie
