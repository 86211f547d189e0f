// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Subcommands: `cie [--data DIR] [--sep S] NAME ARGS...` runs the subcommand
// NAME when the first argument after the options names one; anything else
// is a run of steps. To add one, add a row to the table in subcommands.cpp.
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/climate_rules.h"
#include "engine/grid_cell.h"
#include "engine/region.h"
#include "engine/year_span.h"
#include "io/output_target.h"

namespace cie::cli {

// The arguments after a whole-grid subcommand's name.
struct GridArguments {
    std::string Out;                 // a file, or "-" for standard output
    std::optional<YearSpan> Years;   // empty: the span of the year files present
    std::string Title, Institution;  // empty: not written
    // The place of an analysis: a region, or a cell (--lat with --lon);
    // neither for the whole grid.
    std::optional<cie::Region> Area;  // --region
    std::optional<GridCell> Cell;     // --lat with --lon
    std::vector<YearSpan> Periods;  // the periods A and B that compare takes before OUT
};

// The place options a subcommand takes, given before or after its name.
enum class PlaceOptions {
    None,          // the whole grid: no --lat, --lon, --region
    Region,        // --region, which it needs
    CellOrRegion,  // --lat and --lon, or --region, or neither (every cell)
};

struct Subcommand;

// What a subcommand gets from the command line.
struct SubcommandContext {
    const Subcommand* Command = nullptr;  // the one running
    std::string DataDir;
    std::string Separator;  // ";" or ","
    ClimateRules Rules;     // of the analyses
    GridArguments Grid;
    std::string CommandLine;  // the whole command line, quoted as a shell would need it
};

struct Subcommand {
    std::string_view Name;      // e.g. "grid-stats"
    std::string_view Usage;     // e.g. "grid-stats OUT [--years Y1-Y2]"
    std::string_view Help;      // what it does, for --help
    bool WritesStandardOutput;  // takes "-" as OUT
    // Returns the exit status (0 done, 1 failed, 2 wrong command line).
    // Writes results to `out` only; `progress` is a terminal or nullptr.
    int (*Run)(const SubcommandContext& context, std::ostream& out, std::ostream& err, std::ostream* progress);
    PlaceOptions Place = PlaceOptions::None;
    bool TakesPeriods = false;  // A1-A2 B1-B2 before OUT
    OutputNaming Naming = OutputNaming::Csv;  // what OUT's name makes of the file
};

std::span<const Subcommand> Subcommands();

}  // namespace cie::cli
