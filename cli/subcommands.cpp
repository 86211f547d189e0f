// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/subcommands.h"

#include "cli/analysis_subcommands.h"
#include "cli/grid_subcommands.h"

namespace cie::cli {

namespace {

// Holds the table of subcommands from which names are looked up, help is drawn and the work is
// started. A row joins a name to its help text, the forms its output may take and the function
// that runs it. These constants are the possible output forms, with the CSV flag first and the
// NetCDF flag second.
constexpr OutputForms kCsv{true, false}, kNetcdf{false, true}, kCsvOrNetcdf{true, true};

// Rows are filled by position: name, help, output forms, function, then TakesPeriods, which is
// false when left out and is set only for `compare`. Adjacent string literals are joined without a
// separator, so each piece of a help text that continues must end in its own space.
constexpr Subcommand kSubcommands[] = {
    {"to-netcdf",
     "daily doses of the span over the whole grid as a CF-1.8 NetCDF file; of a data set on another grid, a copy "
     "on its own grid and in its own calendar",
     kNetcdf, &RunToNetcdf},
    {"grid-stats",
     "the table's monthly figures for every cell at once, by the table's rules: a CF-1.8 NetCDF file, or CSV",
     kCsvOrNetcdf, &RunGridStats},
    {"region-stats",
     "the normals of a region's daily dose (the cos(latitude)-weighted mean of its cells): mean monthly and annual "
     "sums, mean, minimum and maximum daily dose over the complete years, by the rules of the analyses",
     kCsv, &RunRegionStats},
    {"region-daily", "a region's daily dose on every day of the span, with the share of its area that has a value",
     kCsv, &RunRegionDaily},
    {"trend",
     "per month and for the year: least-squares and Sen's slopes of the sum per decade with their 95 % intervals, "
     "Mann-Kendall p, seasonal Kendall p; of a cell, a region, or every cell (with the false discovery rate over "
     "the grid)",
     kCsv, &RunTrend},
    {"compare",
     "period B minus period A of the normal monthly and annual sums at every cell, with Welch's t-test of the "
     "periods' yearly sums",
     kCsvOrNetcdf, &RunCompare, true},
    {"climatology",
     "the normals of every cell: mean monthly and annual sums, mean, minimum and maximum daily dose over the "
     "complete years, each with its count of years; a CF-1.8 climatology, or CSV",
     kCsvOrNetcdf, &RunClimatology},
};

}  // namespace

// The span refers to a static array, so callers may keep it or pointers into it for the life of
// the program.
std::span<const Subcommand> Subcommands() { return kSubcommands; }

// The comparison is exact, so a shortened name such as "grid-stat" gives nullptr.
const Subcommand* FindSubcommand(std::string_view name) {
    for (const Subcommand& subcommand : kSubcommands)
        if (subcommand.Name == name) return &subcommand;
    return nullptr;
}

}  // namespace cie::cli
