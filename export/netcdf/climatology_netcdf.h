// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The normals of every cell as a CF-1.8 climatology (CF 7.4).
#include <span>
#include <string>

#include "engine/normals.h"
#include "engine/year_span.h"
#include "export/netcdf/file_description.h"
#include "io/output_target.h"

namespace cie {

// Dimensions time (12 climatological months with climatology_bounds over
// the span), lat and lon: mean_monthly_sum and mean_daily_dose (doubles),
// min_daily_dose and max_daily_dose (floats), all kJ m-2 with _FillValue for
// a missing normal, and years (int), the complete years each used; the
// annual figures on the scalar time annual_time: mean_annual_sum,
// annual_mean_daily_dose, annual_min_daily_dose, annual_max_daily_dose,
// annual_years. `rules` goes into the comment. `normals` by GridCellIndex.
// Closes the file; the caller commits the target. Throws PlatformError when
// it cannot be written.
void WriteClimatologyNetcdf(OutputTarget& target, std::span<const Normals> normals, YearSpan years,
                            const std::string& rules, const FileDescription& description);
// The same on `grid`, `normals` in its cells' order (longitude by
// longitude, latitude fastest, both ascending), `source` the source attribute.
void WriteClimatologyNetcdf(OutputTarget& target, std::span<const Normals> normals, const CfGrid& grid, YearSpan years,
                            const std::string& rules, const FileDescription& description, const std::string& source);

}  // namespace cie
