#include "cli/subcommands.h"

#include "cli/grid_subcommands.h"

namespace cie::cli {

namespace {

constexpr Subcommand kSubcommands[] = {
    {"to-netcdf", "to-netcdf OUT.nc [--years Y1-Y2] [--title T] [--institution I]",
     "daily doses of the span over the whole grid as a CF-1.8 NetCDF file", false, &RunToNetcdf},
    {"grid-stats", "grid-stats OUT.nc|OUT.csv|- [--years Y1-Y2] [--title T] [--institution I]",
     "the table's monthly figures for every cell at once: a CF-1.8 climatology, or CSV with --sep (- for standard "
     "output)",
     true, &RunGridStats},
};

}  // namespace

std::span<const Subcommand> Subcommands() { return kSubcommands; }

const Subcommand* FindSubcommand(std::string_view name) {
    for (const Subcommand& subcommand : Subcommands())
        if (subcommand.name == name) return &subcommand;
    return nullptr;
}

}  // namespace cie::cli
