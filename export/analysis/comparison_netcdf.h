// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Two periods compared, as a NetCDF file.
#include <span>

#include "engine/period_difference.h"
#include "engine/year_span.h"
#include "export/netcdf/file_description.h"
#include "io/output_target.h"

namespace cie {

// The comparison as `target`'s CF-1.8 NetCDF-4 file: monthly_sum_change(month,
// lat, lon) and annual_sum_change(lat, lon), doubles in kJ m-2, _FillValue
// where either period has no value; the periods in the attributes period_a
// and period_b. Closes the file; the caller commits the target. Throws
// PlatformError when it cannot be written.
void WriteComparisonNetcdf(OutputTarget& target, std::span<const CellChange> changes, YearSpan a, YearSpan b,
                           const FileDescription& description);

}  // namespace cie
