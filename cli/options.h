// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The command line of `cie`: options, then steps or a subcommand.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "cli/headless_view.h"
#include "cli/steps.h"
#include "cli/subcommands.h"

namespace cie::cli {

struct Options {
    std::string DataDir = "./data";
    std::string Variable;  // --var: the dose variable of a NetCDF data set
    SpinValues Spins = StartSpinValues();
    bool Semicolon = true;
    ClimateRules Rules;  // of the analyses
    std::vector<Step> Steps;
    bool Help = false;  // of the subcommand, when one is named
    bool Version = false;
    // A subcommand instead of steps, with its arguments.
    const cli::Subcommand* Subcommand = nullptr;
    GridArguments Grid;
};

struct ParsedCommandLine {
    cli::Options Options;
    std::optional<std::string> Error;  // a usage error, without "cie: "
};

// Options, then at least one step; or a subcommand, its arguments and its
// options on either side of its name. The last value of a repeated option
// wins; an option that would have no effect is refused; "--" ends the
// options; "help [NAME]" is --help. Every value is checked against its spin
// control's range, the years by the one check of typed years
// (viewer/typed_input.h); dates are not checked as dates. Output names
// follow the one rule of io/output_target.h.
//
// Years: those of the data set. Once the line is known to run steps or a
// subcommand, `open` opens the data set --data (and --var) name and gives
// its years, which the years typed are checked against and the steps' dates
// start from; its errors pass through. Without `open`, the year files'.
// `open` also gives the data set's grid when it is not the year files'
// (the pointee outliving the parse): --region and --lat/--lon are then
// checked against that grid's extent instead (cli/region_option.h,
// cli/grid_cell_option.h).
struct OpenedDataSet {
    YearSpan Years;
    const CfGrid* OtherGrid = nullptr;
};
using OpenDataSet = std::function<OpenedDataSet(const std::string& data, const std::string& variable)>;
ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args, const OpenDataSet& open = {});

}  // namespace cie::cli
