#pragma once
// Subcommands: `cie [--data DIR] [--sep S] NAME ARGS...` runs the subcommand
// NAME when the first argument after the options names one; anything else
// is a run of steps. To add one, add a row to the table in subcommands.cpp.
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace cie::cli {

// The options a subcommand shares with the steps.
struct SubcommandContext {
    std::string dataDir;
    std::string separator;  // ";" or ","
};

struct Subcommand {
    std::string_view name;   // e.g. "grid-stats"
    std::string_view usage;  // one line for --help, e.g. "grid-stats OUT [--years Y1-Y2]"
    std::string_view help;   // what it does, one line
    // Gets the arguments after the name; returns the exit status (0 done,
    // 1 failed, 2 wrong command line). Writes results to `out` only.
    int (*run)(const SubcommandContext& context, const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
};

std::span<const Subcommand> Subcommands();

const Subcommand* FindSubcommand(std::string_view name);

}  // namespace cie::cli
