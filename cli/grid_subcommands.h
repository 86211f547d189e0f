#pragma once
// The whole-grid subcommands: the daily doses as NetCDF and every cell's
// monthly statistics as NetCDF or CSV.
#include "cli/subcommands.h"

namespace cie::cli {

int RunToNetcdf(const SubcommandContext& context, const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int RunGridStats(const SubcommandContext& context, const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace cie::cli
