// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The whole-grid subcommands: the daily doses as NetCDF and every cell's
// monthly statistics as NetCDF or CSV.
#include "cli/subcommands.h"

namespace cie::cli {

int RunToNetcdf(const SubcommandContext& context, std::ostream& out, std::ostream& err, std::ostream* progress);
int RunGridStats(const SubcommandContext& context, std::ostream& out, std::ostream& err, std::ostream* progress);

}  // namespace cie::cli
