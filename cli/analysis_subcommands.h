// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The analysis subcommands: a region's statistics and daily doses, trends of
// a cell, a region or every cell, and two periods compared.
#include "cli/subcommands.h"

namespace cie::cli {

int RunRegionStats(const SubcommandContext& context, std::ostream& out, std::ostream& err, std::ostream* progress);
int RunRegionDaily(const SubcommandContext& context, std::ostream& out, std::ostream& err, std::ostream* progress);
int RunTrend(const SubcommandContext& context, std::ostream& out, std::ostream& err, std::ostream* progress);
int RunCompare(const SubcommandContext& context, std::ostream& out, std::ostream& err, std::ostream* progress);
int RunClimatology(const SubcommandContext& context, std::ostream& out, std::ostream& err, std::ostream* progress);
// grid-stats on a data set of a grid of its own, the span as the analyses' there.
int RunGridStatsOnGrid(const SubcommandContext& context, std::ostream& out, std::ostream& err, std::ostream* progress);

}  // namespace cie::cli
