// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The history line of a NetCDF file, as both fronts write it: when it was
// written, by what, and by which version.
#include <ctime>
#include <string>
#include <string_view>

namespace cie {

// "2026-12-31T08:41:44Z cie --data data grid-stats out.nc (cie 1.0)": the
// UTC time `when` in ISO 8601, what wrote the file (the command line of
// `cie`, or the window's command) and the version. No locale enters it.
std::string HistoryLine(std::time_t when, std::string_view writer);

}  // namespace cie
