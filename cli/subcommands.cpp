#include "cli/subcommands.h"

#include "cli/grid_subcommands.h"

namespace cie::cli {

namespace {

constexpr Subcommand kSubcommands[] = {
        {"to-netcdf", "to-netcdf OUT.nc [--years Y1-Y2]",
         "daily doses of the span (default 1958-2002) over the whole grid as a CF NetCDF file", &RunToNetcdf},
        {"grid-stats", "grid-stats OUT.nc|OUT.csv [--years Y1-Y2]",
         "the table's monthly figures for every cell at once (CSV uses --sep)", &RunGridStats},
};

}  // namespace

std::span<const Subcommand> Subcommands() { return kSubcommands; }

const Subcommand* FindSubcommand(std::string_view name) {
    for (const Subcommand& subcommand : Subcommands())
        if (subcommand.name == name) return &subcommand;
    return nullptr;
}

}  // namespace cie::cli
