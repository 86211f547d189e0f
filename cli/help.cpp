#include "cli/help.h"

#include "cli/steps.h"
#include "cli/subcommands.h"

namespace cie::cli {

namespace {

std::string Padded(std::string_view text, std::size_t width) {
    std::string s(text);
    if (s.size() < width) s.append(width - s.size(), ' ');
    return s + "  ";
}

}  // namespace

std::string HelpText() {
    std::string text =
        "usage: cie [OPTION]... STEP...\n"
        "\n"
        "Views and exports the climatology of daily erythemal UV doses (kJ/m2) over\n"
        "Europe 1958-2002 without the window: each STEP is one of the window's\n"
        "commands, run in the order given on one state, at the location and dates\n"
        "of the options. The run starts as the window does when shown: table\n"
        "headings written, nothing read yet.\n"
        "\n"
        "Options, before the steps (defaults are the window's start values):\n"
        "  --data DIR    folder of the year files 1958.txt ... 2002.txt (default ./data)\n"
        "  --from Y-M-D  start date (default 1958-1-1)\n"
        "  --to Y-M-D    end date (default 2002-12-31)\n"
        "  --lat N       latitude, 31..80 degrees north (default 50)\n"
        "  --lon E       longitude, -25..35 degrees east, west negative (default 0)\n"
        "  --sep S       field separator of the exports, ';' or ',' (default ';')\n"
        "  --help        show this text\n"
        "Years lie in 1958..2002, months in 1..12, days in 1..31. A date is not\n"
        "checked as a date: 1958-4-31 is accepted, and fails only in an export that\n"
        "needs it (daily-sums, monthly-sums).\n"
        "\n"
        "Steps:\n";
    for (const StepKind& kind : StepKinds())
        text += "  " + Padded(std::string(kind.Name) + (kind.TakesFile ? "=FILE" : ""), 17) + std::string(kind.Help) + "\n";
    text +=
        "\n"
        "A missing year file reads as a year without data. `show` prints the\n"
        "caption above the table, the 14 rows of the table with a TAB between\n"
        "cells, and the day value, one per line. Export files end their lines with\n"
        "CR LF and write the degree sign as the byte 0xB0; an existing FILE is\n"
        "replaced only once the whole export has been written.\n";
    if (!Subcommands().empty()) {
        text += "\nSubcommands (cie NAME ...; see cie NAME --help):\n";
        for (const Subcommand& subcommand : Subcommands())
            text += "  " + Padded(subcommand.usage, 30) + std::string(subcommand.help) + "\n";
    }
    text +=
        "\n"
        "Only `show` writes to standard output. Errors go to standard error, and so\n"
        "does a progress line when standard error is a terminal.\n"
        "\n"
        "Exit status: 0 when every step ran; 1 when a step failed (its error is\n"
        "printed, the steps before it stay done); 2 when the command line is wrong\n"
        "(nothing is run).\n"
        "\n"
        "Example: the 1960s at 48 N 16 E, shown, then saved with ',' separators:\n"
        "  cie --data ./data --from 1960-1-1 --to 1969-12-31 --lat 48 --lon 16 \\\n"
        "      --sep , read-years show monthly-stat=stat.csv monthly-sums=months.csv\n";
    return text;
}

}  // namespace cie::cli
