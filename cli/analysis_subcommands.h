// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The analysis subcommands: a region's statistics and daily doses, trends of
// a cell, a region or every cell, and two periods compared.
#include "cli/subcommands.h"

namespace cie::cli {

int RunRegionStats(const SubcommandContext& context, const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int RunRegionDaily(const SubcommandContext& context, const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int RunTrend(const SubcommandContext& context, const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int RunCompare(const SubcommandContext& context, const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace cie::cli
