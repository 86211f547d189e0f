#pragma once
// The command line of a `cie` steps run.
#include <optional>
#include <string>
#include <vector>

#include "cli/headless_view.h"
#include "cli/steps.h"
#include "cli/subcommands.h"

namespace cie::cli {

struct Options {
    std::string dataDir = "./data";
    SpinValues spins = StartSpinValues();
    bool semicolon = true;
    std::vector<Step> steps;
    bool help = false;
    bool version = false;
    // A subcommand instead of steps, with the arguments after its name.
    const Subcommand* subcommand = nullptr;
    std::vector<std::string> subcommandArgs;
};

struct ParsedCommandLine {
    Options options;
    std::optional<std::string> error;  // a usage error, without "cie: "
};

// Options first, then at least one step, or a subcommand and its arguments
// (after --data and --sep only). Every value is checked against its spin
// control's range; dates are not checked as dates.
ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args);

}  // namespace cie::cli
