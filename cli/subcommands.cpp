// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/subcommands.h"

#include "cli/analysis_subcommands.h"
#include "cli/grid_subcommands.h"

namespace cie::cli {

namespace {

constexpr OutputForms kCsv{true, false}, kNetcdf{false, true}, kCsvOrNetcdf{true, true};

constexpr Subcommand kSubcommands[] = {
    {"to-netcdf", "daily doses of the span over the whole grid as a CF-1.8 NetCDF file", kNetcdf, &RunToNetcdf},
    {"grid-stats",
     "the table's monthly figures for every cell at once: a CF-1.8 climatology, or CSV with the separator of --sep",
     kCsvOrNetcdf, &RunGridStats},
    {"region-stats",
     "the table's monthly figures of a region's daily dose, the cos(latitude)-weighted mean of its cells", kCsv,
     &RunRegionStats},
    {"region-daily", "a region's daily dose on every day of the span", kCsv, &RunRegionDaily},
    {"trend",
     "per month and for the year: least-squares slope of the sum per decade with its 95 % interval, Theil-Sen "
     "slope, Mann-Kendall p; of a cell, a region, or every cell",
     kCsv, &RunTrend},
    {"compare", "period B minus period A of the average monthly and annual sums at every cell", kCsvOrNetcdf,
     &RunCompare, true},
};

}  // namespace

std::span<const Subcommand> Subcommands() { return kSubcommands; }

const Subcommand* FindSubcommand(std::string_view name) {
    for (const Subcommand& subcommand : kSubcommands)
        if (subcommand.Name == name) return &subcommand;
    return nullptr;
}

}  // namespace cie::cli
