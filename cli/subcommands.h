// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Subcommands: `cie NAME ARGS...` runs the subcommand NAME when the first
// word that is no option names one (its options stand before or after it);
// anything else is a run of steps. To add one, add a row to the table in
// subcommands.cpp and to the one of option_table.cpp (its options).
#include <memory>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/climate_rules.h"
#include "engine/dose_source.h"
#include "engine/grid_cell.h"
#include "engine/grid_places.h"
#include "engine/region.h"
#include "engine/year_span.h"
#include "io/netcdf/cf_grid_source.h"
#include "io/output_target.h"

namespace cie::cli {

// The arguments after a whole-grid subcommand's name.
struct GridArguments {
    std::string Out;                          // a file, or "-" for standard output
    OutputFormat Format = OutputFormat::Csv;  // decided by Out's name
    std::optional<YearSpan> Years;            // empty: the span of the year files present
    std::string Title, Institution;           // empty: not written
    // The place of an analysis: a region, or a cell (--lat with --lon);
    // neither for the whole grid.
    std::optional<cie::Region> Area;  // --region
    std::optional<GridCell> Cell;     // --lat with --lon
    // --lat with --lon on a data set of its own grid (Cell stays empty): the
    // cell whose centre is nearest.
    std::optional<GridIndex> OtherCell;
    std::vector<YearSpan> Periods;  // the periods A and B that compare takes before OUT
};

struct Subcommand;

// What a subcommand gets from the command line.
struct SubcommandContext {
    const Subcommand* Command = nullptr;  // the one running
    DoseSource Data;
    std::string Separator;  // ";" or ","
    ClimateRules Rules;     // of the analyses
    GridArguments Grid;
    std::string CommandLine;  // the whole command line, quoted as a shell would need it
    // Set when --data is a NetCDF data set on a grid of its own: every
    // subcommand reads it through its streamed path, on that grid.
    std::shared_ptr<const CfGridSource> OtherGrid;
};

struct Subcommand {
    std::string_view Name;  // e.g. "grid-stats"
    std::string_view Help;  // what it does, for --help
    OutputForms Writes;     // what OUT may be (io/output_target.h)
    // Returns the exit status (0 done, 1 failed, 2 wrong command line).
    // Writes results to `out` only; `progress` is a terminal or nullptr.
    int (*Run)(const SubcommandContext& context, std::ostream& out, std::ostream& err, std::ostream* progress);
    bool TakesPeriods = false;  // A1-A2 B1-B2 before OUT
};

std::span<const Subcommand> Subcommands();

// The subcommand named `name`, or nullptr.
const Subcommand* FindSubcommand(std::string_view name);

}  // namespace cie::cli
