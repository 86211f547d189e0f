// SPDX-License-Identifier: GPL-3.0-or-later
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

std::string Wrapped(std::string_view text, std::size_t indent, std::size_t width) {
    std::string wrapped, line;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(' ', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view word = text.substr(start, end - start);
        if (!line.empty() && indent + line.size() + 1 + word.size() > width) {
            wrapped.append(indent, ' ').append(line).append("\n");
            line.clear();
        }
        if (!word.empty()) {
            if (!line.empty()) line += ' ';
            line.append(word);
        }
        start = end + 1;
    }
    if (!line.empty()) wrapped.append(indent, ' ').append(line).append("\n");
    return wrapped;
}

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
        "  --data DIR    folder of the year files 1958.txt ... 2002.txt\n"
        "                (default ./data)\n"
        "  --from Y-M-D  start date (default 1958-1-1)\n"
        "  --to Y-M-D    end date (default 2002-12-31)\n"
        "  --lat N       latitude, 31..80 degrees north (default 50)\n"
        "  --lon E       longitude, -25..35 degrees east, west negative (default 0)\n"
        "  --sep S       field separator of the exports, ';' or ',' (default ';')\n"
        "  --region S..N,W..E  a box of cells in whole degrees, for region-stats,\n"
        "                region-daily and trend (such as 45..55,5..15)\n"
        "  --help        show this text\n"
        "  --version     show the version and end\n"
        "  --            end of the options: what follows is a step (or a file name)\n"
        "Years lie in 1958..2002 (decimal digits only), months in 1..12, days in\n"
        "1..31. A date is not checked as a date: 1958-4-31 is accepted, and fails\n"
        "only in an export that needs it (daily-sums, monthly-sums). The end date may\n"
        "lie before the start date, as in the window: nothing is read then.\n"
        "\n"
        "Steps:\n";
    for (const StepKind& kind : StepKinds())
        text +=
            "  " + Padded(std::string(kind.Name) + (kind.TakesFile ? "=FILE" : ""), 17) + std::string(kind.Help) + "\n";
    text +=
        "\n"
        "A missing year file reads as a year without data. `show` prints the\n"
        "caption above the table, the 14 rows of the table with a TAB between\n"
        "cells, and the day value, one per line. Export files end their lines with\n"
        "CR LF and write the degree sign as the byte 0xB0; an existing FILE is\n"
        "replaced only once the whole export has been written. FILE - writes the\n"
        "export to standard output.\n";
    if (!Subcommands().empty()) {
        text += "\nSubcommands (cie [--data DIR] [--sep S] NAME ...; see cie NAME --help):\n";
        for (const Subcommand& subcommand : Subcommands())
            text += Wrapped(subcommand.Usage, 2) + Wrapped(subcommand.Help, 6);
        text +=
            "Without --years they cover the first to the last year file in the data\n"
            "folder; a span of --years runs forwards. A year without a file is noted\n"
            "on standard error; no year file at all is an error (status 1). NetCDF\n"
            "files carry --title and --institution when given.\n";
    }
    text +=
        "\n"
        "Only `show` and a FILE - write to standard output. Messages start with\n"
        "\"cie: \" and go to standard error, and so does a progress line when\n"
        "standard error is a terminal.\n"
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
