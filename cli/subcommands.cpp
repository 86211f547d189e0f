// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/subcommands.h"

#include "cli/analysis_subcommands.h"
#include "cli/grid_subcommands.h"

namespace cie::cli {

namespace {

constexpr Subcommand kSubcommands[] = {
    {"to-netcdf", "to-netcdf OUT.nc [--years Y1-Y2] [--title T] [--institution I]",
     "daily doses of the span over the whole grid as a CF-1.8 NetCDF file", false, &RunToNetcdf, PlaceOptions::None, false,
     OutputNaming::Netcdf},
    {"grid-stats", "grid-stats OUT.nc|OUT.csv|- [--years Y1-Y2] [--title T] [--institution I]",
     "the table's monthly figures for every cell at once: a CF-1.8 climatology, or CSV with --sep (- for standard "
     "output)",
     true, &RunGridStats, PlaceOptions::None, false, OutputNaming::SuffixOrStandard},
    {"region-stats", "--region S..N,W..E region-stats show|OUT.csv|- [--years Y1-Y2]",
     "the table's monthly figures of a region's daily dose, the cos(latitude)-weighted mean of its cells", true,
     &RunRegionStats, PlaceOptions::Region},
    {"region-daily", "--region S..N,W..E region-daily show|OUT.csv|- [--years Y1-Y2]",
     "a region's daily dose on every day of the span", true, &RunRegionDaily, PlaceOptions::Region},
    {"trend", "[--lat N --lon E | --region S..N,W..E] trend show|OUT.csv|- [--years Y1-Y2]",
     "per month and for the year: least-squares slope of the sum per decade with its 95 % interval, Theil-Sen "
     "slope, Mann-Kendall p; of a cell, a region, or every cell",
     true, &RunTrend, PlaceOptions::CellOrRegion},
    {"compare", "compare A1-A2 B1-B2 OUT.csv|OUT.nc",
     "period B minus period A of the average monthly and annual sums at every cell", false, &RunCompare,
     PlaceOptions::None, true, OutputNaming::NetcdfOrCsv},
};

}  // namespace

std::span<const Subcommand> Subcommands() { return kSubcommands; }

}  // namespace cie::cli
