#include "cli/subcommands.h"

#include "cli/analysis_subcommands.h"
#include "cli/grid_subcommands.h"

namespace cie::cli {

namespace {

constexpr Subcommand kSubcommands[] = {
        {"to-netcdf", "to-netcdf OUT.nc [--years Y1-Y2]",
         "daily doses of the span (default 1958-2002) over the whole grid as a CF NetCDF file", &RunToNetcdf},
        {"grid-stats", "grid-stats OUT.nc|OUT.csv [--years Y1-Y2]",
         "the table's monthly figures for every cell at once (CSV uses --sep)", &RunGridStats},
        {"region-stats", "region-stats show|OUT.csv --region S..N,W..E [--years Y1-Y2]",
         "the table's monthly figures of a region's area-weighted daily dose", &RunRegionStats},
        {"region-daily", "region-daily show|OUT.csv --region S..N,W..E [--years Y1-Y2]",
         "a region's area-weighted dose of every day of the span", &RunRegionDaily},
        {"trend", "trend show|OUT.csv [--lat N --lon E | --region S..N,W..E] [--years Y1-Y2]",
         "trends per decade of the monthly and annual sums of a cell, a region or every cell", &RunTrend},
        {"compare", "compare A1-A2 B1-B2 OUT.csv|OUT.nc",
         "average monthly and annual sums of period B minus those of period A at every cell", &RunCompare},
};

}  // namespace

std::span<const Subcommand> Subcommands() { return kSubcommands; }

const Subcommand* FindSubcommand(std::string_view name) {
    for (const Subcommand& subcommand : Subcommands())
        if (subcommand.name == name) return &subcommand;
    return nullptr;
}

}  // namespace cie::cli
