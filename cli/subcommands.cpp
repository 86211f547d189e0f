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
     "the normals of a region's daily dose (the cos(latitude)-weighted mean of its cells): mean monthly and annual "
     "sums, mean, minimum and maximum daily dose over the complete years, by the rules of the analyses", true,
     &RunRegionStats, PlaceOptions::Region},
    {"region-daily", "--region S..N,W..E region-daily show|OUT.csv|- [--years Y1-Y2]",
     "a region's daily dose on every day of the span, with the share of its area that has a value", true, &RunRegionDaily, PlaceOptions::Region},
    {"trend", "[--lat N --lon E | --region S..N,W..E] trend show|OUT.csv|- [--years Y1-Y2]",
     "per month and for the year: least-squares and Sen's slopes of the sum per decade with their 95 % intervals, "
     "Mann-Kendall p, seasonal Kendall p; of a cell, a region, or every cell (with the false discovery rate over "
     "the grid)",
     true, &RunTrend, PlaceOptions::CellOrRegion},
    {"compare", "compare A1-A2 B1-B2 OUT.csv|OUT.nc",
     "period B minus period A of the normal monthly and annual sums at every cell, with Welch's t-test", false,
     &RunCompare, PlaceOptions::None, true, OutputNaming::NetcdfOrCsv},
    {"climatology", "climatology OUT.nc|OUT.csv|- [--years Y1-Y2] [--title T] [--institution I]",
     "the normals of every cell: mean monthly and annual sums, mean, minimum and maximum daily dose over the "
     "complete years, each with its count of years; a CF-1.8 climatology, or CSV",
     true, &RunClimatology, PlaceOptions::None, false, OutputNaming::SuffixOrStandard},
};

}  // namespace

std::span<const Subcommand> Subcommands() { return kSubcommands; }

}  // namespace cie::cli
