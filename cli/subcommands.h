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

#include "cli/year_span.h"

namespace cie::cli {

// The arguments after a whole-grid subcommand's name.
struct GridArguments {
    std::string Out;                 // a file, or "-" for standard output
    std::optional<YearSpan> Years;   // empty: the span of the year files present
    std::string Title, Institution;  // empty: not written
};

// What a subcommand gets from the command line.
struct SubcommandContext {
    std::string dataDir;
    std::string separator;  // ";" or ","
    GridArguments grid;
    std::string commandLine;  // the whole command line, quoted as a shell would need it
};

struct Subcommand {
    std::string_view name;   // e.g. "grid-stats"
    std::string_view usage;  // e.g. "grid-stats OUT [--years Y1-Y2]"
    std::string_view help;   // what it does, for --help
    bool writesStandardOutput;  // takes "-" as OUT
    // Returns the exit status (0 done, 1 failed, 2 wrong command line).
    // Writes results to `out` only; `progress` is a terminal or nullptr.
    int (*run)(const SubcommandContext& context, std::ostream& out, std::ostream& err, std::ostream* progress);
};

std::span<const Subcommand> Subcommands();

const Subcommand* FindSubcommand(std::string_view name);

}  // namespace cie::cli
