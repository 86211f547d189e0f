// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Two periods compared, as a NetCDF file.
#include <string>
#include <vector>

#include "engine/period_difference.h"
#include "export/netcdf/file_description.h"
#include "io/replaced_file.h"

namespace cie {

// The comparison as a CF-1.8 NetCDF-4 file into `file` (opened ByName for
// `path`): monthly_sum_change(month, lat, lon) and annual_sum_change(lat,
// lon), doubles in kJ m-2, _FillValue where either period has no value; the
// periods in the attributes period_a and period_b. Throws PlatformError when
// it cannot be written, leaving nothing at `path`.
void SaveComparisonNetcdf(ReplacedFile& file, const std::string& path, const std::vector<CellChange>& changes, Period a,
                          Period b, const FileDescription& description);

}  // namespace cie
